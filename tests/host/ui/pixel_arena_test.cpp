/*
 * Checks how the pixel arena hands out zeroed, aligned blocks from larger runs of memory and
 * returns a run once its last block is freed or the arena is reset.
 */
#include "ui/render/pixel_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/uefi/types.h"
#include "tests/support/firmware_test.h"

namespace {

class PixelArenaTest : public FirmwareTest {};

TEST_F(PixelArenaTest, BlocksAreZeroedAlignedApartAndTheirRunsGoBackWhenEmpty) {
    CPixelArena arena;
    std::vector<UINT8*> blocks;
    // Enough for a second run, the first block of which does not fit in what the first run has left.
    for (size_t bytes : {size_t{1}, size_t{100}, CPixelArena::kLargestBlock, CPixelArena::kLargestBlock,
                         CPixelArena::kLargestBlock, CPixelArena::kLargestBlock}) {
        auto* block = static_cast<UINT8*>(arena.Allocate(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<UINTN>(block) % 16, 0U);
        EXPECT_TRUE(std::all_of(block, block + bytes, [](UINT8 byte) { return byte == 0; })) << bytes;
        // Dirtying each block makes an overlap show: a later block sharing these bytes would fail
        // its check for zeros.
        std::memset(block, 0xA5, bytes);
        blocks.push_back(block);
    }
    EXPECT_EQ(arena.RunCount(), 2U);
    // A block of one byte still takes up 16, which keeps the next one aligned.
    EXPECT_EQ(blocks[1] - blocks[0], 16) << "blocks follow each other without overlapping";

    EXPECT_EQ(arena.Allocate(0), nullptr);
    EXPECT_EQ(arena.Allocate(CPixelArena::kLargestBlock + 1), nullptr);
    int outside = 0;
    // An address outside the arena's runs is refused, and the caller learns so from the result.
    EXPECT_FALSE(arena.Free(&outside));

    // All but the last block are freed, so the second run is still in use.
    for (size_t i = 0; i + 1 < blocks.size(); ++i) {
        EXPECT_TRUE(arena.Free(blocks[i]));
    }
    EXPECT_EQ(arena.RunCount(), 1U) << "the first run is empty, the second still holds a block";
    EXPECT_TRUE(arena.Free(blocks.back()));
    EXPECT_EQ(arena.RunCount(), 0U);
    EXPECT_FALSE(arena.Free(blocks.back())) << "a run that went back is not searched";
}

TEST_F(PixelArenaTest, AResetGivesEveryRunBack) {
    CPixelArena arena;
    ASSERT_NE(arena.Allocate(64), nullptr);
    ASSERT_NE(arena.Allocate(CPixelArena::kLargestBlock), nullptr);
    arena.Reset();
    EXPECT_EQ(arena.RunCount(), 0U);
    // Neither block was freed by itself, so the reset alone must return the memory to the
    // firmware.
    EXPECT_EQ(machine.memory.live_allocations(), 0U);
}

}  // namespace
