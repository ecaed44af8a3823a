#pragma once

#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/uefi/types.h"

using Bytes = std::vector<UINT8>;
using ByteSpan = std::span<const UINT8>;
using MutableByteSpan = std::span<UINT8>;

template <typename T>
concept PlainData = std::is_trivially_copyable_v<T>;

// The bytes of one object.
template <PlainData T>
ByteSpan BytesOf(const T& object) {
    return {reinterpret_cast<const UINT8*>(&object), sizeof(T)};
}

template <PlainData T>
MutableByteSpan MutableBytesOf(T& object) {
    return {reinterpret_cast<UINT8*>(&object), sizeof(T)};
}

// The bytes of the elements of a string, vector or span (without a string's terminator).
template <typename Range>
ByteSpan ContentBytes(const Range& range) {
    return {reinterpret_cast<const UINT8*>(std::data(range)), std::size(range) * sizeof(*std::data(range))};
}

inline Bytes ToBytes(ByteSpan bytes) {
    return {bytes.begin(), bytes.end()};
}

// Whether [offset, offset + length) lies within `size`, without overflow.
constexpr bool Fits(size_t size, size_t offset, size_t length) {
    return offset <= size && length <= size - offset;
}

constexpr size_t AlignUp(size_t value, size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

inline std::optional<ByteSpan> Slice(ByteSpan bytes, size_t offset, size_t length) {
    return Fits(bytes.size(), offset, length) ? std::optional(bytes.subspan(offset, length)) : std::nullopt;
}

// Everything from `offset` on; empty when that is past the end.
inline ByteSpan Tail(ByteSpan bytes, size_t offset) {
    return offset <= bytes.size() ? bytes.subspan(offset) : ByteSpan{};
}

// A little-endian value or packed record at any alignment; nothing when it does not fit.
template <PlainData T>
std::optional<T> Load(ByteSpan bytes, size_t offset = 0) {
    if (!Fits(bytes.size(), offset, sizeof(T))) {
        return std::nullopt;
    }
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Returns false and writes nothing when the source does not fit.
bool StoreBytes(MutableByteSpan bytes, size_t offset, ByteSpan source);

template <PlainData T>
bool Store(MutableByteSpan bytes, size_t offset, const T& value) {
    return StoreBytes(bytes, offset, BytesOf(value));
}

// As many whole elements as `bytes` holds.
template <PlainData T>
std::vector<T> LoadArray(ByteSpan bytes) {
    std::vector<T> elements(bytes.size() / sizeof(T));
    if (!elements.empty()) {
        std::memcpy(elements.data(), bytes.data(), elements.size() * sizeof(T));
    }
    return elements;
}

// The first eight bytes at most, as a little-endian number.
UINT64 LoadUnsigned(ByteSpan bytes);
INT64 LoadSigned(ByteSpan bytes);

// Text up to its terminator or to the end of `bytes`, whichever comes first.
std::u16string LoadString16(ByteSpan bytes);
std::string LoadString8(ByteSpan bytes);

bool Equal(ByteSpan a, ByteSpan b);
bool IsAllZero(ByteSpan bytes);
UINT8 Sum8(ByteSpan bytes);

// Zeroes a secret in a way that the optimiser keeps.
void Wipe(MutableByteSpan bytes);

// Zeroes a string's or vector's whole capacity and leaves it empty.
template <typename Container>
    requires requires(Container c) { c.capacity(); }
void Wipe(Container& container) {
    container.resize(container.capacity());
    Wipe(MutableByteSpan(reinterpret_cast<UINT8*>(container.data()), container.size() * sizeof(container[0])));
    container.clear();
}

// Reads untrusted bytes front to back. A read past the end yields zeroes, consumes the rest and clears `ok()` for good,
// so a parser can read a whole record and test once.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

    template <PlainData T>
    T Read() {
        return Load<T>(Take(sizeof(T))).value_or(T{});
    }

    UINT8 U8() { return Read<UINT8>(); }
    UINT16 U16() { return Read<UINT16>(); }
    UINT32 U32() { return Read<UINT32>(); }
    UINT64 U64() { return Read<UINT64>(); }
    UINT16 U16BigEndian() { return __builtin_bswap16(U16()); }
    UINT32 U32BigEndian() { return __builtin_bswap32(U32()); }

    ByteSpan Take(size_t length);
    void Skip(size_t length) { Take(length); }
    void Seek(size_t offset);

    // Null-terminated text; a missing terminator is a failure.
    std::u16string String16();
    std::string String8();

    bool ok() const { return ok_; }
    bool AtEnd() const { return remaining() == 0; }
    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }
    ByteSpan rest() const { return bytes_.subspan(position_); }

private:
    void Fail();

    ByteSpan bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

// Builds a record or packet front to back.
class ByteWriter {
public:
    template <PlainData T>
    ByteWriter& Write(const T& value) {
        return Append(BytesOf(value));
    }

    ByteWriter& U8(UINT8 value) { return Write(value); }
    ByteWriter& U16(UINT16 value) { return Write(value); }
    ByteWriter& U32(UINT32 value) { return Write(value); }
    ByteWriter& U64(UINT64 value) { return Write(value); }
    ByteWriter& U16BigEndian(UINT16 value) { return Write(__builtin_bswap16(value)); }
    ByteWriter& U32BigEndian(UINT32 value) { return Write(__builtin_bswap32(value)); }
    ByteWriter& String16(std::u16string_view text) { return Append(ContentBytes(text)).U16(0); }
    ByteWriter& String8(std::string_view text) { return Append(ContentBytes(text)).U8(0); }
    ByteWriter& Append(ByteSpan bytes);
    ByteWriter& Fill(size_t count, UINT8 value = 0);

    size_t size() const { return bytes_.size(); }
    Bytes& bytes() { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};
