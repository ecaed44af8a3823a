set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
# Thin archives: a changed file does not copy its whole layer.
set(CMAKE_CXX_CREATE_STATIC_LIBRARY "rm -f <TARGET>" "llvm-ar-19 qcs --thin <TARGET> <OBJECTS>")

include_directories(${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR} ${GENERATED_DIR})
add_compile_options(-Wall -Wextra -Wshadow -Werror -Wno-missing-field-initializers -gline-tables-only
    -fdebug-compilation-dir=.)

if(BUILD_KIND STREQUAL host)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    add_compile_options(-O1 -fno-omit-frame-pointer ${sanitizers})
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fuse-ld=lld -Wl,--gc-sections ${sanitizers})
else()
    add_compile_options(-Os)
endif()
