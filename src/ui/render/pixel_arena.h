#pragma once

#include <cstddef>
#include <vector>

#include "platform/pages.h"

// The pixels of small canvases, handed out one after the other from larger runs of pages. The firmware's pool clears a
// block when it hands it out and again when it takes it back, and at setup's entry that cost more than drawing the
// hundreds of small canvases of the first frame. A run goes back as soon as nothing in it is in use, so what a dropped
// page held is not kept.
class CPixelArena {
public:
    static constexpr size_t kRunSize = 256 << 10;
    static constexpr size_t kLargestBlock = 64 << 10;

    CPixelArena() = default;
    CPixelArena(const CPixelArena&) = delete;
    CPixelArena& operator=(const CPixelArena&) = delete;

    // Zero-filled and 16-byte aligned; null for no bytes, for more than kLargestBlock, or when pages are short.
    void* Allocate(size_t bytes);
    // False, and nothing is done, for a block that did not come from here.
    bool Free(void* block);
    // Gives every run back, for when all state returns to its power-on value and no canvas is left.
    void Reset() { runs_.clear(); }

    size_t RunCount() const { return runs_.size(); }

private:
    struct RUN {
        PageBuffer Pages;
        size_t Used = 0;
        size_t Blocks = 0;
    };

    std::vector<RUN> runs_;
};
