#include "platform/fill.h"

#include <cstdint>

namespace {

// Words that may lie over objects of any type.
using Word [[gnu::may_alias]] = uint64_t;

constexpr uintptr_t kWordMask = sizeof(Word) - 1;
constexpr size_t kWordsPerRound = 8;

}  // namespace

// The loops must not turn back into a call of memset, which the firmware's memset is.
[[clang::no_builtin("memset")]] void* FillBytes(void* destination, int value, size_t size) {
    auto* bytes = static_cast<unsigned char*>(destination);
    const auto byte = static_cast<unsigned char>(value);
    // Seven bytes at most, before and after the words: not worth the vector code that the compiler would make of them.
#pragma clang loop vectorize(disable) unroll(disable)
    for (; size != 0 && (reinterpret_cast<uintptr_t>(bytes) & kWordMask) != 0; --size) {
        *bytes++ = byte;
    }
    const Word pattern = Word{byte} * 0x0101010101010101U;
    auto* words = reinterpret_cast<Word*>(bytes);
    // Written out, since the size optimisation would keep a loop of one store.
    for (; size >= kWordsPerRound * sizeof(Word); size -= kWordsPerRound * sizeof(Word), words += kWordsPerRound) {
        words[0] = pattern;
        words[1] = pattern;
        words[2] = pattern;
        words[3] = pattern;
        words[4] = pattern;
        words[5] = pattern;
        words[6] = pattern;
        words[7] = pattern;
    }
#pragma clang loop vectorize(disable) unroll(disable)
    for (; size >= sizeof(Word); size -= sizeof(Word)) {
        *words++ = pattern;
    }
    bytes = reinterpret_cast<unsigned char*>(words);
#pragma clang loop vectorize(disable) unroll(disable)
    for (; size != 0; --size) {
        *bytes++ = byte;
    }
    return destination;
}
