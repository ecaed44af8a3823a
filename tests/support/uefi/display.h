#pragma once

#include <string>
#include <vector>

#include "platform/uefi/graphics.h"

// Graphics Output over a frame buffer that tests can read.
class FakeDisplay : public EFI_GRAPHICS_OUTPUT_PROTOCOL {
public:
    struct Resolution {
        UINT32 width;
        UINT32 height;
    };

    struct Area {
        size_t x;
        size_t y;
        size_t width;
        size_t height;

        friend bool operator==(const Area&, const Area&) = default;
    };

    // Offers 800 x 600, 1024 x 768 and 1920 x 1080, and starts in 1024 x 768.
    FakeDisplay();

    void SetModes(std::vector<Resolution> modes, UINT32 current);

    UINT32 width() const { return info_.HorizontalResolution; }
    UINT32 height() const { return info_.VerticalResolution; }
    // As 0xRRGGBB.
    UINT32 Pixel(size_t x, size_t y) const { return pixels_.at(y * width() + x) & 0xFFFFFF; }
    size_t CountPixels(UINT32 rgb) const { return CountPixels(rgb, {0, 0, width(), height()}); }
    size_t CountPixels(UINT32 rgb, const Area& area) const;
    // Row by row.
    std::vector<UINT32> PixelsOf(const Area& area) const;
    const std::vector<UINT32>& pixels() const { return pixels_; }

    void SavePng(const std::string& path) const;

    // Every area that was drawn to so far.
    std::vector<Area> blits;
    // How many times a mode was set, the same one included.
    size_t mode_sets = 0;

private:
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION InfoOf(UINT32 mode) const;

    EFI_STATUS QueryMode(UINT32 mode, UINTN* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
    EFI_STATUS SetMode(UINT32 mode);
    EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN source_x,
                   UINTN source_y, UINTN target_x, UINTN target_y, UINTN columns, UINTN rows, UINTN delta);

    std::vector<Resolution> modes_;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
    EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{.Info = &info_, .SizeOfInfo = sizeof(info_)};
    std::vector<UINT32> pixels_;
};
