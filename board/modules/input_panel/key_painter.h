#pragma once

#include <optional>
#include <vector>

#include "platform/pool.h"
#include "ui/geometry.h"
#include "ui/theme.h"

struct KeyLook {
    theme::Color Face;
    theme::Color Ink;
};

// Draws key caps, with legends from a sheet in the firmware volume.
class KeyPainter {
public:
    static constexpr theme::Color kBackground = theme::kPopup;

    // Nothing without the sheet.
    static std::optional<KeyPainter> Load();

    // The key's pixels, row by row.
    std::vector<theme::Color> Paint(int width, int height, CHAR16 legend, KeyLook look) const;

private:
    KeyPainter(PoolBuffer sheet, size_t pixels_offset) : sheet_(std::move(sheet)), pixels_offset_(pixels_offset) {}

    // How much ink, of 255, the legend has at a point of its cell.
    int InkAt(CHAR16 legend, int x, int y) const;

    PoolBuffer sheet_;
    size_t pixels_offset_;
};
