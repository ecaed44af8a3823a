#include "ui/render/pixel_arena.h"

#include <algorithm>

namespace {

constexpr size_t kAlignment = 16;

}  // namespace

void* CPixelArena::Allocate(size_t bytes) {
    if (bytes == 0 || bytes > kLargestBlock) {
        return nullptr;
    }
    const size_t size = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    // Only the newest run takes blocks: its blocks are never handed out twice, so what it has not handed out yet is
    // still as zero-filled as the pages came.
    if (runs_.empty() || runs_.back().Used + size > kRunSize) {
        PageBuffer pages = PageBuffer::Allocate(kRunSize);
        if (!pages) {
            return nullptr;
        }
        runs_.push_back({std::move(pages)});
    }
    RUN& run = runs_.back();
    void* block = run.Pages.data() + run.Used;
    run.Used += size;
    ++run.Blocks;
    return block;
}

bool CPixelArena::Free(void* block) {
    const auto* address = static_cast<const UINT8*>(block);
    const auto run = std::ranges::find_if(runs_, [&](const RUN& candidate) {
        return address >= candidate.Pages.data() && address < candidate.Pages.data() + candidate.Used;
    });
    if (run == runs_.end()) {
        return false;
    }
    if (--run->Blocks == 0) {
        runs_.erase(run);
    }
    return true;
}
