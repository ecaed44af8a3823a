#include "engine/variable_image.h"

#include <algorithm>

namespace {

// The form parser reports more variables than this as an error. Below it, the array that other modules were given
// never moves.
constexpr size_t kReservedEntries = 300;

}  // namespace

void VariableImage::Resize(UINT32 count) {
    for (UINT32 index = count; index < Count(); ++index) {
        Adopt(index, {});
    }
    entries_.reserve(kReservedEntries);
    entries_.resize(count);
    values_.resize(count);
}

void VariableImage::Clear() {
    entries_.clear();
    values_.clear();
    outgrown_.clear();
}

std::span<UINT8> VariableImage::operator[](UINT32 index) {
    return index < Count() ? values_[index].span() : MutableByteSpan{};
}

ByteSpan VariableImage::operator[](UINT32 index) const {
    return index < Count() ? values_[index].span() : ByteSpan{};
}

void VariableImage::Read(UINT32 index, size_t offset, std::span<UINT8> out) const {
    const ByteSpan present = Tail((*this)[index], offset);
    const size_t length = std::min(present.size(), out.size());
    StoreBytes(out, 0, present.first(length));
    std::ranges::fill(out.subspan(length), 0);
}

bool VariableImage::Set(UINT32 index, ByteSpan value) {
    if (index >= Count()) {
        return false;
    }
    if (value.size() == values_[index].size()) {
        return StoreBytes(values_[index].span(), 0, value);
    }
    PoolBuffer copy = PoolBuffer::CopyOf(value);
    if (copy.size() != value.size()) {
        return false;
    }
    Adopt(index, std::move(copy));
    return true;
}

bool VariableImage::Write(UINT32 index, size_t offset, ByteSpan bytes) {
    if (index >= Count()) {
        return false;
    }
    if (!Fits(values_[index].size(), offset, bytes.size())) {
        PoolBuffer grown = PoolBuffer::Allocate(offset + bytes.size());
        if (!grown || !StoreBytes(grown.span(), 0, values_[index].span())) {
            return false;
        }
        Adopt(index, std::move(grown));
    }
    return StoreBytes(values_[index].span(), offset, bytes);
}

bool VariableImage::CopyFrom(const VariableImage& other) {
    Resize(other.Count());
    bool complete = true;
    for (UINT32 index = 0; index < Count(); ++index) {
        complete &= Set(index, other[index]);
    }
    return complete;
}

void VariableImage::Adopt(UINT32 index, PoolBuffer value) {
    if (values_[index]) {
        outgrown_.push_back(std::move(values_[index]));
    }
    entries_[index] = {value.data(), value.size()};
    values_[index] = std::move(value);
}
