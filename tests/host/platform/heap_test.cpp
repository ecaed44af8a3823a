#include "platform/heap.h"

#include <cstdint>
#include <cstring>

#include "tests/support/firmware_test.h"

namespace {

using Heap = FirmwareTest;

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
         {Case{0, false}, Case{1, false}, Case{4000, false}, Case{kPagedBlockSize - 1, false},
          Case{kPagedBlockSize, true}, Case{kPagedBlockSize + EFI_PAGE_SIZE - 16, true}, Case{size_t{3} << 20, true}}) {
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
            EXPECT_LT(taken, test.size + 64);
        }
        FreeHeapBlock(block);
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
    EXPECT_EQ(machine.memory.bytes_in_use(), before);

    void* fresh = ResizeHeapBlock(nullptr, kPagedBlockSize);
    ASSERT_NE(fresh, nullptr);
    FreeHeapBlock(fresh);
    EXPECT_EQ(machine.memory.bytes_in_use(), before);
}

TEST_F(Heap, AFailedAllocationReturnsNullAndLeavesTheOldBlock) {
    const size_t before = machine.memory.bytes_in_use();
    for (const size_t size : {size_t{10}, kPagedBlockSize, size_t{4} << 20}) {
        SCOPED_TRACE(size);
        machine.memory.FailAfter(0);
        EXPECT_EQ(AllocateHeapBlock(size), nullptr);

        void* block = AllocateHeapBlock(200);
        Fill(block, 200, 9);
        machine.memory.FailAfter(0);
        EXPECT_EQ(ResizeHeapBlock(block, size), nullptr);
        EXPECT_TRUE(Holds(block, 200, 9));
        FreeHeapBlock(block);
        EXPECT_EQ(machine.memory.bytes_in_use(), before);
    }
    machine.memory.refuse = nullptr;
    for (const size_t size : {SIZE_MAX, SIZE_MAX - 16, SIZE_MAX - EFI_PAGE_SIZE}) {
        EXPECT_EQ(AllocateHeapBlock(size), nullptr);
    }
    EXPECT_EQ(machine.memory.bytes_in_use(), before);
}

}  // namespace
