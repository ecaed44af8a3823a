#include "tests/support/uefi/hii_font.h"

#include "platform/pool.h"
#include "tests/support/uefi/binding.h"
#include "tests/support/uefi/text_console.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr UINT16 kDefaultImageWidth = 800;
constexpr UINT16 kDefaultImageHeight = 600;

UINT16 GlyphWidth(CHAR16 c) {
    return IsWideInFakeFont(c) ? 2 * EFI_GLYPH_WIDTH : EFI_GLYPH_WIDTH;
}

EFI_IMAGE_OUTPUT* AllocateImage(UINT16 width, UINT16 height) {
    PoolBuffer image = PoolBuffer::Allocate(sizeof(EFI_IMAGE_OUTPUT));
    PoolBuffer pixels = PoolBuffer::Allocate(sizeof(Pixel) * width * height);
    if (!image || !pixels) {
        return nullptr;
    }
    *image.As<EFI_IMAGE_OUTPUT>() = {width, height, {reinterpret_cast<Pixel*>(pixels.Release())}};
    return reinterpret_cast<EFI_IMAGE_OUTPUT*>(image.Release());
}

void DrawCell(EFI_IMAGE_OUTPUT& image, UINTN left, UINTN top, UINTN width, Pixel color) {
    for (UINTN y = top; y < top + EFI_GLYPH_HEIGHT && y < image.Height; ++y) {
        for (UINTN x = left; x < left + width; ++x) {
            image.Image.Bitmap[y * image.Width + x] = color;
        }
    }
}

}  // namespace

FakeHiiFont::FakeHiiFont() : EFI_HII_FONT_PROTOCOL{} {
    BIND_METHOD(EFI_HII_FONT_PROTOCOL, StringToImage);
    BIND_METHOD(EFI_HII_FONT_PROTOCOL, GetGlyph);
}

EFI_STATUS FakeHiiFont::StringToImage(UINT32 flags, const CHAR16* text, const EFI_FONT_DISPLAY_INFO* colors,
                                      EFI_IMAGE_OUTPUT** image, UINTN x, UINTN y, EFI_HII_ROW_INFO** rows,
                                      UINTN* row_count, UINTN*) {
    if (!text || !colors || (flags & EFI_HII_DIRECT_TO_SCREEN)) {
        return EFI_INVALID_PARAMETER;
    }
    if (!*image && !(*image = AllocateImage(kDefaultImageWidth, kDefaultImageHeight))) {
        return EFI_OUT_OF_RESOURCES;
    }
    EFI_HII_ROW_INFO row{.LineHeight = EFI_GLYPH_HEIGHT};
    UINTN drawn = 0;
    for (; *text && x + row.LineWidth + GlyphWidth(*text) <= (*image)->Width; ++text, ++drawn) {
        DrawCell(**image, x + row.LineWidth, y, GlyphWidth(*text),
                 *text == u' ' ? colors->BackgroundColor : colors->ForegroundColor);
        row.LineWidth += GlyphWidth(*text);
    }
    // As the firmware's service has it: the index of the row's last character.
    row.EndIndex = drawn != 0 ? drawn - 1 : 0;
    if (rows) {
        *rows = reinterpret_cast<EFI_HII_ROW_INFO*>(PoolBuffer::CopyOf(BytesOf(row)).Release());
        *row_count = *rows ? 1 : 0;
    }
    return EFI_SUCCESS;
}

EFI_STATUS FakeHiiFont::GetGlyph(CHAR16 c, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** image, UINTN*) {
    if (*image) {
        return EFI_INVALID_PARAMETER;
    }
    *image = AllocateImage(GlyphWidth(c), EFI_GLYPH_HEIGHT);
    return *image ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
