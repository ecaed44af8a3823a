#include "boot/graphics/post_graphics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "boot/graphics/bmp_header.h"
#include "boot/graphics/graphics_modes.h"
#include "engine/consoles.h"
#include "platform/state_reset.h"

PixelSize gPostResolution;

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr UINTN kLogoLinePermille = 382;  // The golden section.
constexpr INTN kMaxOffset = INT32_MAX;    // Far off any screen, and far from overflowing.

const StateReset kReset([] { gPostResolution = {}; });

UINTN LogoBoxLength(UINTN screen_length) {
    return screen_length * 4 / 10;
}

UINTN Distance(UINTN a, UINTN b) {
    return a > b ? a - b : b - a;
}

bool FitsInto(PixelSize image, PixelSize room) {
    return image.Width <= room.Width && image.Height <= room.Height;
}

struct Position {
    INTN X;
    INTN Y;
};

Position FindPosition(PixelSize image, PixelSize screen, Placement placement, INTN x, INTN y) {
    const INTN spare_x = static_cast<INTN>(screen.Width - image.Width);
    const INTN spare_y = static_cast<INTN>(screen.Height - image.Height);
    switch (placement) {
    case Placement::kTopCenter:
        return {spare_x / 2, y};
    case Placement::kTopRight:
        return {spare_x - x, y};
    case Placement::kRightCenter:
        return {spare_x - x, spare_y / 2};
    case Placement::kBottomRight:
        return {spare_x - x, spare_y - y};
    case Placement::kBottomCenter:
        return {spare_x / 2, spare_y - y};
    case Placement::kBottomLeft:
        return {x, spare_y - y};
    case Placement::kLeftCenter:
        return {x, spare_y / 2};
    case Placement::kCenter: {
        const bool is_small = FitsInto(image, {LogoBoxLength(screen.Width), LogoBoxLength(screen.Height)});
        return {spare_x / 2, is_small ? CenterOnLogoLine(image.Height, screen) : spare_y / 2};
    }
    default:
        return {x, y};
    }
}

// What is left of an image on one axis of the screen.
struct Clipped {
    UINTN Source;
    UINTN Target;
    UINTN Length;
};

Clipped Clip(INTN position, UINTN length, UINTN screen_length) {
    const INTN begin = std::max<INTN>(position, 0);
    const INTN end = std::min(position + static_cast<INTN>(length), static_cast<INTN>(screen_length));
    return {static_cast<UINTN>(begin - position), static_cast<UINTN>(begin),
            static_cast<UINTN>(std::max<INTN>(end - begin, 0))};
}

// Positions and weights are fixed point with this many bits of fraction.
constexpr UINTN kFractionBits = 8;
constexpr INT32 kFractionOne = 1 << kFractionBits;

// A source position in 8.8 fixed point: the two neighbouring pixels and the weight of the second.
struct Sample {
    UINTN First;
    UINTN Second;
    INT32 Weight;
};

Sample SampleAt(UINTN index, UINTN source_length, UINTN target_length) {
    const UINTN position = index * (source_length * kFractionOne / target_length);
    const UINTN first = position >> kFractionBits;
    return {first, std::min(first + 1, source_length - 1), static_cast<INT32>(position & (kFractionOne - 1))};
}

// Blue and Red in two 32-bit lanes of one word, so that one multiplication weighs both. A weighted pixel needs 16 bits
// a channel and a blend of two 24, and both weights of a blend are positive: no lane ever borrows from or carries into
// the next.
struct Channels {
    UINT64 BlueRed;
    UINT32 Green;
};

constexpr unsigned kRedLane = 32;

// The Blue, Green and Red bytes that start a pixel.
Channels Spread(const UINT8* color) {
    return {color[0] | UINT64{color[2]} << kRedLane, color[1]};
}

Channels Mix(const Channels& first, const Channels& second, INT32 weight) {
    const auto near = static_cast<UINT32>(kFractionOne - weight);
    const auto far = static_cast<UINT32>(weight);
    return {near * first.BlueRed + far * second.BlueRed, near * first.Green + far * second.Green};
}

