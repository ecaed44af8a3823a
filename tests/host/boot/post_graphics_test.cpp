/*
 * Checks how boot pictures are decoded, scaled, placed and drawn on a fake display, and what the
 * logo screen, its published copy and the overclocking badge look like as a result. Small BMP
 * files are built in memory so that expected pixels can be worked out by hand, and results are
 * read from the decoded image or from machine.display. The first fixture calls the drawing
 * functions directly. The later ones can also run the driver's entry, so a test prepares monitor,
 * modes, badges and files first and calls ShowLogo after that. Globals such as gBgrtTable and
 * gLastLogoSize carry state between the steps.
 */
#include "boot/graphics/post_graphics.h"

#include <gmock/gmock.h>

#include "board/modules/oem_badging.h"
#include "boot/graphics/bmp_header.h"
#include "boot/graphics/monitor_mode.h"
#include "boot/graphics/overclock_badge.h"
#include "boot/graphics/post_pictures.h"
#include "boot/image_ids.h"
#include "boot/post/bgrt.h"
#include "engine/consoles.h"
#include "platform/firmware_files.h"
#include "platform/modules/oc_settings.h"
#include "platform/modules/pcd_tokens.h"
#include "platform/modules/platform_register.h"
#include "platform/setup_bytes.h"
#include "platform/uefi/acpi_table.h"
#include "tests/support/driver_test.h"
#include "tests/support/jpeg_encoder.h"

namespace {

using Area = FakeDisplay::Area;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

constexpr UINT32 kHintColor = 0x989898;

// The rows are appended untouched, so the caller supplies them bottom row first and padded to 4
// bytes. Nothing checks them against width and height, which lets the tests build files that are
// too short. Each palette entry takes 4 bytes and moves the pixel offset along.
Bytes Bmp(UINT32 width, UINT32 height, UINT16 bits, const Bytes& rows, const std::vector<UINT32>& palette = {}) {
    const auto offset = static_cast<UINT32>(sizeof(BMP_HEADER) + palette.size() * 4);
    return ByteWriter()
        .Write(BMP_HEADER{.PixelOffset = offset, .Width = width, .Height = height, .BitsPerPixel = bits})
        .Append(ContentBytes(palette))
        .Append(rows)
        .Take();
}

// Every index is 0 and the palette has one entry, so the whole picture has that colour. A row of
// 30 pixels takes 32 bytes, as rows are padded to 4.
Bytes SolidBmp(UINT32 width, UINT32 height, UINT32 color) {
    return Bmp(width, height, 8, Bytes(AlignUp(width, 4) * height), {color});
}

// Gives pixels as 0x00RRGGBB words, since blue is the lowest byte. A refused file gives an empty
// vector, so it fails a comparison with expected pixels instead of needing a check of its own.
std::vector<UINT32> Decode(const Bytes& file) {
    BltImage image;
    return EFI_ERROR(ConvertImageToBlt(file, image)) ? std::vector<UINT32>()
                                                     : LoadArray<UINT32>(ContentBytes(image.Pixels()));
}

class PostGraphicsTest : public FirmwareTest {
protected:
    PostGraphicsTest() { FindGraphicsOutput(); }

