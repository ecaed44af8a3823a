# Provides the target `third_party`. The libraries are built outside this build tree, so they outlive it.

if(DEFINED ENV{SETUP_DEPS_DIR})
    set(default_deps_dir $ENV{SETUP_DEPS_DIR})
else()
    set(default_deps_dir ${CMAKE_SOURCE_DIR}/build/deps)
endif()
set(SETUP_DEPS_DIR ${default_deps_dir} CACHE PATH "Where third-party sources and libraries are kept")

file(GLOB_RECURSE recipe cmake/dependencies/*)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe})
execute_process(COMMAND ${PYTHON} ${CMAKE_SOURCE_DIR}/scripts/dependencies.py ${BUILD_KIND} ${SETUP_DEPS_DIR}
    OUTPUT_VARIABLE libraries_dir OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(SOURCES_DIR ${SETUP_DEPS_DIR}/src)
include(cmake/dependencies/usage.cmake)

file(GLOB archives ${libraries_dir}/*.a)
add_library(third_party INTERFACE)
target_link_libraries(third_party INTERFACE ${archives})
target_compile_definitions(third_party INTERFACE ${SKIA_DEFINITIONS})
target_include_directories(third_party SYSTEM INTERFACE ${SKIA_INCLUDES} ${SOURCES_DIR}/zlib ${SOURCES_DIR}/libpng1.6
    ${SOURCES_DIR}/lzma ${SOURCES_DIR}/libmd/include ${SOURCES_DIR}/uthash)
