enable_testing()
find_package(GTest REQUIRED)

# The firmware volume without its executable images, for the in-memory UEFI.
get_property(resource_parts GLOBAL PROPERTY VOLUME_PARTS)
add_volume(resources.fv ${resource_parts})
get_property(generators GLOBAL PROPERTY GENERATOR_TARGETS)

add_folder_library(support tests/support)
target_compile_definitions(support PRIVATE GENERATED_DIR="${GENERATED_DIR}" SETUP_FILE_GUID="${SETUP_FILE_GUID}")

add_library(everything INTERFACE)
target_link_libraries(everything INTERFACE support board ${LAYERS} platform_host build_settings)
add_dependencies(everything ${generators})

file(GLOB test_folders CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/tests/host tests/host/*)
foreach(folder IN LISTS test_folders)
    find_sources(sources tests/host/${folder})
    if(sources)
        add_executable(${folder}_tests ${sources})
        use_project_headers(${folder}_tests)
        target_link_libraries(${folder}_tests PRIVATE everything GTest::gmock GTest::gtest_main)
        add_test(NAME ${folder} COMMAND ${folder}_tests)
    endif()
endforeach()