    // Returns the part of the screen that was really painted, after clipping. A picture that lies
    // wholly outside still has to succeed, and then the area is empty.
    static PixelRect Draw(const Bytes& file, const ImageOptions& options) {
        DrawnImage drawn;
        EXPECT_EQ(DrawImage(file, options, &drawn), EFI_SUCCESS);
        return drawn.Area;
    }
};

TEST_F(PostGraphicsTest, DecodesEveryBmpDepthBottomUp) {
    // The highest bit is the leftmost pixel: 0x81 and 0x7F begin with the bits 1000000101, and a 1
    // selects the second colour, 9. The other six bits are padding.
    EXPECT_THAT(Decode(Bmp(10, 1, 1, {0x81, 0x7F, 0, 0}, {5, 9})), ElementsAre(9, 5, 5, 5, 5, 5, 5, 9, 5, 9));
    // The high nibble comes first, so 0x21 0x0F reads as 2, 1, 0. The F after them is padding and
    // must not be looked up, as the palette has only three entries.
    EXPECT_THAT(Decode(Bmp(3, 1, 4, {0x21, 0x0F, 0, 0}, {5, 6, 7})), ElementsAre(7, 6, 5));
    // The first stored row is the bottom one, so index 1 from the second row comes out on top. The
    // 0xFF in the fourth byte of its palette entry is dropped.
    EXPECT_THAT(Decode(Bmp(1, 2, 8, {0, 0, 0, 0, 1, 0, 0, 0}, {5, 0xFF000006})), ElementsAre(6, 5));
    EXPECT_THAT(Decode(Bmp(1, 2, 24, {1, 2, 3, 0, 4, 5, 6, 0})), ElementsAre(0x060504, 0x030201));
    // The fourth byte of a 32-bit pixel, 9 here, must not reach the result.
    EXPECT_THAT(Decode(Bmp(2, 1, 32, {1, 2, 3, 9, 4, 5, 6, 9})), ElementsAre(0x030201, 0x060504));
    EXPECT_EQ(Decode(EncodeJpeg({.width = 3, .height = 1})), std::vector<UINT32>(3, 0x808080));
}

TEST_F(PostGraphicsTest, RefusesDamagedPictures) {
    Bytes compressed = SolidBmp(1, 1, 0);
    compressed[offsetof(BMP_HEADER, Compression)] = 1;
    BltImage image;
    // Besides unsupported formats this covers sizes and indices that would lead outside the file.
    // The 2 by 2 picture needs two rows of 8 bytes and has 15 bytes. A height of 0xFFFFFFFF makes
    // the row bytes overflow 32 bits, and index 200 lies beyond a palette of one colour.
    for (const Bytes& file :
         {compressed, Bmp(1, 1, 16, Bytes(4)), Bmp(0, 1, 24, Bytes(4)), Bmp(2, 2, 24, Bytes(15)),
          Bmp(1, 0xFFFFFFFF, 24, Bytes(4)), Bmp(1, 1, 8, {200, 0, 0, 0}, {0}), Bytes{'B', 'M'}, Bytes{'G', 'I', 'F'}}) {
        EXPECT_EQ(ConvertImageToBlt(file, image), EFI_UNSUPPORTED);
    }
    // With a good file and no memory left, the status has to differ from the one for a bad file.
    machine.memory.FailAfter(0);
    EXPECT_EQ(ConvertImageToBlt(SolidBmp(1, 1, 0), image), EFI_OUT_OF_RESOURCES);
}

TEST_F(PostGraphicsTest, Placements) {
    // Indexed by placement code, on a screen of 1024 by 768. Offsets count inwards from the edge
    // that a placement touches, so the right column is 1024 - 100 - 10 = 914 and the bottom row
    // 768 - 50 - 20 = 698. Along a centred axis the offset is ignored: (1024 - 100) / 2 = 462.
    // Code 8 puts the picture's middle on row 293, above the screen's middle at 384. Codes 9 and
    // 10 give the same place as code 0.
    const std::pair<UINTN, UINTN> corners[] = {{10, 20},  {462, 20}, {914, 20},  {914, 359}, {914, 698}, {462, 698},
                                               {10, 698}, {10, 359}, {462, 268}, {10, 20},   {10, 20}};
    for (UINT32 code = 0; code < std::size(corners); ++code) {
        EXPECT_EQ(Draw(SolidBmp(100, 50, 1), {static_cast<Placement>(code), 10, 20}),
                  (PixelRect{corners[code].first, corners[code].second, 100, 50}))
            << code;
    }
    // Unlike the small picture above, this one is centred exactly, with its middle on row 184 +
    // 200 = 384.
    EXPECT_EQ(Draw(SolidBmp(500, 400, 1), {Placement::kCenter}), (PixelRect{262, 184, 500, 400}));
}

TEST_F(PostGraphicsTest, ClipsAtTheEdges) {
    // Two of three columns fall off the left edge, so the remaining pixel must be the third one,
    // colour 3, and not the first.
    EXPECT_EQ(Draw(Bmp(3, 1, 8, {0, 1, 2, 0}, {1, 2, 3}), {.X = -2}), (PixelRect{0, 0, 1, 1}));
    EXPECT_EQ(machine.display.Pixel(0, 0), 3U);
    // Of 30 by 30 pixels, 1024 - 1000 = 24 columns and 768 - 760 = 8 rows remain.
    EXPECT_EQ(Draw(SolidBmp(30, 30, 1), {.X = 1000, .Y = 760}), (PixelRect{1000, 760, 24, 8}));

    machine.display.blits.clear();
    // The left edge is 1024 - 30 - x. An offset of -30 puts it at column 1024, just past the right
    // edge, and 1024 puts it at -30, so that the picture ends just before column 0. The two
    // extreme offsets must not wrap around to a place on the screen.
    for (const INTN x : {INTN{-30}, INTN{1024}, INT64_MAX, INT64_MIN}) {
        EXPECT_TRUE(Draw(SolidBmp(30, 30, 1), {Placement::kTopRight, x}).IsEmpty());
    }
    // A picture one column wider than the screen is not clipped to it but left out, and no blit
    // may be issued at all.
    EXPECT_TRUE(Draw(SolidBmp(1025, 1, 1), {}).IsEmpty());
    EXPECT_THAT(machine.display.blits, IsEmpty());
}

TEST_F(PostGraphicsTest, ALargePictureMayPickTheLastOfTheNearestModes) {
    // 800 by 600 is too small for the picture. 1100 by 700 has 100 columns to spare and 1000 by
    // 800 has 100 rows, so the two are equally near and the later one wins. 1920 by 1080 is
    // farther off.
    machine.display.SetModes({{800, 600}, {1100, 700}, {1000, 800}, {1920, 1080}}, 0);
    EXPECT_EQ(Draw(SolidBmp(1000, 700, 1), {.AllowModeChange = true}).Width, 1000U);
    EXPECT_EQ(gPostResolution, (PixelSize{1000, 800}));
}

TEST_F(PostGraphicsTest, ScalingBlendsAndNeverReachesZero) {
    BltImage source;
    BltImage target;
    // Going from 2 to 4 columns steps by half a source pixel. The second target pixel is therefore
    // the mean of both colours, 0x320064. The third falls exactly on the second source pixel, and
    // the fourth has no right neighbour and repeats it.
    ASSERT_EQ(ConvertBmpToBlt(Bmp(2, 1, 8, {0, 1, 0, 0}, {0x0000C8, 0x640000}), source), EFI_SUCCESS);
    ASSERT_TRUE(target.Allocate({4, 1}));
    ScaleBitmapBilinear(source, target);
    EXPECT_THAT(LoadArray<UINT32>(ContentBytes(target.Pixels())), ElementsAre(0x0000C8, 0x320064, 0x640000, 0x640000));

    // A width of 3000 shrinks to 409, which would leave a height of 1 * 409 / 3000 = 0. It is kept
    // at 1, so that a very flat picture still shows.
    EXPECT_EQ(Draw(SolidBmp(3000, 1, 1), {.FitLogoBox = true}), (PixelRect{0, 0, 409, 1}));
}

TEST_F(PostGraphicsTest, ScalingBothWaysGivesTheSamePixelsAsEver) {
    BltImage source;
    ASSERT_TRUE(source.Allocate({3, 3}));
    // Blue rises and green falls evenly, while red wraps in its byte: 37 * 7 = 259 becomes 3. That
    // puts a steep drop into the last row, where the blend has to go down as well as up.
    for (UINT32 i = 0; i < 9; ++i) {
        source.Pixels()[i] = {static_cast<UINT8>(10 * i + 5), static_cast<UINT8>(255 - 20 * i),
                              static_cast<UINT8>(37 * i), 0};
    }
    const auto scaled = [&](PixelSize size) {
        BltImage target;
        EXPECT_TRUE(target.Allocate(size));
        ScaleBitmapBilinear(source, target);
        return LoadArray<UINT32>(ContentBytes(target.Pixels()));
    };
    // The step is 1.5 source pixels. The second value blends columns 1 and 2 of the top row: the
    // reds 37 and 74 average 55.5, which is cut to 0x37 and not rounded up.
    EXPECT_THAT(scaled({2, 2}), ElementsAre(0x00FF05, 0x37E114, 0xA6A532, 0x5E8741));
    // Each row ends in two equal pixels, because with a step of 109 / 256 the targets 5 and 6 both
    // lie on or past the last source column.
    EXPECT_EQ(
        scaled({7, 5}),
        (std::vector<UINT32>{0x00FF05, 0x0FF609, 0x1FED0D, 0x2FE511, 0x3FDC16, 0x4AD719, 0x4AD719, 0x42DB16, 0x52D21B,
                             0x61CA1F, 0x71C123, 0x81B927, 0x8CB32A, 0x8CB32A, 0x84B728, 0x7FAE2D, 0x79A631, 0x819D35,
                             0x919539, 0x9C8F3C, 0x9C8F3C, 0xC7933A, 0x808A3F, 0x398243, 0x2B7947, 0x3B714B, 0x466B4E,
                             0x466B4E, 0xDE8741, 0x807E45, 0x237549, 0x0D6D4D, 0x1D6452, 0x285F55, 0x285F55}));
}

// The blend of the four neighbours, one channel at a time, across and then down.
UINT32 BilinearReference(const BltImage& source, PixelSize to, UINTN x, UINTN y) {
    const PixelSize from = source.Size();
    // Positions have 8 fractional bits, and the step is cut to a whole number before it is
    // multiplied. From 37 to 53 columns the step is 178, so x = 50 gives 8900: column 34, fraction
    // 196. Multiplying first would give the fraction 231 and other pixels.
    const UINTN sx = x * (from.Width * 256 / to.Width);
    const UINTN sy = y * (from.Height * 256 / to.Height);
    const UINTN x0 = sx >> 8;
    const UINTN y0 = sy >> 8;
    // The last column and row are their own neighbours, so the fraction has no effect there and
    // nothing is read past the image.
    const UINTN x1 = x0 >= from.Width - 1 ? x0 : x0 + 1;
    const UINTN y1 = y0 >= from.Height - 1 ? y0 : y0 + 1;
    const INT32 fx = static_cast<INT32>(sx & 0xFF);
    const INT32 fy = static_cast<INT32>(sy & 0xFF);
    const auto at = [&](UINTN px, UINTN py) { return source.Pixels()[py * from.Width + px]; };
    const auto channel = [&](UINT8 EFI_GRAPHICS_OUTPUT_BLT_PIXEL::* part) {
        // Signed arithmetic is needed, as the neighbour may be darker. The sums carry 8 extra bits
        // across and 8 more down, at most 255 * 65536, which fits into an INT32. The final shift
        // cuts: halfway between 0 and 255 gives 127.
        const INT32 top = at(x0, y0).*part * 256 + fx * (at(x1, y0).*part - at(x0, y0).*part);
        const INT32 bottom = at(x0, y1).*part * 256 + fx * (at(x1, y1).*part - at(x0, y1).*part);
        return static_cast<UINT32>((top * 256 + (bottom - top) * fy) >> 16);
    };
    return channel(&EFI_GRAPHICS_OUTPUT_BLT_PIXEL::Blue) | channel(&EFI_GRAPHICS_OUTPUT_BLT_PIXEL::Green) << 8 |
           channel(&EFI_GRAPHICS_OUTPUT_BLT_PIXEL::Red) << 16;
}

TEST_F(PostGraphicsTest, ScalingMatchesTheFourNeighboursBlendAtEveryPixel) {
    BltImage source;
    ASSERT_TRUE(source.Allocate({37, 23}));
    // A fixed seed with wrapping unsigned arithmetic gives the same picture on every run, so a
    // failing pixel can be found again.
    UINT32 noise = 12345;
    for (EFI_GRAPHICS_OUTPUT_BLT_PIXEL& pixel : source.Pixels()) {
        noise = noise * 1103515245 + 12345;
        // Extremes next to each other are where a blend of packed channels would carry or borrow.
        const UINT8 pick = static_cast<UINT8>(noise >> 16);
        pixel = {static_cast<UINT8>(pick & 1 ? 255 : pick), static_cast<UINT8>(pick & 2 ? 0 : pick >> 1),
                 static_cast<UINT8>(pick & 4 ? 255 : 0), 0};
    }
    // The sizes cover enlarging, shrinking, an unchanged size, where the fraction is 0 throughout,
    // and a single column that shrinks across while it grows down.
    for (const PixelSize to : {PixelSize{53, 41}, PixelSize{11, 7}, PixelSize{37, 23}, PixelSize{1, 60}}) {
        BltImage target;
        ASSERT_TRUE(target.Allocate(to));
        ScaleBitmapBilinear(source, target);
        const std::vector<UINT32> pixels = LoadArray<UINT32>(ContentBytes(target.Pixels()));
        for (UINTN y = 0; y < to.Height; ++y) {
            for (UINTN x = 0; x < to.Width; ++x) {
                ASSERT_EQ(pixels[y * to.Width + x], BilinearReference(source, to, x, y))
                    << x << "," << y << " of " << to.Width << "x" << to.Height;
            }
        }
    }
}

TEST_F(PostGraphicsTest, AFittedPictureOfPlainColoursShowsAsItsDecodedAndScaledSelf) {
    for (const UINT16 bits : {24, 32}) {
        const PixelSize size{7, 5};
        // Seven pixels take 21 bytes at 24 bits, padded to 24, and 28 bytes at 32 bits, which need
        // no padding.
        const UINTN row_size = AlignUp(size.Width * bits / 8, 4);
        Bytes rows(row_size * size.Height);
        // Padding bytes and the fourth byte of 32-bit pixels are filled by the same pattern, so a
        // reader that takes them for colour shows up as a wrong pixel.
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i] = static_cast<UINT8>(i * 73 + bits);
        }
        const Bytes file = Bmp(static_cast<UINT32>(size.Width), static_cast<UINT32>(size.Height), bits, rows);
        BltImage decoded;
        ASSERT_EQ(ConvertBmpToBlt(file, decoded), EFI_SUCCESS);
        BltImage expected;
        // The expected picture takes the long way: decode the whole file, then scale it to the
        // size that FitIntoLogoBox gives. Whatever way DrawImage takes for the fitted file has to
        // end in the same pixels.
        ASSERT_TRUE(expected.Allocate(FitIntoLogoBox(size, GetScreenResolution())));
        ScaleBitmapBilinear(decoded, expected);

