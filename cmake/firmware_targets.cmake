option(ALLOW_UNDEFINED "Link images although symbols are missing, to try out unfinished code" OFF)

set(BOARD_FILE_GUID B0A4D6E2-1C57-4B39-9F08-7E3A5D21C6B4)
set(SHELL_FILE_GUID C57AD6B7-0515-40A8-9D21-551652854E37)
set(CONSOLE_CONTROL_GUID F42F7782-012E-4C12-9956-49F94304F721)

set(linker_script ${CMAKE_SOURCE_DIR}/cmake/image.ld)
set(CMAKE_CXX_LINK_EXECUTABLE "ld.lld-19 <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES> -o <TARGET>")
add_link_options(-static -pie --no-dynamic-linker --gc-sections --icf=safe -znorelro --hash-style=gnu
    -T${linker_script})
if(ALLOW_UNDEFINED)
    add_link_options(--warn-unresolved-symbols --error-limit=0)
    set(converter_options --allow-undefined)
endif()

# The key that signs the launcher and the flash driver, so that they load where the firmware verifies images. By
# default the test key that the stock firmware's package enrols in its secure-boot variables.
set(SIGNING_KEY /usr/share/ovmf/PkKek-1-snakeoil.key CACHE FILEPATH "Private key that signs board.efi and flash drivers")
set(SIGNING_CERTIFICATE /usr/share/ovmf/PkKek-1-snakeoil.pem CACHE FILEPATH "Certificate of SIGNING_KEY")
set(SIGNING_KEY_PASSPHRASE snakeoil CACHE STRING "Passphrase of SIGNING_KEY; the test key's is published with it")

# add_image(<name> driver|application [SIGNED] [SOURCES <file>...] [LIBRARIES <library>...] [HII <generated file>]
#           [ORDER <name in cmake/order>])
# Makes <name>.efi, and keeps <name>.elf beside it for debuggers. ImageMain comes from the sources or the libraries.
# ORDER lays the functions out in the order in which they first run (scripts/order_functions.py writes it): start-up
# and setup entry then run on few pages, which the emulator translates, and jumps between, far less.
function(add_image name kind)
    cmake_parse_arguments(PARSE_ARGV 2 arg SIGNED "HII;ORDER" "SOURCES;LIBRARIES")
    string(MAKE_C_IDENTIFIER ${name}_elf program)
    add_executable(${program} ${arg_SOURCES} $<TARGET_OBJECTS:image_entry>)
    set(link_inputs ${linker_script})
    if(arg_ORDER)
        set(order ${CMAKE_SOURCE_DIR}/cmake/order/${arg_ORDER}.txt)
        list(APPEND link_inputs ${order})
        # Names that the code no longer has are skipped without a word.
        target_link_options(${program} PRIVATE --symbol-ordering-file=${order} --no-warn-symbol-ordering)
    endif()
    set_target_properties(${program} PROPERTIES OUTPUT_NAME ${name} SUFFIX .elf LINK_DEPENDS "${link_inputs}")
    use_project_headers(${program})
    target_link_libraries(${program} PRIVATE ${arg_LIBRARIES} platform platform_firmware)

    if(arg_HII)
        set(resource ${GENERATED_DIR}/${arg_HII})
        list(APPEND converter_options --hii ${resource})
    endif()
    if(arg_SIGNED)
        list(APPEND converter_options --sign ${SIGNING_KEY} ${SIGNING_CERTIFICATE} --passphrase ${SIGNING_KEY_PASSPHRASE})
    endif()
    add_generator(make_image.py OUTPUTS ../${name}.efi DEPENDS ${program} ${resource}
        ARGS ${kind} $<TARGET_FILE:${program}> ../${name}.efi ${converter_options})
endfunction()

add_folder_library(platform_firmware src/platform/firmware EXCLUDE image_entry)
add_library(image_entry OBJECT src/platform/firmware/image_entry.cpp)
add_image(shell application SOURCES board/shell/main.cpp)

# add_firmware(<prefix> <build settings>): the board's firmware volume, <prefix>board.fv, and the images in it.
function(add_firmware prefix settings)
    add_image(${prefix}setup driver LIBRARIES ${LAYERS} ${settings} HII driver_strings.hii ORDER setup)
    add_image(${prefix}board_modules driver SOURCES board/driver/main.cpp LIBRARIES board ${LAYERS} ${settings}
        ORDER board_modules)
    get_property(resource_parts GLOBAL PROPERTY VOLUME_PARTS)
    # The setup driver waits for console control, and so starts with the board's modules in place.
    add_volume(${prefix}board.fv
        ${BOARD_FILE_GUID}:driver:${CMAKE_BINARY_DIR}/${prefix}board_modules.efi
        ${SETUP_FILE_GUID}:needs:${CONSOLE_CONTROL_GUID}
        ${SETUP_FILE_GUID}:driver:${CMAKE_BINARY_DIR}/${prefix}setup.efi
        ${SHELL_FILE_GUID}:application:${CMAKE_BINARY_DIR}/shell.efi
        ${resource_parts})
endfunction()

add_firmware("" build_settings)

add_build_settings(update_settings FIRMWARE_VERSION_MAJOR=${UPDATE_VERSION_MAJOR}
    FIRMWARE_VERSION_MINOR=${UPDATE_VERSION_MINOR} FIRMWARE_DATE=${UPDATE_DATE})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/update ${GENERATED_DIR}/update)
add_firmware(update/ update_settings)
add_image(update/flash_driver driver SIGNED SOURCES board/flash_driver/main.cpp LIBRARIES board update_settings)
set(capsule_inputs ${GENERATED_DIR}/update/board.fv ${CMAKE_BINARY_DIR}/update/flash_driver.efi)
add_generator(make_capsule.py OUTPUTS ../update.CAP ARGS ${capsule_inputs} ../update.CAP DEPENDS ${capsule_inputs})

# For the network tests, whose name server is on a network of their own.
add_build_settings(test_network_settings FALLBACK_RESOLVER=192.0.2.1)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test_network ${GENERATED_DIR}/test_network)
add_firmware(test_network/ test_network_settings)

find_sources(launcher_sources board/launcher)
add_image(board application SIGNED SOURCES ${launcher_sources} LIBRARIES board build_settings)
add_generator(pack_volume.py OUTPUTS board.fv.lz4 ARGS board.fv board.fv.lz4 DEPENDS ${GENERATED_DIR}/board.fv)
embed_file(board_elf kPackedVolume board.fv.lz4)

find_sources(test_sources tests/vm/drivers)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test_drivers)
foreach(source IN LISTS test_sources)
    cmake_path(GET source STEM name)
    if(name MATCHES "_app$")
        set(kind application)
    else()
        set(kind driver)
    endif()
    add_image(test_drivers/${name} ${kind} SOURCES ${source} LIBRARIES board ${LAYERS} build_settings
        HII driver_strings.hii)
endforeach()
