#pragma once

#include <span>
#include <vector>

#include "platform/bytes.h"
#include "platform/modules/setup_services.h"
#include "platform/pool.h"

// One value for each setup variable, by variable index: the edited values, or a set of defaults.
//
// Setup pages and other modules keep pointers into the values. A value that is replaced by one of the same size
// therefore stays where it is, and a buffer that is outgrown is not freed before the whole image is.
class VariableImage {
public:
    VariableImage() = default;
    VariableImage(const VariableImage&) = delete;
    VariableImage& operator=(const VariableImage&) = delete;

    bool Exists() const { return !entries_.empty(); }
    UINT32 Count() const { return static_cast<UINT32>(entries_.size()); }
    VARIABLE_CACHE_ENTRY* Entries() { return Exists() ? entries_.data() : nullptr; }

    // New entries are empty.
    void Resize(UINT32 count);
    void Clear();

    // Empty for an index beyond the image.
    std::span<UINT8> operator[](UINT32 index);
    ByteSpan operator[](UINT32 index) const;

    // Fills `out` from `offset` on, with zeros where the value is shorter.
    void Read(UINT32 index, size_t offset, std::span<UINT8> out) const;

    // False for an index beyond the image or without memory. Write grows the value with zeros as needed.
    bool Set(UINT32 index, ByteSpan value);
    bool Write(UINT32 index, size_t offset, ByteSpan bytes);
    bool CopyFrom(const VariableImage& other);

private:
    void Adopt(UINT32 index, PoolBuffer value);

    std::vector<VARIABLE_CACHE_ENTRY> entries_;
    std::vector<PoolBuffer> values_;
    std::vector<PoolBuffer> outgrown_;
};
