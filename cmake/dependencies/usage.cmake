# What the libraries and the code that calls them must agree on. Expects SOURCES_DIR.

set(SKIA_DIR ${SOURCES_DIR}/skia)
# Pixels are B, G, R, A in memory, as Graphics Output wants them.
set(SKIA_DEFINITIONS SK_RELEASE SK_SUPPORT_GPU=0 SK_BUILD_FOR_UNIX SK_HAS_PNG_LIBRARY SK_CODEC_DECODES_PNG
    SK_A32_SHIFT=24 SK_R32_SHIFT=16 SK_G32_SHIFT=8 SK_B32_SHIFT=0)
set(SKIA_INCLUDES codec config core effects pathops ports private utils)
list(TRANSFORM SKIA_INCLUDES PREPEND ${SKIA_DIR}/include/)

set(MUSL_INCLUDES ${SOURCES_DIR}/musl/installed/include)

add_compile_options(-ffunction-sections -fdata-sections
    "$<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions;-fno-rtti;-fno-threadsafe-statics>")
if(BUILD_KIND STREQUAL firmware)
    set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${MUSL_INCLUDES})
    set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${CMAKE_CURRENT_LIST_DIR}/libcxx /usr/lib/llvm-19/include/c++/v1
        ${MUSL_INCLUDES})
    add_compile_definitions(_GNU_SOURCE)
endif()