// Pixels of a decoded image, row by row.
class DecodedSource {
public:
    explicit DecodedSource(const BltImage& image) : image_(image) {}

    PixelSize Size() const { return image_.Size(); }
    ByteSpan Row(UINTN y) const {
        return ContentBytes(image_.Pixels().subspan(y * image_.Size().Width, image_.Size().Width));
    }
    size_t Step() const { return sizeof(Pixel); }

private:
    const BltImage& image_;
};

// `Source` gives the size, and for each row its pixels' bytes: Blue, Green and Red first, Step() bytes apart.
template <typename Source>
void ScaleBilinear(const Source& source, BltImage& target) {
    const PixelSize from = source.Size();
    const PixelSize to = target.Size();
    const size_t step = source.Step();
    // The logo is scaled at every boot. A blend of the four neighbours is the same whether it goes across and then down
    // or down and then across: going down first, each row of the target blends two source rows once, and each pixel
    // then costs one blend of two of those.
    std::vector<Sample> columns(to.Width);
    for (UINTN x = 0; x < to.Width; ++x) {
        columns[x] = SampleAt(x, from.Width, to.Width);
    }
    std::vector<Channels> down_blended(from.Width);
    const std::span<Pixel> pixels = target.Pixels();
    for (UINTN y = 0; y < to.Height; ++y) {
        const Sample down = SampleAt(y, from.Height, to.Height);
        // Each row holds from.Width pixels of `step` bytes, of which the first three are read. SampleAt keeps every
        // sample below from.Width, so the loops index their own buffers without a check for each pixel.
        const UINT8* upper = source.Row(down.First).data();
        const UINT8* lower = source.Row(down.Second).data();
        Channels* blended = down_blended.data();
        for (UINTN x = 0; x < from.Width; ++x) {
            blended[x] = Mix(Spread(upper + x * step), Spread(lower + x * step), down.Weight);
        }
        const Sample* across = columns.data();
        Pixel* row = pixels.subspan(y * to.Width, to.Width).data();
        for (UINTN x = 0; x < to.Width; ++x) {
            const Channels blend = Mix(blended[across[x].First], blended[across[x].Second], across[x].Weight);
            constexpr unsigned kShift = 2 * kFractionBits;
            row[x] = {static_cast<UINT8>(blend.BlueRed >> kShift), static_cast<UINT8>(blend.Green >> kShift),
                      static_cast<UINT8>(blend.BlueRed >> (kRedLane + kShift)), 0};
        }
    }
}

// The Blue, Green and Red bytes of each pixel, one after the other. Four pixels go out as three words: without KVM each
// store costs the emulator a check of its address, and storing the logo's capture byte by byte cost a millisecond more
// at every boot.
void PackBgrRow(std::span<const Pixel> pixels, UINT8* row) {
    constexpr size_t kGroup = 4;
    const auto word = [](const Pixel& pixel) {
        return UINT32{pixel.Blue} | UINT32{pixel.Green} << 8 | UINT32{pixel.Red} << 16;
    };
    const Pixel* pixel = pixels.data();
    const Pixel* const end = pixel + pixels.size();
    for (; end - pixel >= static_cast<std::ptrdiff_t>(kGroup); pixel += kGroup, row += 3 * kGroup) {
        const UINT32 p0 = word(pixel[0]);
        const UINT32 p1 = word(pixel[1]);
        const UINT32 p2 = word(pixel[2]);
        const UINT32 p3 = word(pixel[3]);
        const UINT32 words[3] = {p0 | p1 << 24, p1 >> 8 | p2 << 16, p2 >> 16 | p3 << 8};
        std::memcpy(row, words, sizeof(words));
    }
    for (; pixel != end; ++pixel) {
        *row++ = pixel->Blue;
        *row++ = pixel->Green;
        *row++ = pixel->Red;
    }
}

}  // namespace

