set(BUILD_KIND firmware)
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_ASM_COMPILER clang-19)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

foreach(language C CXX ASM)
    set(CMAKE_${language}_COMPILER_TARGET x86_64-linux-musl)
    # Interrupts run on the interrupted code's stack, so there is no red zone.
    set(CMAKE_${language}_FLAGS_INIT
        "-nostdlibinc -fPIE -fvisibility=hidden -mno-red-zone -fno-stack-protector -fno-asynchronous-unwind-tables")
endforeach()