        const PixelRect area = Draw(file, {.X = 3, .Y = 4, .FitLogoBox = true});
        ASSERT_EQ(area, (PixelRect{3, 4, expected.Size().Width, expected.Size().Height})) << bits;
        for (UINTN y = 0; y < area.Height; ++y) {
            for (UINTN x = 0; x < area.Width; ++x) {
                const EFI_GRAPHICS_OUTPUT_BLT_PIXEL& pixel = expected.Pixels()[y * area.Width + x];
                ASSERT_EQ(machine.display.Pixel(area.X + x, area.Y + y),
                          UINT32{pixel.Blue} | UINT32{pixel.Green} << 8 | UINT32{pixel.Red} << 16)
                    << bits << " bits, " << x << "," << y;
            }
        }
    }
    // What the file cannot hold is refused as before.
    const Bytes cut = Bmp(7, 5, 24, Bytes(10));
    // Five rows of 24 bytes are needed and the file has 10. The scaled drawing has to make this
    // check as well, not only the plain decoder.
    DrawnImage drawn;
    EXPECT_EQ(DrawImage(cut, {.FitLogoBox = true}, &drawn), EFI_UNSUPPORTED);
}

TEST_F(PostGraphicsTest, ACaptureReadsBackAsTheSamePicture) {
    // The two rows mirror each other, so swapped rows or columns would be noticed. The first three
    // colours each use one channel only, which would show channels in the wrong order.
    const Bytes picture = Bmp(5, 2, 4, {0x01, 0x23, 0x40, 0, 0x43, 0x21, 0, 0}, {0x10, 0x2000, 0x300000, 0x414243, 5});
    const PageBuffer capture = CaptureLogoAsBmp(Draw(picture, {.X = 7, .Y = 9}));
    EXPECT_EQ(capture.size(), 0x400000U);
    // Only the address is passed, as a reader of the published image has it, so the length has to
    // come from the file itself.
    const ByteSpan file = GetBmpFileBytes(capture.data());
    // The capture has 24 bits per pixel whatever the source had: 5 * 3 = 15 bytes, padded to 16,
    // for each of two rows after a header of 54 bytes.
    EXPECT_EQ(file.size(), 54U + 2 * 16);
    EXPECT_EQ(Decode(ToBytes(file)), Decode(picture));
    // The screen is read through the room after the file, which has to be blank again.
    EXPECT_TRUE(std::ranges::all_of(capture.span().subspan(file.size()), [](UINT8 byte) { return byte == 0; }));
}

