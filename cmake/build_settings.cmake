# The values of gBuildSettings (src/platform/build_settings.h). Override one with cmake --preset firmware -D<name>=...

set(BOARD_MODEL "KYT PELMO Q880-T VECTOR" CACHE STRING "The board's model name")
set(FIRMWARE_VERSION_MAJOR "22" CACHE STRING "First two digits of the firmware version")
set(FIRMWARE_VERSION_MINOR "02" CACHE STRING "Last two digits of the firmware version")
set(FIRMWARE_DATE "04/10/2019" CACHE STRING "The firmware's release date, MM/DD/YYYY")
# Keep it across releases: running the erase again is what frees a drive that an interrupted erase left locked.
set(ERASE_PASSWORD "OrvaSSD" CACHE STRING "The password that secure erase gives a SATA drive, seven characters")
set(CONSOLE_LOCK_WORD "KeyLockWord" CACHE STRING "The password that locks the console while the flash is written")
# Stored passwords stop matching when either of these two changes.
set(PASSWORD_SALT "KORVEN QORVYN setup password" CACHE STRING "The salt of the stored setup passwords")
set(PASSWORD_ROUNDS "10000" CACHE STRING "PBKDF2 rounds for the stored setup passwords")
set(UPDATE_HOST "update.orva.example" CACHE STRING "The update server")
set(ALTERNATE_UPDATE_HOST "mirror.orva.example" CACHE STRING "The update server when FTMActiveFlag is not 1")
set(FALLBACK_RESOLVER "8.8.8.8" CACHE STRING "The DNS server for DHCP, and for when another does not answer")
set(ACPI_OEM_TABLE_ID "QORVYN" CACHE STRING "The OEM table id of the ACPI tables, up to 8 characters")
set(ACPI_OEM_REVISION "1" CACHE STRING "The OEM revision of the ACPI tables")
set(ACPI_CREATOR_REVISION "1" CACHE STRING "The creator revision of the ACPI tables")

# The virtual board has no certificates of its own: the digests of two short texts stand in for them.
foreach(number 1 2)
    string(SHA256 digest "Virtual board certificate ${number}, for development only")
    set(KNOWN_CERTIFICATE_${number} ${digest} CACHE STRING "SHA-256 of a certificate that the key status points out")
endforeach()

# What update.CAP holds in place of the above.
set(UPDATE_VERSION_MAJOR "23" CACHE STRING "First two digits of the version in update.CAP")
set(UPDATE_VERSION_MINOR "01" CACHE STRING "Last two digits of the version in update.CAP")
set(UPDATE_DATE "07/15/2019" CACHE STRING "The release date of update.CAP, MM/DD/YYYY")

# add_build_settings(<name> [<setting>=<value>...]): a library that defines gBuildSettings. Nothing else is compiled
# with the settings, so an image with other values costs one link.
function(add_build_settings name)
    foreach(override IN LISTS ARGN)
        string(REGEX MATCH "^([^=]+)=(.*)$" _ "${override}")
        set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endforeach()
    configure_file(${CMAKE_SOURCE_DIR}/src/driver/build_settings.cpp.in ${GENERATED_DIR}/${name}.cpp @ONLY)
    add_library(${name} STATIC ${GENERATED_DIR}/${name}.cpp)
    set_target_properties(${name} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY lib)
endfunction()