PixelSize GetScreenResolution() {
    if (!gGop) {
        return {};
    }
    return {gGop->Mode->Info->HorizontalResolution, gGop->Mode->Info->VerticalResolution};
}

void SetGopModeNearest(PixelSize wanted) {
    if (!gGop) {
        return;
    }
    UINTN best = UINT64_MAX;
    const std::optional<UINT32> mode = FindLastGopMode(*gGop, [&](PixelSize size) {
        const UINTN distance = Distance(size.Width, wanted.Width) + Distance(size.Height, wanted.Height);
        best = std::min(best, distance);
        return distance == best;
    });
    gGop->SetMode(gGop, mode.value_or(0));
}

EFI_STATUS DrawImage(ByteSpan file, const ImageOptions& options, DrawnImage* drawn) {
    DrawnImage unused;
    DrawnImage& result = drawn ? *drawn : unused;
    result = {};
    FindGraphicsOutput();
    if (!gGop) {
        return EFI_UNSUPPORTED;
    }
    // The logo is fitted into its box at every boot: where its file holds plain colours, it is scaled straight from the
    // file's rows, and the decoded copy that would cost as much to make and give back as the scaling is never made.
    const std::optional<TrueColorBmp> rows = options.FitLogoBox ? TrueColorBmp::View(file) : std::nullopt;
    BltImage image;
    if (!rows) {
        if (const EFI_STATUS status = ConvertImageToBlt(file, image); EFI_ERROR(status)) {
            return status;
        }
    }
    const PixelSize decoded = rows ? rows->Size() : image.Size();
    result.DecodedSize = decoded;

    if (options.AllowModeChange && !options.FitLogoBox && !FitsInto(decoded, GetScreenResolution())) {
        SetGopModeNearest(decoded);
    }
    const PixelSize screen = gPostResolution = GetScreenResolution();

    INTN y = options.Y;
    const PixelSize fitted = options.FitLogoBox ? FitIntoLogoBox(decoded, screen) : PixelSize{};
    BltImage scaled;
    const bool borrowed = options.FitLogoBox && scaled.Borrow(options.ScaleRoom, fitted);
    if (options.FitLogoBox && (borrowed || scaled.Allocate(fitted))) {
        if (rows) {
            ScaleBilinear(*rows, scaled);
        } else {
            ScaleBitmapBilinear(image, scaled);
        }
        image = std::move(scaled);
        if (options.Where == Placement::kTopCenter) {
            y = CenterOnLogoLine(image.Size().Height, screen);
        }
    } else if (rows) {
        // Without room for the scaled picture, it is drawn at its own size.
        if (const EFI_STATUS status = ConvertBmpToBlt(file, image); EFI_ERROR(status)) {
            return status;
        }
    }
    if (FitsInto(image.Size(), screen)) {
        result.Area = PlaceImage(image.Pixels(), image.Size(), options.Where, options.X, y);
    }
    if (borrowed) {
        std::ranges::fill(image.Pixels(), Pixel{});
    }
    return EFI_SUCCESS;
}

PixelRect PlaceImage(std::span<const Pixel> pixels, PixelSize size, Placement placement, INTN x, INTN y) {
    const PixelSize screen = GetScreenResolution();
    const Position position = FindPosition(size, screen, placement, std::clamp(x, -kMaxOffset, kMaxOffset),
                                           std::clamp(y, -kMaxOffset, kMaxOffset));
    const Clipped across = Clip(position.X, size.Width, screen.Width);
    const Clipped down = Clip(position.Y, size.Height, screen.Height);
    if (across.Length == 0 || down.Length == 0 || pixels.size() < size.Width * size.Height) {
        return {};
    }
    gGop->Blt(gGop, const_cast<Pixel*>(pixels.data()), EfiBltBufferToVideo, across.Source, down.Source, across.Target,
              down.Target, across.Length, down.Length, size.Width * sizeof(Pixel));
    return {across.Target, down.Target, across.Length, down.Length};
}

