// Skia's view of the system: a debug channel, and no files.

#include <SkOSFile.h>

#include <cstdarg>
#include <cstdio>

#include "platform/status_code.h"

void SkDebugf(const char format[], ...) {
    char line[160];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    TraceLine(line);
}

FILE* sk_fopen(const char[], SkFILE_Flags) {
    return nullptr;
}
void sk_fclose(FILE*) {}
size_t sk_fgetsize(FILE*) {
    return 0;
}
size_t sk_fread(void*, size_t, FILE*) {
    return 0;
}
bool sk_frewind(FILE*) {
    return false;
}
bool sk_fseek(FILE*, size_t) {
    return false;
}
bool sk_fmove(FILE*, long) {
    return false;
}
size_t sk_ftell(FILE*) {
    return 0;
}
int sk_feof(FILE*) {
    return 1;
}
bool sk_fidentical(FILE*, FILE*) {
    return false;
}
void* sk_fmmap(FILE*, size_t*) {
    return nullptr;
}
void sk_fmunmap(const void*, size_t) {}
