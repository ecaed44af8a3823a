// What the compiler, musl and the libraries expect of an operating system, for one thread that never exits.

#include <semaphore.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/fill.h"
#include "platform/hardware.h"
#include "platform/status_code.h"

// From cmake/image.ld.
extern "C" const char kImageBase[];

namespace {

int gErrno;

}  // namespace

extern "C" {

void abort() {
    // Tracing allocates, and the reason for aborting may be that nothing is left.
    static bool aborting = false;
    if (!std::exchange(aborting, true)) {
        Trace("abort: called from image offset 0x%x", static_cast<char*>(__builtin_return_address(0)) - kImageBase);
    }
    Halt();
}

void* memset(void* destination, int value, size_t size) {
    return FillBytes(destination, value, size);
}

void __cxa_pure_virtual() {
    abort();
}

// An image stays loaded until the firmware ends, so static destructors never run.
void* __dso_handle;

int __cxa_atexit(void (*)(void*), void*, void*) {
    return 0;
}

int atexit(void (*)()) {
    return 0;
}

int* __errno_location() {
    return &gErrno;
}

char* getenv(const char*) {
    return nullptr;
}

// Skia's locks come here only when they are contended, which on one thread is a deadlock.
int sem_init(sem_t*, int, unsigned) {
    abort();
}
int sem_wait(sem_t*) {
    abort();
}
int sem_post(sem_t*) {
    abort();
}
int sem_destroy(sem_t*) {
    abort();
}

// libpng's default handlers, which Skia replaces.
FILE* const stderr = nullptr;
int fprintf(FILE*, const char*, ...) {
    return -1;
}
int fputc(int, FILE*) {
    return EOF;
}
size_t fread(void*, size_t, size_t, FILE*) {
    return 0;
}

// musl's snprintf and strtol work on a private FILE, which needs neither locks nor a locale.
int* ___errno_location() {
    return &gErrno;
}
int __lockfile(FILE*) {
    return 0;
}
void __unlockfile(FILE*) {}
void __stdio_exit_needed() {}
char* strerror(int) {
    return const_cast<char*>("error");
}
int wctomb(char*, wchar_t) {
    return -1;
}

}  // extern "C"
