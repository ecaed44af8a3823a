#pragma once

#include <utility>

#include "platform/bytes.h"

// Zero-filled boot-services pages, or empty. For the POST pictures, the published logo's 4 MiB and setup's larger
// bitmaps: at those sizes a firmware's pool can take several times as long as pages to hand out and take back (on the
// emulated board, three times as long: tens of milliseconds at every boot).
class PageBuffer {
public:
    PageBuffer() = default;
    PageBuffer(PageBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    PageBuffer& operator=(PageBuffer&& other) noexcept {
        if (this != &other) {
            Free();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer() { Free(); }

    static PageBuffer Allocate(size_t size);

    UINT8* data() const { return data_; }
    size_t size() const { return size_; }
    MutableByteSpan span() const { return {data_, size_}; }
    explicit operator bool() const { return size_ != 0; }

private:
    void Free();

    UINT8* data_ = nullptr;
    size_t size_ = 0;
};