// The logo screen as the driver's entry draws it.
class PostPicturesTest : public DriverTest {
protected:
    // Both functions only report success and keep nothing, which is enough for a driver that
    // installs a table. Tests look at gBgrtTable instead.
    PostPicturesTest() {
        acpi_.InstallAcpiTable = [](auto*, auto, UINTN, UINTN*) EFIAPI { return EFI_SUCCESS; };
        acpi_.UninstallAcpiTable = [](auto*, UINTN) EFIAPI { return EFI_SUCCESS; };
        InstallProtocol(&acpi_);
    }

    // The setting has to be written before the driver is loaded, since the logo is drawn during
    // its entry. In these tests 1 gives the logo in its own size and 2 the scaled and published
    // one. The ASSERT leaves only this helper; the calling test goes on.
    void ShowLogo(UINT8 quiet_boot) {
        SetEngineVariable(quiet_boot);
        ASSERT_EQ(LoadDriver(), EFI_SUCCESS);
    }

    // Fills in just the EDID fields for a preferred detailed timing. Each size is split into its
    // low 8 bits and, in the high nibble of another byte, the upper 4 bits: 1920 is 0x780, stored
    // as 0x80 and 0x70. Sizes up to 4095 can be expressed.
    void AttachMonitor(UINT16 width, UINT16 height) {
        edid_[24] = 0x02;
        edid_[56] = static_cast<UINT8>(width);
        edid_[58] = static_cast<UINT8>(width >> 8 << 4);
        edid_[59] = static_cast<UINT8>(height);
        edid_[61] = static_cast<UINT8>(height >> 8 << 4);
        // The monitor's data goes onto the handle that already carries the display, not onto a new
        // one.
        EFI_HANDLE display = LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid).front();
        InstallProtocol(&monitor_, &display);
    }

    // Stores a picture in the firmware volume and names it in the badge variable, with offsets of
    // 4 and 6. It has to run before ShowLogo. At the bottom right of 1024 by 768, a badge of 30 by
    // 20 lands at 1024 - 30 - 4 = 990 and 768 - 20 - 6 = 742.
    void AddBadge(UINT32 width, UINT32 height, Placement placement) {
        const EFI_GUID file = Guid("0BAD6E00-0000-4000-8000-000000000001");
        machine.volume.SetFile(file, SolidBmp(width, height, 0x123456));
        WriteVariableAs(kOemBadgesVariable, kPersistentBootOnly, OEM_BADGE{file, static_cast<UINT32>(placement), 4, 6});
    }

