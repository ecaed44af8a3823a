// The part of hii_strings.h that needs the HII Font protocol.
#include <algorithm>
#include <bit>

#include "engine/hii_strings.h"
#include "platform/state_reset.h"

namespace {

constexpr size_t kCodeUnitCount = 0x10000;

// The width in pixels of each UTF-16 code unit; 0 until it has been measured.
PoolBuffer gGlyphWidthTable;

// The width of the picture in which the font service lays out a text when it is given none: 800 on the stock
// firmware, learnt again from any measuring pass.
constexpr UINTN kUsualMeasuringWidth = 800;
UINTN gMeasuringWidth = kUsualMeasuringWidth;

const StateReset kReset([] {
    FreeGlyphWidthTable();
    gMeasuringWidth = kUsualMeasuringWidth;
});

struct FontImageDeleter {
    void operator()(EFI_IMAGE_OUTPUT* image) const {
        FreePoolAndClear(&image->Image.Bitmap);
        FreePoolAndClear(&image);
    }
};
using FontImage = std::unique_ptr<EFI_IMAGE_OUTPUT, FontImageDeleter>;

// A character without a glyph is as wide as a blank. Nothing when the font service fails.
std::optional<UINT8> GetGlyphWidth(CHAR16 character) {
    UINT8& width = gGlyphWidthTable[character];
    if (width != 0) {
        return width;
    }
    EFI_IMAGE_OUTPUT* image = nullptr;
    if (EFI_ERROR(gHiiFont->GetGlyph(gHiiFont, character, nullptr, &image, nullptr))) {
        return std::nullopt;
    }
    if (const FontImage glyph{image}) {
        width = static_cast<UINT8>(glyph->Width);
        return width;
    }
    return character == u' ' ? 0 : GetGlyphWidth(u' ');
}

// Draws into `*image`, which the font service allocates when it is null, and describes the first line.
EFI_STATUS DrawFirstLine(const std::u16string& text, const EFI_FONT_DISPLAY_INFO& style, EFI_IMAGE_OUTPUT** image,
                         EFI_HII_ROW_INFO& line) {
    EFI_HII_ROW_INFO* rows = nullptr;
    UINTN row_count = 0;
    const EFI_STATUS status = gHiiFont->StringToImage(gHiiFont, EFI_HII_OUT_FLAG_WRAP, text.c_str(), &style, image, 0,
                                                      0, &rows, &row_count, nullptr);
    line = rows && row_count != 0 ? *rows : EFI_HII_ROW_INFO{};
    FreePoolAndClear(&rows);
    return status;
}

// The glyphs' widths summed, up to the first character that the font service cannot measure.
UINTN SumGlyphWidths(std::u16string_view text) {
    if (!gGlyphWidthTable) {
        gGlyphWidthTable = PoolBuffer::Allocate(kCodeUnitCount);
    }
    if (!gGlyphWidthTable || EFI_ERROR(LocateHiiProtocols())) {
        return 0;
    }
    UINTN pixels = 0;
    for (const CHAR16 character : text) {
        const std::optional<UINT8> width = GetGlyphWidth(character);
        if (!width) {
            break;
        }
        pixels += *width;
    }
    return pixels;
}

// Draws a line into an image of that width, and keeps it only if the font service agrees that the whole line is that
// wide and one glyph high.
std::optional<StringImage> DrawLineOfWidth(const std::u16string& text, const EFI_FONT_DISPLAY_INFO& style,
                                           UINTN width) {
    if (width == 0 || width > gMeasuringWidth) {
        return std::nullopt;
    }
    EFI_IMAGE_OUTPUT output{static_cast<UINT16>(width), static_cast<UINT16>(EFI_GLYPH_HEIGHT), {}};
    PoolBuffer pixels = PoolBuffer::Allocate(sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL) * output.Width * output.Height);
    if (!pixels) {
        return std::nullopt;
    }
    output.Image.Bitmap = pixels.As<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>();
    EFI_IMAGE_OUTPUT* target = &output;
    EFI_HII_ROW_INFO line{};
    if (EFI_ERROR(DrawFirstLine(text, style, &target, line)) || line.LineWidth != width ||
        line.LineHeight != EFI_GLYPH_HEIGHT || line.EndIndex + 1 != text.size()) {
        return std::nullopt;
    }
    return StringImage{std::move(pixels), output.Width, output.Height};
}

