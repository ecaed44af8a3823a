#include "update/capsule/lzma.h"

extern "C" {
#include <LzmaDec.h>
}

#include "platform/pool.h"

namespace {

struct PACKED LZMA_HEADER {
    UINT8 Properties[LZMA_PROPS_SIZE];
    UINT64 DecodedSize;
};

}  // namespace

std::optional<UINT32> LzmaDecodedSize(ByteSpan stream) {
    const auto header = Load<LZMA_HEADER>(stream);
    return header && header->DecodedSize <= UINT32_MAX ? std::optional<UINT32>(UINT64{header->DecodedSize})
                                                       : std::nullopt;
}

bool DecodeLzma(ByteSpan stream, MutableByteSpan output) {
    if (stream.size() < sizeof(LZMA_HEADER)) {
        return false;
    }
    ISzAlloc allocator{[](void*, size_t size) { return AllocateZeroPool(size); },
                       [](void*, void* block) { FreePoolAndClear(&block); }};
    const ByteSpan data = stream.subspan(sizeof(LZMA_HEADER));
    SizeT consumed = data.size();
    SizeT produced = output.size();
    ELzmaStatus state{};
    return LzmaDecode(output.data(), &produced, data.data(), &consumed, stream.data(), LZMA_PROPS_SIZE, LZMA_FINISH_END,
                      &state, &allocator) == SZ_OK &&
           produced == output.size();
}
