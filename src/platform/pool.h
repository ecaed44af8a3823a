#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "platform/bytes.h"

// Zero-filled boot-services data, or null. For memory that another module will free.
void* AllocateZeroPool(size_t size);
CHAR16* AllocatePoolString(std::u16string_view text);

EFI_STATUS FreePoolAndClear(void** buffer);

template <typename T>
EFI_STATUS FreePoolAndClear(T** buffer) {
    void* raw = buffer ? const_cast<std::remove_const_t<T>*>(std::exchange(*buffer, nullptr)) : nullptr;
    return FreePoolAndClear(&raw);
}

struct PoolDeleter {
    void operator()(const void* buffer) const { FreePoolAndClear(&buffer); }
};

// Owns a pool allocation that another module handed over.
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// A byte buffer whose allocation may fail: the type for anything sized by outside input. Tests false when empty.
class PoolBuffer {
public:
    PoolBuffer() = default;
    PoolBuffer(PoolBuffer&& other) noexcept : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
    PoolBuffer& operator=(PoolBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    static PoolBuffer Allocate(size_t size) { return Adopt(size ? AllocateZeroPool(size) : nullptr, size); }
    static PoolBuffer CopyOf(ByteSpan bytes);
    static PoolBuffer Adopt(void* data, size_t size);

    // Hands the allocation to another module.
    UINT8* Release();
    // Forgets the bytes from `size` on.
    void Truncate(size_t size) { size_ = size < size_ ? size : size_; }

    template <typename T>
    T* As() const {
        return size_ >= sizeof(T) ? reinterpret_cast<T*>(data()) : nullptr;
    }

    UINT8* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    UINT8* begin() const { return data(); }
    UINT8* end() const { return data() + size_; }
    UINT8& operator[](size_t index) const { return data()[index]; }
    MutableByteSpan span() const { return {data(), size_}; }
    explicit operator bool() const { return size_ != 0; }

private:
    PoolPtr<UINT8> data_;
    size_t size_ = 0;
};

// Runs a UEFI query of the "EFI_BUFFER_TOO_SMALL, ask again" kind: `query(&size, buffer)` until its answer fits.
template <typename Query>
EFI_STATUS QueryIntoBuffer(PoolBuffer& buffer, Query query) {
    UINTN size = buffer.size();
    EFI_STATUS status = query(&size, buffer.data());
    while (status == EFI_BUFFER_TOO_SMALL && size > buffer.size()) {
        buffer = PoolBuffer::Allocate(size);
        status = buffer ? query(&size, buffer.data()) : EFI_OUT_OF_RESOURCES;
    }
    if (EFI_ERROR(status)) {
        buffer = {};
    }
    buffer.Truncate(size);
    return status;
}
