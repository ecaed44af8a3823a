#pragma once

#include <cstddef>

// The blocks behind malloc, free and realloc: aligned to max_align_t, each with its size in front. Blocks of
// `kPagedBlockSize` bytes and more take whole boot-services pages instead of the pool: on the emulated board the
// pool's cost grows with the bytes (about 6 ns a byte to take and 10 to give back), where pages take a few
// microseconds and 3 ns a byte to give back: 4 MiB cost 70 ms in pool and 15 in pages, zero fill included. Smaller
// blocks stay in the pool although pages cost less for each one alone: with a page's rows' canvases of some 50 KiB in
// pages, opening the page took a quarter longer.
inline constexpr size_t kPagedBlockSize = size_t{256} << 10;

// Null when the firmware has no memory left.
void* AllocateHeapBlock(size_t size);
// Takes null, and blocks from AllocateHeapBlock or ResizeHeapBlock only. Small blocks are kept for later requests of a
// similar size rather than given back.
void FreeHeapBlock(void* block);
// Gives the kept blocks that came from the pool back to the firmware. The smallest ones, cut from pages of their own,
// stay.
void ReleaseCachedHeapBlocks();
// The pages of the largest free range now, for work that outside input sizes and that is then done in many small
// blocks, each of which would end the driver if it failed; 0 when the firmware does not say. The firmware builds its
// memory map anew for each call.
size_t LargestFreePages();
// Keeps the first bytes of the block, as many as both sizes hold. On failure the block stays as it was.
void* ResizeHeapBlock(void* block, size_t size);
