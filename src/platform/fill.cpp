#include "platform/fill.h"

#include <cstdint>

namespace {

// Words that may lie over objects of any type, at any address.
using Word [[gnu::may_alias, gnu::aligned(1)]] = uint64_t;
using Half [[gnu::may_alias, gnu::aligned(1)]] = uint32_t;
using Quarter [[gnu::may_alias, gnu::aligned(1)]] = uint16_t;

constexpr size_t kRound = 8 * sizeof(uint64_t);

void StoreWord(unsigned char* at, uint64_t pattern) {
    *reinterpret_cast<Word*>(at) = pattern;
}

// Eight words from `at`.
void StoreRound(unsigned char* at, uint64_t pattern) {
#pragma clang loop unroll(full)
    for (size_t offset = 0; offset < kRound; offset += sizeof(uint64_t)) {
        StoreWord(at + offset, pattern);
    }
}

}  // namespace

// Without KVM each pass of a loop costs the emulator a jump between translated blocks, and so does each word of a
// repeated string store. So a short fill is one run of stores that may overlap, and a long one stores eight words a
// pass, and ends with eight that overlap what was stored before. The stores must not turn back into a call of memset,
// which the firmware's memset is.
[[clang::no_builtin("memset")]] void* FillBytes(void* destination, int value, size_t size) {
    auto* bytes = static_cast<unsigned char*>(destination);
    const auto byte = static_cast<unsigned char>(value);
    const uint64_t pattern = uint64_t{byte} * 0x0101010101010101U;
    if (size < sizeof(uint64_t)) {
        if (size >= sizeof(uint32_t)) {
            *reinterpret_cast<Half*>(bytes) = static_cast<uint32_t>(pattern);
            *reinterpret_cast<Half*>(bytes + size - sizeof(uint32_t)) = static_cast<uint32_t>(pattern);
        } else if (size >= sizeof(uint16_t)) {
            *reinterpret_cast<Quarter*>(bytes) = static_cast<uint16_t>(pattern);
            *reinterpret_cast<Quarter*>(bytes + size - sizeof(uint16_t)) = static_cast<uint16_t>(pattern);
        } else if (size != 0) {
            *bytes = byte;
        }
        return destination;
    }
    if (size <= 2 * kRound) {
        // From both ends, as many words as half the size needs.
        const size_t half = (size + 1) / 2;
        for (size_t offset = 0; offset < half; offset += sizeof(uint64_t)) {
            StoreWord(bytes + offset, pattern);
            StoreWord(bytes + size - sizeof(uint64_t) - offset, pattern);
        }
        return destination;
    }
    StoreWord(bytes, pattern);
    unsigned char* end = bytes + size;
    // Aligned passes from the first word boundary after the start, while a whole pass fits.
    unsigned char* at = bytes + sizeof(uint64_t) - reinterpret_cast<uintptr_t>(bytes) % sizeof(uint64_t);
    for (; static_cast<size_t>(end - at) >= kRound; at += kRound) {
        StoreRound(at, pattern);
    }
    StoreRound(end - kRound, pattern);
    return destination;
}
