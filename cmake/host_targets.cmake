enable_testing()
find_package(GTest REQUIRED)

# The firmware volume without its executable images, for the in-memory UEFI.
get_property(resource_parts GLOBAL PROPERTY VOLUME_PARTS)
add_volume(resources.fv ${resource_parts})
get_property(generators GLOBAL PROPERTY GENERATOR_TARGETS)

add_folder_library(support tests/support)
target_compile_definitions(support PRIVATE GENERATED_DIR="${GENERATED_DIR}" SETUP_FILE_GUID="${SETUP_FILE_GUID}")

add_library(everything INTERFACE)
target_link_libraries(everything INTERFACE support board ${LAYERS} build_settings)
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

# Only `make fuzz` builds these with coverage feedback. Here they replay their seeds and a few blind mutations.
add_generator(make_fuzz_seeds.py OUTPUTS seeds/stamp ARGS seeds/stamp)
add_custom_target(fuzzers DEPENDS generate_seeds_stamp)
file(GLOB fuzzer_sources CONFIGURE_DEPENDS tests/fuzz/*_fuzzer.cpp)
foreach(source IN LISTS fuzzer_sources)
    cmake_path(GET source STEM fuzzer)
    add_executable(${fuzzer} ${source})
    use_project_headers(${fuzzer})
    target_link_libraries(${fuzzer} PRIVATE everything GTest::gmock -fsanitize=fuzzer)
    add_dependencies(fuzzers ${fuzzer})
    file(MAKE_DIRECTORY ${GENERATED_DIR}/seeds/${fuzzer} ${CMAKE_BINARY_DIR}/${fuzzer}.corpus)
    add_test(NAME ${fuzzer}
        COMMAND ${fuzzer} -seed=1 -runs=1000 -len_control=0 ${fuzzer}.corpus ${GENERATED_DIR}/seeds/${fuzzer})
endforeach()