private:
    EFI_ACPI_TABLE_PROTOCOL acpi_{};
    UINT8 edid_[128]{};
    EFI_EDID_ACTIVE_PROTOCOL monitor_{sizeof(edid_), edid_};
};

TEST_F(PostPicturesTest, TheScaledLogoTakesTheMonitorsModeAndIsPublished) {
    AttachMonitor(1920, 1080);
    ShowLogo(2);
    // The logo of 400 by 300 grows to 432 rows, two fifths of 1080, and to 576 columns in
    // proportion. It is centred across at (1920 - 576) / 2 = 672.
    EXPECT_THAT(machine.display.blits, Contains(Area{672, 196, 576, 432}));
    ASSERT_TRUE(gBgrtTable);
    EXPECT_EQ(UINT32{gBgrtTable->ImageOffsetX}, 672U);
    EXPECT_EQ(UINT32{gBgrtTable->ImageOffsetY}, 196U);
    const std::vector<UINT32> published =
        Decode(ToBytes(GetBmpFileBytes(reinterpret_cast<void*>(gBgrtTable->ImageAddress))));
    // The size is asserted first because the checks below index into the vector.
    ASSERT_EQ(published.size(), 576U * 432);
    // A blank screen and a blank capture would agree with each other, so one pixel is checked to
    // be white.
    EXPECT_EQ(published[135 * 576 + 288], 0xFFFFFFU);
    for (UINTN y = 0; y < 432; ++y) {
        for (UINTN x = 0; x < 576; ++x) {
            ASSERT_EQ(published[y * 576 + x], machine.display.Pixel(672 + x, 196 + y)) << x << "," << y;
        }
    }
    // The logo was scaled in the room after the file, which has to be blank again.
    const ByteSpan file = GetBmpFileBytes(reinterpret_cast<void*>(gBgrtTable->ImageAddress));
    // Looks past the end of the file, up to the size that the capture has at least.
    const ByteSpan room(file.data() + file.size(), kMinLogoCaptureSize - file.size());
    EXPECT_TRUE(std::ranges::all_of(room, [](UINT8 byte) { return byte == 0; }));
}

