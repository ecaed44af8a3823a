#include "platform/heap.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "tests/support/firmware_test.h"

namespace {

using Heap = FirmwareTest;

constexpr size_t kChunkSize = 16 * EFI_PAGE_SIZE;

size_t RoundUp(size_t size, size_t unit) {
    return (size + unit - 1) / unit * unit;
}

void Fill(void* block, size_t size, UINT8 seed) {
    auto* bytes = static_cast<UINT8*>(block);
    for (size_t at = 0; at < size; ++at) {
        bytes[at] = static_cast<UINT8>(seed + at * 7);
    }
}

bool Holds(const void* block, size_t size, UINT8 seed) {
    const auto* bytes = static_cast<const UINT8*>(block);
    for (size_t at = 0; at < size; ++at) {
        if (bytes[at] != static_cast<UINT8>(seed + at * 7)) {
            return false;
        }
    }
    return true;
}

TEST_F(Heap, LargeBlocksTakePagesAndSmallOnesPoolAndBothGiveThemBack) {
    // The fake refuses to take pages back as pool or pool as pages, and pages by another count.
    struct Case {
        size_t size;
        bool paged;
    };
    for (const Case& test :
         {Case{1025, false}, Case{4000, false}, Case{kPagedBlockSize - 1, false}, Case{kPagedBlockSize, true},
          Case{kPagedBlockSize + EFI_PAGE_SIZE - 16, true}, Case{size_t{3} << 20, true}}) {
        SCOPED_TRACE(test.size);
        const size_t before = machine.memory.bytes_in_use();
        void* block = AllocateHeapBlock(test.size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        Fill(block, test.size, 3);
        const size_t taken = machine.memory.bytes_in_use() - before;
        if (test.paged) {
            EXPECT_EQ(taken, RoundUp(test.size + 16, EFI_PAGE_SIZE));
        } else {
            // Blocks are taken at the capacity of their class.
            EXPECT_LT(taken, test.size + test.size / 4 + 64);
        }
        FreeHeapBlock(block);
        ReleaseCachedHeapBlocks();
        EXPECT_EQ(machine.memory.bytes_in_use(), before);
    }
    FreeHeapBlock(nullptr);
}

TEST_F(Heap, ResizingAcrossTheKindsKeepsWhatBothSizesHold) {
    const size_t before = machine.memory.bytes_in_use();
    void* block = AllocateHeapBlock(100);
    Fill(block, 100, 1);
    // Each step copies no more than the old block holds: the sanitizers see any read past it.
    for (const size_t size : {kPagedBlockSize * 2, kPagedBlockSize * 2 + 1, kPagedBlockSize, size_t{50}, size_t{0}}) {
        SCOPED_TRACE(size);
        void* resized = ResizeHeapBlock(block, size);
        ASSERT_NE(resized, nullptr);
        EXPECT_TRUE(Holds(resized, std::min<size_t>(size, 50), 1));
        block = resized;
    }
    FreeHeapBlock(block);
    void* fresh = ResizeHeapBlock(nullptr, kPagedBlockSize);
    ASSERT_NE(fresh, nullptr);
    FreeHeapBlock(fresh);
    machine.ReleaseFirmwareState();
    EXPECT_EQ(machine.memory.bytes_in_use(), before);
}

TEST_F(Heap, AFailedAllocationReturnsNullAndLeavesTheOldBlock) {
    const size_t before = machine.memory.bytes_in_use();
    // A small block comes from the pool when no chunk of pages can be had, and is null when neither can.
    machine.memory.FailAfter(0);
    void* small = AllocateHeapBlock(10);
    ASSERT_NE(small, nullptr);
    EXPECT_LT(machine.memory.bytes_in_use() - before, size_t{64});
    FreeHeapBlock(small);
    ReleaseCachedHeapBlocks();
    machine.memory.refuse = [](size_t) { return true; };
    EXPECT_EQ(AllocateHeapBlock(10), nullptr);
    machine.memory.refuse = nullptr;
    machine.ReleaseFirmwareState();
    EXPECT_EQ(machine.memory.bytes_in_use(), before);

    // Sizes that the pool or pages serve, where each request reaches the firmware.
    for (const size_t size : {size_t{5000}, kPagedBlockSize, size_t{4} << 20}) {
        SCOPED_TRACE(size);
        machine.memory.FailAfter(0);
        EXPECT_EQ(AllocateHeapBlock(size), nullptr);

        void* block = AllocateHeapBlock(200);
        Fill(block, 200, 9);
        machine.memory.FailAfter(0);
        EXPECT_EQ(ResizeHeapBlock(block, size), nullptr);
        EXPECT_TRUE(Holds(block, 200, 9));
        FreeHeapBlock(block);
        machine.ReleaseFirmwareState();
        EXPECT_EQ(machine.memory.bytes_in_use(), before);
    }
    machine.memory.refuse = nullptr;
    for (const size_t size : {SIZE_MAX, SIZE_MAX - 16, SIZE_MAX - EFI_PAGE_SIZE}) {
        EXPECT_EQ(AllocateHeapBlock(size), nullptr);
    }
    EXPECT_EQ(machine.memory.bytes_in_use(), before);
}

TEST_F(Heap, SmallBlocksAreCutFromChunksAndAFreedOneServesTheNextRequestOfItsClass) {
    const size_t before = machine.memory.bytes_in_use();
    constexpr size_t kSizes[] = {0, 1, 16, 17, 100, 1024};
    std::vector<void*> blocks;
    for (const size_t size : kSizes) {
        void* block = AllocateHeapBlock(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        Fill(block, size, static_cast<UINT8>(size));
        blocks.push_back(block);
    }
    // One chunk for all of them, and none overlaps another: each keeps what was written to it.
    EXPECT_EQ(machine.memory.bytes_in_use() - before, kChunkSize);
    for (size_t at = 0; at < blocks.size(); ++at) {
        EXPECT_TRUE(Holds(blocks[at], kSizes[at], static_cast<UINT8>(kSizes[at]))) << kSizes[at];
    }

    FreeHeapBlock(blocks[4]);
    void* again = AllocateHeapBlock(110);
    EXPECT_EQ(again, blocks[4]);
    // The block knows the size it was taken for now, which is what a resize copies.
    Fill(again, 110, 5);
    void* resized = ResizeHeapBlock(again, 300);
    ASSERT_NE(resized, nullptr);
    EXPECT_TRUE(Holds(resized, 110, 5));
    // A freed block is not handed out for a size that it cannot hold.
    void* larger = AllocateHeapBlock(120);
    EXPECT_NE(larger, again);
    Fill(larger, 120, 2);
    blocks[4] = resized;
    blocks.push_back(larger);

    // Many more take further chunks, which their freed blocks then serve again.
    for (int count = 0; count < 2000; ++count) {
        blocks.push_back(AllocateHeapBlock(48));
    }
    const size_t taken = machine.memory.bytes_in_use() - before;
    EXPECT_EQ(taken % kChunkSize, 0u);
    EXPECT_GT(taken, kChunkSize);
    for (void* block : blocks) {
        FreeHeapBlock(block);
    }
    for (int count = 0; count < 2000; ++count) {
        FreeHeapBlock(AllocateHeapBlock(40));
    }
    ReleaseCachedHeapBlocks();
    EXPECT_EQ(machine.memory.bytes_in_use() - before, taken);

    // A reset gives the chunks back.
    machine.ReleaseFirmwareState();
    EXPECT_EQ(machine.memory.bytes_in_use(), before);
}

// The firmware's call for a block of the pool stands for a notify function that runs while the lists change.
TEST_F(Heap, WorkThatInterruptsTheListsTakesThePoolAndWhatItFreesComesBackLater) {
    void* cut = AllocateHeapBlock(64);
    void* interrupting = nullptr;
    size_t pool_taken = 0;
    bool interrupted = false;
    machine.memory.refuse = [&](size_t) {
        if (!std::exchange(interrupted, true)) {
            const size_t before = machine.memory.bytes_in_use();
            interrupting = AllocateHeapBlock(48);
            pool_taken = machine.memory.bytes_in_use() - before;
            FreeHeapBlock(cut);
        }
        return false;
    };
    void* pooled = AllocateHeapBlock(5000);
    machine.memory.refuse = nullptr;
    ASSERT_TRUE(interrupted);
    ASSERT_NE(interrupting, nullptr);
    EXPECT_EQ(pool_taken, 48u + 32u);
    Fill(interrupting, 48, 4);
    EXPECT_EQ(AllocateHeapBlock(64), cut);
    FreeHeapBlock(cut);
    FreeHeapBlock(interrupting);
    FreeHeapBlock(pooled);
}

TEST_F(Heap, FreedBlocksOfThePoolAreKeptOnlyUpToABoundAndGoBackOnRelease) {
    const size_t before = machine.memory.bytes_in_use();
    std::vector<void*> blocks;
    for (int count = 0; count < 1000; ++count) {
        blocks.push_back(AllocateHeapBlock(4000));
    }
    const size_t taken = machine.memory.bytes_in_use() - before;
    for (void* block : blocks) {
        ASSERT_NE(block, nullptr);
        FreeHeapBlock(block);
    }
    const size_t kept = machine.memory.bytes_in_use() - before;
    EXPECT_GT(kept, size_t{512} << 10);
    EXPECT_LE(kept, (size_t{1} << 20) + 1000 * 64);
    EXPECT_LT(kept, taken / 2);
    // What is kept serves the next requests without the pool.
    void* again = AllocateHeapBlock(3900);
    EXPECT_EQ(machine.memory.bytes_in_use() - before, kept);
    FreeHeapBlock(again);

    // Blocks larger than any class are never kept.
    FreeHeapBlock(AllocateHeapBlock(8193));
    EXPECT_EQ(machine.memory.bytes_in_use() - before, kept);

    ReleaseCachedHeapBlocks();
    EXPECT_EQ(machine.memory.bytes_in_use(), before);
}

}  // namespace