PixelSize FitIntoLogoBox(PixelSize image, PixelSize screen) {
    const PixelSize box{LogoBoxLength(screen.Width), LogoBoxLength(screen.Height)};
    const PixelSize fitted = box.Height * image.Width >= box.Width * image.Height
                                 ? PixelSize{box.Width, LogoBoxLength(image.Height * screen.Width) / image.Width}
                                 : PixelSize{LogoBoxLength(image.Width * screen.Height) / image.Height, box.Height};
    return {std::max<UINTN>(fitted.Width, 1), std::max<UINTN>(fitted.Height, 1)};
}

INTN CenterOnLogoLine(UINTN height, PixelSize screen) {
    return static_cast<INTN>(screen.Height * kLogoLinePermille / 1000) - static_cast<INTN>(height / 2);
}

void ScaleBitmapBilinear(const BltImage& source, BltImage& target) {
    ScaleBilinear(DecodedSource(source), target);
}

PixelRect UniteRects(const PixelRect& a, const PixelRect& b) {
    if (a.IsEmpty() || b.IsEmpty()) {
        return a.IsEmpty() ? b : a;
    }
    const UINTN left = std::min(a.X, b.X);
    const UINTN top = std::min(a.Y, b.Y);
    return {left, top, std::max(a.X + a.Width, b.X + b.Width) - left, std::max(a.Y + a.Height, b.Y + b.Height) - top};
}

PageBuffer CaptureLogoAsBmp(const PixelRect& area, PageBuffer blank_buffer) {
    BMP_HEADER header{.PixelOffset = sizeof(BMP_HEADER),
                      .Width = static_cast<UINT32>(area.Width),
                      .Height = static_cast<UINT32>(area.Height),
                      .BitsPerPixel = 24};
    header.ImageSize = static_cast<UINT32>(header.RowSize() * area.Height);
    header.FileSize = header.PixelOffset + header.ImageSize;
    if (!gGop) {
        return {};
    }
    const UINTN buffer_size = std::max(UINTN{header.FileSize}, kMinLogoCaptureSize);
    PageBuffer file = blank_buffer.size() == buffer_size ? std::move(blank_buffer) : PageBuffer::Allocate(buffer_size);
    if (!Store(file.span(), 0, header)) {
        return {};
    }

    // The screen's pixels are read into the room that the file leaves unused, and that room is blanked again after:
    // at every boot a buffer of their own cost as much again to allocate and free as the copying.
    const UINTN pixel_count = area.Width * area.Height;
    const UINTN scratch_offset = AlignUp(UINTN{header.FileSize}, alignof(Pixel));
    BltImage own;
    std::span<Pixel> pixels;
    const bool in_file = file.size() >= scratch_offset && (file.size() - scratch_offset) / sizeof(Pixel) >= pixel_count;
    if (in_file) {
        pixels = {reinterpret_cast<Pixel*>(file.data() + scratch_offset), pixel_count};
    } else if (own.Allocate({area.Width, area.Height})) {
        pixels = own.Pixels();
    } else {
        return {};
    }
    if (EFI_ERROR(
            gGop->Blt(gGop, pixels.data(), EfiBltVideoToBltBuffer, area.X, area.Y, 0, 0, area.Width, area.Height, 0))) {
        return {};
    }
    for (UINTN y = 0; y < area.Height; ++y) {
        // One bounds check a row: the logo is captured at every boot, where one a byte cost milliseconds.
        UINT8* row =
            file.span().subspan(header.PixelOffset + (area.Height - 1 - y) * header.RowSize(), area.Width * 3).data();
        PackBgrRow(pixels.subspan(y * area.Width, area.Width), row);
    }
    if (in_file) {
        std::fill(file.data() + scratch_offset, file.data() + scratch_offset + pixel_count * sizeof(Pixel), UINT8{0});
    }
    return file;
}
