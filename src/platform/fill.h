#pragma once

#include <cstddef>

// Sets `size` bytes at `destination` to `value`, as memset does, with plain word stores: without KVM the emulator runs
// a repeated string store about three times as slowly as a loop of stores, and page buffers and whole screens are
// cleared at every boot.
void* FillBytes(void* destination, int value, size_t size);
