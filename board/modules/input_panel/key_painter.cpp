#include "board/modules/input_panel/key_painter.h"

#include <algorithm>

#include "platform/bytes.h"
#include "platform/firmware_files.h"

namespace {

// White on black, as a 24-bit BMP file: a cell for each legend from the blank on.
constexpr EFI_GUID kLegendSheet = Guid("6D1F83A4-52B7-4C0E-9A35-E8407BC9D216");
constexpr int kCellWidth = 32;
constexpr int kCellHeight = 22;
constexpr int kSheetColumns = 16;
constexpr int kSheetHeight = 7 * kCellHeight;
constexpr int kBytesPerPixel = 3;
constexpr int kSheetRowBytes = kSheetColumns * kCellWidth * kBytesPerPixel;
constexpr size_t kPixelsOffsetField = 10;

constexpr int kOpaque = 255;

// How much of each pixel a key's top left corner covers.
constexpr int kCornerSize = 4;
constexpr int kCornerCover[kCornerSize][kCornerSize] = {
    {0, 40, 170, 245},
    {40, 240, 255, 255},
    {170, 255, 255, 255},
    {245, 255, 255, 255},
};

theme::Color Blend(theme::Color below, theme::Color above, int cover) {
    theme::Color mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int from = static_cast<UINT8>(below >> shift);
        const int to = static_cast<UINT8>(above >> shift);
        mixed |= static_cast<theme::Color>(from + (to - from) * cover / kOpaque) << shift;
    }
    return mixed;
}

int FaceCoverAt(int x, int y, int width, int height) {
    const int from_side = std::min(x, width - 1 - x);
    const int from_end = std::min(y, height - 1 - y);
    return from_side < kCornerSize && from_end < kCornerSize ? kCornerCover[from_end][from_side] : kOpaque;
}

}  // namespace

std::optional<KeyPainter> KeyPainter::Load() {
    PoolBuffer sheet = ReadFirmwareFileSection(kLegendSheet);
    const std::optional<UINT32> offset = ::Load<UINT32>(sheet.span(), kPixelsOffsetField);
    if (!offset || !Fits(sheet.size(), *offset, kSheetRowBytes * kSheetHeight)) {
        return std::nullopt;
    }
    return KeyPainter(std::move(sheet), *offset);
}

int KeyPainter::InkAt(CHAR16 legend, int x, int y) const {
    if (!UI_RECT::FromSize(0, 0, kCellWidth, kCellHeight).Contains(x, y)) {
        return 0;
    }
    const int cell = legend - u' ';
    const int column = cell % kSheetColumns * kCellWidth + x;
    const int row_from_bottom = kSheetHeight - 1 - (cell / kSheetColumns * kCellHeight + y);
    return sheet_.data()[pixels_offset_ + row_from_bottom * kSheetRowBytes + column * kBytesPerPixel];
}

std::vector<theme::Color> KeyPainter::Paint(int width, int height, CHAR16 legend, KeyLook look) const {
    const UI_POINT cell{(width - kCellWidth) / 2, (height - kCellHeight) / 2};
    std::vector<theme::Color> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int cover = FaceCoverAt(x, y, width, height);
            const theme::Color face = cover == kOpaque ? look.Face : Blend(kBackground, look.Face, cover);
            const int ink = InkAt(legend, x - cell.X, y - cell.Y);
            pixels[y * width + x] = ink == 0 ? face : Blend(face, look.Ink, ink);
        }
    }
    return pixels;
}