// The logo file is read into the capture's room: on a small screen the published file is shorter than the logo file,
// whose bytes must not be left behind it.
TEST_F(PostPicturesTest, ALogoFileLongerThanThePublishedOneLeavesNoTrace) {
    machine.display.SetModes({{320, 240}}, 0);
    AttachMonitor(320, 240);
    ShowLogo(2);
    ASSERT_TRUE(gBgrtTable);
    const ByteSpan file = GetBmpFileBytes(reinterpret_cast<void*>(gBgrtTable->ImageAddress));
    // Guards the premise: unless the published file is the shorter one, there could be no leftover
    // bytes and the test would prove nothing.
    ASSERT_LT(file.size(), ReadFirmwareFileSection(image::kPostLogo).size());
    const std::vector<UINT32> published = Decode(ToBytes(file));
    // The scaled size is not assumed here but taken from the published header. It is checked for 0
    // before it serves as a divisor.
    const UINTN width = Load<BMP_HEADER>(file)->Width;
    ASSERT_NE(width, 0U);
    ASSERT_EQ(published.size() % width, 0U);
    for (UINTN y = 0; y < published.size() / width; ++y) {
        for (UINTN x = 0; x < width; ++x) {
            ASSERT_EQ(published[y * width + x],
                      machine.display.Pixel(gBgrtTable->ImageOffsetX + x, gBgrtTable->ImageOffsetY + y))
                << x << "," << y;
        }
    }
    const ByteSpan room(file.data() + file.size(), kMinLogoCaptureSize - file.size());
    EXPECT_TRUE(std::ranges::all_of(room, [](UINT8 byte) { return byte == 0; }));
}

// A logo file that does not fit the capture's room is read into a buffer of its own.
TEST_F(PostPicturesTest, ALogoLargerThanTheCaptureIsScaledFromItsOwnCopy) {
    // At one byte per pixel this makes 4,320,000 bytes of rows. The assertion below confirms that
    // they exceed the room.
    const Bytes logo = SolidBmp(2400, 1800, 0x123456);
    ASSERT_GT(logo.size(), kMinLogoCaptureSize);
    machine.volume.SetFile(image::kPostLogo, logo);
    AttachMonitor(1024, 768);
    ShowLogo(2);
    ASSERT_TRUE(gBgrtTable);
    const ByteSpan file = GetBmpFileBytes(reinterpret_cast<void*>(gBgrtTable->ImageAddress));
    const std::vector<UINT32> published = Decode(ToBytes(file));
    // Both sides are two fifths of 1024 by 768, cut to whole pixels.
    ASSERT_EQ(published.size(), 409U * 307);
    // Blending equal neighbours leaves a colour unchanged, so any other value would mean that
    // source bytes were lost or overwritten while scaling.
    EXPECT_TRUE(std::ranges::all_of(published, [](UINT32 pixel) { return pixel == 0x123456; }));
    const ByteSpan room(file.data() + file.size(), kMinLogoCaptureSize - file.size());
    EXPECT_TRUE(std::ranges::all_of(room, [](UINT8 byte) { return byte == 0; }));
}

TEST_F(PostPicturesTest, ThePlainLogoHasBadgesAndTheKeyLineButNoBgrt) {
    AddBadge(30, 20, Placement::kBottomRight);
    ShowLogo(1);
    // The logo keeps its own size here. Its middle lies on row 143 + 150 = 293, the same row as
    // for a small centred picture.
    EXPECT_THAT(machine.display.blits, Contains(Area{312, 143, 400, 300}));
    EXPECT_EQ(machine.display.CountPixels(0x123456, {990, 742, 30, 20}), 30U * 20);
    // The key line is text, so the test asks for a good number of its pixels in the expected strip
    // and not for an exact count.
    EXPECT_GT(machine.display.CountPixels(kHintColor, {316, 689, 392, 19}), 1000U);
    EXPECT_FALSE(gBgrtTable);
}

