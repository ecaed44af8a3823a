#include "platform/bytes.h"

#include <algorithm>

namespace {

template <typename Char>
std::basic_string<Char> LoadString(ByteSpan bytes) {
    std::basic_string<Char> text;
    for (size_t offset = 0;; offset += sizeof(Char)) {
        const Char c = Load<Char>(bytes, offset).value_or(0);
        if (c == 0) {
            break;
        }
        text += c;
    }
    return text;
}

template <typename Char>
std::basic_string<Char> ReadTerminated(ByteReader& reader) {
    std::basic_string<Char> text = LoadString<Char>(reader.rest());
    reader.Skip((text.size() + 1) * sizeof(Char));
    return reader.ok() ? text : std::basic_string<Char>();
}

}  // namespace

bool StoreBytes(MutableByteSpan bytes, size_t offset, ByteSpan source) {
    if (!Fits(bytes.size(), offset, source.size())) {
        return false;
    }
    if (!source.empty()) {
        std::memmove(bytes.data() + offset, source.data(), source.size());
    }
    return true;
}

UINT64 LoadUnsigned(ByteSpan bytes) {
    UINT64 value = 0;
    StoreBytes(MutableBytesOf(value), 0, bytes.first(std::min(bytes.size(), sizeof(value))));
    return value;
}

INT64 LoadSigned(ByteSpan bytes) {
    if (bytes.empty()) {
        return 0;
    }
    const size_t unused_bits = 8 * (sizeof(INT64) - std::min(bytes.size(), sizeof(INT64)));
    return static_cast<INT64>(LoadUnsigned(bytes) << unused_bits) >> unused_bits;
}

std::u16string LoadString16(ByteSpan bytes) {
    return LoadString<CHAR16>(bytes);
}

std::string LoadString8(ByteSpan bytes) {
    return LoadString<CHAR8>(bytes);
}

bool Equal(ByteSpan a, ByteSpan b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool IsAllZero(ByteSpan bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](UINT8 byte) { return byte == 0; });
}

UINT8 Sum8(ByteSpan bytes) {
    UINT8 sum = 0;
    for (UINT8 byte : bytes) {
        sum = static_cast<UINT8>(sum + byte);
    }
    return sum;
}

void Wipe(MutableByteSpan bytes) {
    std::fill(bytes.begin(), bytes.end(), 0);
    asm volatile("" : : "r"(bytes.data()) : "memory");
}

ByteSpan ByteReader::Take(size_t length) {
    if (length > remaining()) {
        Fail();
        return {};
    }
    position_ += length;
    return bytes_.subspan(position_ - length, length);
}

void ByteReader::Seek(size_t offset) {
    if (!ok_ || offset > bytes_.size()) {
        Fail();
    } else {
        position_ = offset;
    }
}

std::u16string ByteReader::String16() {
    return ReadTerminated<CHAR16>(*this);
}

std::string ByteReader::String8() {
    return ReadTerminated<CHAR8>(*this);
}

void ByteReader::Fail() {
    ok_ = false;
    position_ = bytes_.size();
}

ByteWriter& ByteWriter::Append(ByteSpan bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

ByteWriter& ByteWriter::Fill(size_t count, UINT8 value) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
}