// Draws a line of printable characters into an image of the width that its glyphs add up to: one pass, where
// measuring first makes the font service fill and free a picture of its own (800 x 600 on the stock firmware), which
// costs tens of milliseconds without KVM at every boot. A line wider than that picture would wrap there, so it takes
// the measuring pass; and nothing comes back unless the service agrees on the line's size.
//
// The first guess is a line of narrow glyphs, which the service confirms or refutes: asking it for each character's
// glyph to add up their widths cost milliseconds for the POST screen's line at every boot.
std::optional<StringImage> RenderPlainLine(const std::u16string& text, const EFI_FONT_DISPLAY_INFO& style) {
    if (std::ranges::any_of(text, [](CHAR16 character) { return character < u' '; })) {
        return std::nullopt;
    }
    const UINTN narrow_width = text.size() * EFI_GLYPH_WIDTH;
    if (std::optional<StringImage> narrow = DrawLineOfWidth(text, style, narrow_width)) {
        return narrow;
    }
    const UINTN width = SumGlyphWidths(text);
    return width != narrow_width ? DrawLineOfWidth(text, style, width) : std::nullopt;
}

}  // namespace

UINTN GetStringWidth(std::u16string_view text) {
    return SumGlyphWidths(text) / EFI_GLYPH_WIDTH * kWidthPerColumn;
}

UINTN GetStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    return GetStringWidth(GetHiiString(handle, id).value_or(u"")) / kWidthPerColumn;
}

UINTN GetStringMaxLineColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    constexpr std::u16string_view kLineEnd = u"\r\n";
    const std::u16string text = GetHiiString(handle, id).value_or(u"");
    UINTN widest = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(kLineEnd, start), text.size());
        widest = std::max(widest, GetStringWidth(std::u16string_view(text).substr(start, end - start)));
        start = end + kLineEnd.size();
    }
    return widest / kWidthPerColumn;
}

void FreeGlyphWidthTable() {
    gGlyphWidthTable = {};
}

EFI_STATUS RenderStringImage(std::u16string_view text, UINT32 foreground, UINT32 background, StringImage& image) {
    if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status)) {
        return status;
    }
    const std::u16string terminated(text);
    const EFI_FONT_DISPLAY_INFO style{
        .ForegroundColor = std::bit_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(foreground),
        .BackgroundColor = std::bit_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(background),
        .FontInfoMask = EFI_FONT_INFO_SYS_FONT | EFI_FONT_INFO_SYS_SIZE | EFI_FONT_INFO_SYS_STYLE,
    };
    if (std::optional<StringImage> plain = RenderPlainLine(terminated, style)) {
        image = std::move(*plain);
        return EFI_SUCCESS;
    }

    // The first pass only measures: the image that the font service makes for it is far larger than the text.
    EFI_HII_ROW_INFO line{};
    EFI_IMAGE_OUTPUT* scratch = nullptr;
    if (const EFI_STATUS status = DrawFirstLine(terminated, style, &scratch, line); EFI_ERROR(status)) {
        return status;
    }
    if (scratch) {
        gMeasuringWidth = scratch->Width;
    }
    FontImage{scratch}.reset();

    EFI_IMAGE_OUTPUT output{static_cast<UINT16>(line.LineWidth), static_cast<UINT16>(line.LineHeight), {}};
    PoolBuffer pixels = PoolBuffer::Allocate(sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL) * output.Width * output.Height);
    if (!pixels) {
        return EFI_OUT_OF_RESOURCES;
    }
    output.Image.Bitmap = pixels.As<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>();
    EFI_IMAGE_OUTPUT* target = &output;
    const EFI_STATUS status = DrawFirstLine(terminated, style, &target, line);
    if (!EFI_ERROR(status)) {
        image = {std::move(pixels), output.Width, output.Height};
    }
    return status;
}