TEST_F(PostPicturesTest, WithoutALogoTheBadgesAreDrawnAsTheyComeAndNotPublished) {
    machine.volume.files.erase(image::kPostLogo);
    AddBadge(30, 20, Placement::kBottomRight);
    ShowLogo(2);
    EXPECT_EQ(machine.display.CountPixels(0x123456, {990, 742, 30, 20}), 30U * 20);
    // Counting over the whole screen as well shows that the badge is neither scaled nor drawn a
    // second time elsewhere.
    EXPECT_EQ(machine.display.CountPixels(0x123456), 30U * 20);
    EXPECT_FALSE(gBgrtTable);
    EXPECT_GT(machine.display.CountPixels(kHintColor), 0U);
}

TEST_F(PostPicturesTest, NothingDrawnIsNothingPublished) {
    machine.volume.files.erase(image::kPostLogo);
    ShowLogo(2);
    EXPECT_FALSE(gBgrtTable);
    EXPECT_GT(machine.display.CountPixels(kHintColor), 0U);
}

TEST_F(PostPicturesTest, ADamagedLogoSuppressesTheKeyLine) {
    // These bytes begin like a JPEG and then end. Unlike a missing logo, which leaves the key line
    // in place, a file that is there but cannot be decoded leaves the whole screen black.
    machine.volume.SetFile(image::kPostLogo, Bytes{0xFF, 0xD8, 0xFF});
    ShowLogo(2);
    EXPECT_EQ(machine.display.CountPixels(0), 1024U * 768);
}

TEST_F(PostPicturesTest, ALargeScreenGetsAPictureForTheKeyLine) {
    machine.display.SetModes({{3840, 2160}}, 0);
    ShowLogo(1);
    // The picture is centred, (3840 - 1600) / 2 = 1120, and ends at the bottom edge, 1920 + 240 =
    // 2160.
    EXPECT_THAT(machine.display.blits, Contains(Area{1120, 1920, 1600, 240}));
    // This strip begins 79 rows above the bottom, just where the text stood on the smaller screen,
    // at 768 - 79 = 689.
    EXPECT_EQ(machine.display.CountPixels(kHintColor, {0, 2081, 3840, 19}), 0U);
}

TEST_F(PostPicturesTest, TheMonitorsModeIsExactElseOfItsShapeElse1024) {
    AttachMonitor(2560, 1440);
    ShowLogo(2);
    std::vector<FakeDisplay::Resolution> modes = {{800, 600}, {1024, 768}, {1920, 1080}, {2560, 1440}};
    // Each round drops the mode that was right before, so the last one left is always the expected
    // answer. First 2560 by 1440 matches exactly, then 1920 by 1080 has the same 16 to 9 shape,
    // and finally nothing fits and 1024 by 768 is taken.
    for (; modes.size() > 1; modes.pop_back()) {
        machine.display.SetModes(modes, 0);
        SetGopModeFromEdid();
        EXPECT_EQ(machine.display.width(), modes.back().width);
    }
}

TEST_F(PostPicturesTest, AModeThatIsRightIsKeptAndTheScreenStillCleared) {
    AttachMonitor(1024, 768);
    ShowLogo(2);
    // Something has to be on the screen before the call, or the check for a black screen after it
    // would pass without any clearing.
    ASSERT_LT(machine.display.CountPixels(0), 1024U * 768);
    const size_t sets = machine.display.mode_sets;
    SetGopModeFromEdid();
    EXPECT_EQ(machine.display.mode_sets, sets);
    EXPECT_EQ(machine.display.CountPixels(0), 1024U * 768);

    // Now the display starts in 800 by 600, so keeping the current mode would be wrong and the
    // monitor's mode has to be set.
    machine.display.SetModes({{800, 600}, {1024, 768}}, 0);
    SetGopModeFromEdid();
    EXPECT_EQ(machine.display.mode_sets, sets + 2);
    EXPECT_EQ(machine.display.width(), 1024U);
}

TEST_F(PostPicturesTest, APreferredTimingOfNoSizeHasEveryModesShape) {
    // Comparing shapes by multiplying crosswise gives 0 on both sides for a timing of 0 by 0, so
    // every mode matches. The last of them is chosen, even though 1024 by 768 is on offer.
    AttachMonitor(0, 0);
    ShowLogo(2);
    machine.display.SetModes({{800, 600}, {1024, 768}, {1280, 1024}}, 0);
    SetGopModeFromEdid();
    EXPECT_EQ(machine.display.width(), 1280U);
}

