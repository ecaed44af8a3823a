#include "engine/pbkdf2.h"

#include <sha2.h>

#include <algorithm>
#include <array>

namespace {

using Digest = std::array<UINT8, SHA256_DIGEST_LENGTH>;

Digest Finish(SHA2_CTX context, ByteSpan message) {
    Digest digest;
    SHA256Update(&context, message.data(), message.size());
    SHA256Final(digest.data(), &context);
    return digest;
}

// Keeps the hash states after the padded key, which halves the work of each round.
class HmacSha256 {
public:
    explicit HmacSha256(ByteSpan key) {
        std::array<UINT8, SHA256_BLOCK_LENGTH> block{};
        if (key.size() > block.size()) {
            SHA256Init(&inner_);
            StoreBytes(block, 0, Finish(inner_, key));
        } else {
            StoreBytes(block, 0, key);
        }
        Start(inner_, block, kInnerPad);
        Start(outer_, block, kOuterPad);
        Wipe(block);
    }
    ~HmacSha256() {
        Wipe(MutableBytesOf(inner_));
        Wipe(MutableBytesOf(outer_));
    }

    Digest Of(ByteSpan message) const { return Finish(outer_, Finish(inner_, message)); }

private:
    static constexpr UINT8 kInnerPad = 0x36;
    static constexpr UINT8 kOuterPad = 0x5C;

    static void Start(SHA2_CTX& context, std::array<UINT8, SHA256_BLOCK_LENGTH> block, UINT8 pad) {
        for (UINT8& byte : block) {
            byte ^= pad;
        }
        SHA256Init(&context);
        SHA256Update(&context, block.data(), block.size());
        Wipe(block);
    }

    SHA2_CTX inner_;
    SHA2_CTX outer_;
};

}  // namespace

void Pbkdf2Sha256(ByteSpan password, ByteSpan salt, UINT32 rounds, MutableByteSpan key) {
    const HmacSha256 hmac(password);
    for (UINT32 block_number = 1; !key.empty(); ++block_number) {
        Digest link = hmac.Of(ByteWriter().Append(salt).U32BigEndian(block_number).bytes());
        Digest block = link;
        for (UINT32 round = 1; round < rounds; ++round) {
            link = hmac.Of(link);
            std::ranges::transform(block, link, block.begin(), [](UINT8 a, UINT8 b) -> UINT8 { return a ^ b; });
        }
        const size_t length = std::min(key.size(), block.size());
        std::copy_n(block.begin(), length, key.begin());
        key = key.subspan(length);
    }
}