class OverclockBadgeTest : public PostPicturesTest {
protected:
    // A processor whose stock clock is 2000 MHz, on a nominal base clock.
    void SetUp() override {
        // A lambda without captures is needed for the function pointer, so the register values are
        // reached through self, which is the base of a Registers object. A register that no test
        // has set reads as 0.
        registers_.ReadRegister = [](PLATFORM_REGISTER_PROTOCOL* self, UINT16 index, UINT8* value) EFIAPI {
            *value = static_cast<Registers*>(self)->values[index];
            return EFI_SUCCESS;
        };
        // Multiplier 100 and divisor 10 give 200 * 100 / 10 = 2000 MHz.
        registers_.values = {{kPlatformRegisterCpuType, 2},
                             {kPlatformRegisterStockMultiplier, 100},
                             {kPlatformRegisterStockDivisor, 10}};
        InstallProtocol<PLATFORM_REGISTER_PROTOCOL>(&registers_);
        machine.hardware.pcds[kPcdBaseClock] = 1000000;
        AllowBadge(true);
        // These tests call the drawing functions without loading the driver first, so the display
        // has to be found and a logo size set by hand.
        FindGraphicsOutput();
        gLastLogoSize = {300, 200};
    }

    static void AllowBadge(bool allowed) {
        // The whole variable is written anew, with every other setting 0.
        Bytes settings(kOcSettingsSize);
        settings[kOcOptimal] = allowed;
        WriteVariable(kOcSettingsVariable, kPersistentBootOnly, settings);
    }

    std::vector<Area> DrawAt(UINT8 percent) {
        constexpr UINT32 kPState0Msr = 0xC0010064;
        // The stock multiplier is 100 at the same divisor, so each step of the multiplier is one
        // percent: 107 gives 2140 MHz, which is 7 percent over 2000. The percentage has to stay at
        // 155 or below, since a multiplier over 255 would run into the divisor's bits.
        machine.hardware.msrs[kPState0Msr] = 10 << 8 | (100U + percent);
        machine.display.blits.clear();
        // The four pieces are drawn by separate calls, and the blits come back in this order,
        // which the tests compare.
        for (const auto draw : {DrawOcBadge, DrawOcPercentTens, DrawOcPercentUnits, DrawOcPercentSign}) {
            draw();
        }
        return machine.display.blits;
    }

    struct Registers : PLATFORM_REGISTER_PROTOCOL {
        std::map<UINT16, UINT8> values;
    } registers_{};
};

TEST_F(OverclockBadgeTest, ShowsThePercentageUnderTheLogo) {
    machine.volume.SetFile(image::kOcDigit0, SolidBmp(25, 36, 0x100));
    machine.volume.SetFile(image::kOcDigit7, SolidBmp(25, 36, 0x107));
    // The pieces adjoin and are centred together: 206 + 25 + 25 + 29 = 285 columns, so they start
    // at (1024 - 285) / 2 = 369. A single digit gets a leading 0.
    EXPECT_THAT(DrawAt(7), ElementsAre(Area{369, 384, 206, 36}, Area{575, 384, 25, 36}, Area{600, 384, 25, 36},
                                       Area{625, 384, 29, 36}));
    EXPECT_EQ(machine.display.Pixel(575, 384), 0x100U);
    EXPECT_EQ(machine.display.Pixel(600, 384), 0x107U);
    // For 123 the tens would be 12, which is no digit. That piece is left out, and the units and
    // the sign keep their columns.
    EXPECT_THAT(DrawAt(123), ElementsAre(Area{369, 384, 206, 36}, Area{600, 384, 25, 36}, Area{625, 384, 29, 36}));
}

TEST_F(OverclockBadgeTest, StaysAway) {
    EXPECT_THAT(DrawAt(0), IsEmpty());
    AllowBadge(false);
    EXPECT_THAT(DrawAt(7), IsEmpty());
    AllowBadge(true);
    registers_.values[kPlatformRegisterBadgeVeto] = 1;
    EXPECT_THAT(DrawAt(7), IsEmpty());
    registers_.values[kPlatformRegisterBadgeVeto] = 0;
    // With the veto lifted the badge is back, so the veto alone had kept it away, not something
    // left over from the steps before.
    EXPECT_THAT(DrawAt(7), Not(IsEmpty()));
}

TEST_F(OverclockBadgeTest, WithoutALogoOnlyTheCentredBadgeIsDrawn) {
    gLastLogoSize = {};
    // With no logo size the badge is on row 284, while the logo of 200 rows in SetUp puts it on
    // row 384, half a logo lower.
    EXPECT_THAT(DrawAt(7), Contains(Area{369, 284, 206, 36}));
    machine.volume.files.erase(image::kPostLogo);
    // The same empty size gives another result once the driver has run without finding a logo
    // file: then no piece is drawn.
    ShowLogo(2);
    gLastLogoSize = {};
    EXPECT_THAT(DrawAt(7), IsEmpty());
}

}  // namespace
