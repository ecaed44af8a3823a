// The image cache, its decoders and the file layer under them.

#include <SkBitmap.h>
#include <gmock/gmock.h>
#include <png.h>
#include <zlib.h>

#include "platform/print.h"
#include "platform/uefi/disk.h"
#include "tests/support/scene.h"
#include "tests/support/uefi/binding.h"
#include "ui/files/vfs_file.h"
#include "ui/image_cache.h"
#include "ui/image_decoder.h"
#include "ui/image_ids.h"
#include "ui/render/pool_bitmap.h"

namespace {

using testing::ElementsAre;

constexpr EFI_GUID kFile = Guid("0F1E2D3C-4B5A-4978-8796-A5B4C3D2E1F0");

Bytes MakePng(UINT32 width, UINT32 height, UINT32 argb, UINT32 format = PNG_FORMAT_BGRA) {
    png_image image{.version = PNG_IMAGE_VERSION, .width = width, .height = height, .format = format};
    // One UINT32 per pixel is enough for every format used here. With BGR libpng steps through it
    // three bytes at a time, so only a 1 x 1 picture is sure to show the colour given.
    const std::vector<UINT32> pixels(size_t{width} * height, argb);
    Bytes file(PNG_IMAGE_PNG_SIZE_MAX(image));
    // `size` goes in as the room there is and comes back as the bytes written, to which the file
    // is then cut.
    png_alloc_size_t size = file.size();
    png_image_write_to_memory(&image, file.data(), &size, false, pixels.data(), 0, nullptr);
    file.resize(size);
    return file;
}

// One red pixel.
Bytes MakeBmp() {
    ByteWriter file;
    // 54 bytes of headers and one row of 4 make 58. The row is 0xFF0000 in little-endian order:
    // blue 0, green 0, red 255 and a byte of padding.
    file.U8('B').U8('M').U32(58).U32(0).U32(54);
    file.U32(40).U32(1).U32(1).U16(1).U16(24).Fill(24);
    return file.U32(0xFF0000).Take();
}

template <typename T>
Bytes Patched(Bytes file, size_t offset, T value) {
    // The file came in by value, so the caller's copy is unchanged and calls can be nested.
    Store(file, offset, value);
    return file;
}

Bytes PngClaimingToBe(UINT32 side) {
    // The header chunk's type starts at 12, after the 8-byte signature and the 4-byte length.
    // Width is at 16 and height at 20, both big-endian, hence the byte swaps. The checksum at 29
    // covers the type and 13 bytes of data, 17 in all. It is made anew, so that the size claimed,
    // and not a wrong checksum, is what the decoder has to judge.
    constexpr size_t kHeaderChunk = 12;
    Bytes file = Patched(Patched(MakePng(1, 1, 0), 16, __builtin_bswap32(side)), 20, __builtin_bswap32(side));
    return Patched(file, 29, __builtin_bswap32(crc32(0, &file[kHeaderChunk], 17)));
}

class ImageTest : public SceneTest {
protected:
    std::vector<FakeFileSystem*> AddVolumes(size_t count) {
        std::vector<FakeFileSystem*> volumes(count);
        // The order of adding gives the volumes their numbers: volumes[11] is fs11.
        std::generate(volumes.begin(), volumes.end(), [&] { return &machine.AddUsbDrive(); });
        return volumes;
    }

    static Bytes ReadAll(std::string_view path) {
        const std::unique_ptr<VFS_HANDLE> handle = VfsOpenHandle(path, EFI_FILE_MODE_READ);
        Bytes content(handle ? handle->GetSize() : 0);
        // A path that does not open and a read that fails both give empty content, so a test that
        // expects data fails on either.
        return handle && !EFI_ERROR(handle->Read(content)) ? content : Bytes{};
    }
};

TEST_F(ImageTest, DecodesGoodFilesAndRefusesHostileOnes) {
    EXPECT_EQ(DecodeImage(MakePng(3, 2, 0x80FFFFFF))->getColor(2, 1), 0x80FFFFFF);
    EXPECT_EQ(DecodeImage(MakeBmp())->getColor(0, 0), 0xFFFF0000);

    Bytes truncated = MakePng(64, 64, 0xFF123456);
    truncated.resize(truncated.size() / 2);
    // Each file fails in its own way: nothing at all, a bare JPEG start, data that stops halfway,
    // and headers that promise more than follows. A side of 900000 means 3.24 * 10^12 bytes at 4
    // per pixel. 60000 x 60000 pixels still fit in 32 bits as a count, but not as bytes. The BMP
    // offsets are 2 for the file size, 14 for the info header's size, 18 and 22 for the sides and
    // 30 for the compression.
    const Bytes kHostile[] = {
        {},
        {0xFF, 0xD8, 0xFF},
        truncated,
        PngClaimingToBe(4000),
        PngClaimingToBe(900000),
        Patched(MakeBmp(), 14, UINT32{0xFFFFFFF0}),                         // The info header's size.
        Patched(Patched(MakeBmp(), 2, UINT32{0xFFFFFFF0}), 30, UINT32{1}),  // Run-length coded, and said to be huge.
        Patched(Patched(MakeBmp(), 18, UINT32{60000}), 22, UINT32{60000}),
    };
    for (const Bytes& file : kHostile) {
        EXPECT_EQ(DecodeImage(file), nullptr) << &file - kHostile;
    }
}

TEST_F(ImageTest, APictureIsMarkedOpaqueWhenItsFormatOrEveryPixelIs) {
    struct Case {
        Bytes File;
        UINT32 Color;
        bool Opaque;
    };
    // The second file has an alpha channel that is 255 throughout and must count as opaque too;
    // the third is half transparent and must not.
    const Case kCases[] = {
        // A file without alpha: the pixel's first three bytes are its blue, green and red.
        {MakePng(1, 1, 0x00563412, PNG_FORMAT_BGR), 0xFF563412, true},
        {MakePng(2, 2, 0xFF563412), 0xFF563412, true},
        {MakePng(2, 2, 0x80FFFFFF), 0x80FFFFFF, false},
    };
    for (const Case& test : kCases) {
        const std::unique_ptr<SkBitmap> picture = DecodeImage(test.File);
        ASSERT_NE(picture, nullptr) << &test - kCases;
        EXPECT_EQ(picture->getColor(0, 0), test.Color) << &test - kCases;
        EXPECT_EQ(picture->isOpaque(), test.Opaque) << &test - kCases;
    }
}

TEST_F(ImageTest, AFileIsLookedForOnTheOwnVolumeFirstAndOpenedOnce) {
    const std::vector<FakeFileSystem*> volumes = AddVolumes(12);
    // The program's own volume is fs1, so a plain name is looked for on 1, 0, 2, 3 and so on.
    HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle)->DeviceHandle = volumes[1]->handle;
    volumes[3]->AddFile(u"\\a.png", MakePng(3, 3, 0));
    CImageCache& cache = CImageCache::GetInstance();
    const SkBitmap* image = cache.GetImageByName("FILE://a.png");
    EXPECT_EQ(ImageWidth(image), 3);
    EXPECT_EQ(cache.GetImageByName("FILE://a.png"), image);
    for (size_t i = 0; i < volumes.size(); ++i) {
        // The file is on volume 3, so volumes 0 to 3 were asked once each and the rest not at all.
        // The count is still one after the second request, which therefore came from the cache.
        EXPECT_EQ(volumes[i]->opened.size(), i <= 3 ? 1u : 0u) << i;
        EXPECT_EQ(volumes[i]->open_files(), 0u);
    }

    for (const UINT32 volume : {0, 1, 11}) {
        // The width tells where a picture came from: volume 11 holds one 12 pixels wide.
        volumes[volume]->AddFile(u"\\b.png", MakePng(volume + 1, 1, 0));
    }
    volumes[11]->AddFile(u"\\c.png", MakePng(5, 1, 0));
    // Added to volume 2 first, so that the result shows the volumes' order and not the order of
    // adding.
    for (const UINT32 volume : {2, 0}) {
        volumes[volume]->AddFile(u"\\d.png", MakePng(volume + 1, 1, 0));
    }
    EXPECT_EQ(ImageWidth(cache.GetImageByName("file://d.png")), 1) << "the other volumes in their order";
    EXPECT_EQ(ImageWidth(cache.GetImageByName("file://b.png")), 2);
    // A volume named in the path is used directly; the search would have ended at fs1 with a width
    // of 2.
    EXPECT_EQ(ImageWidth(cache.GetImageByName("file://fs11:\\b.png")), 12);
    EXPECT_EQ(ImageWidth(cache.GetImageByName("file://c.png")), 5);
}

TEST_F(ImageTest, AFailureGivesThePlaceholderAndIsTriedAgain) {
    machine.AddUsbDrive().AddFile(u"\\invalid.png", MakePng(7, 7, 0));
    CImageCache cache;
    // Neither this file nor the number 0xFFF0 exists yet, so both give the placeholder, known by
    // its width of 7.
    EXPECT_EQ(ImageWidth(cache.GetImage({0, kFile})), 7);
    EXPECT_EQ(ImageWidth(cache.GetImage({0xFFF0})), 7);
    machine.volume.SetFile(kFile, MakeBmp());
    // Same key, new answer: the earlier failure must not have been stored as this file's picture.
    EXPECT_EQ(ImageWidth(cache.GetImage({0, kFile})), 1);

    const SkBitmap* cursor = cache.GetImage({image::kCursorArrow});
    EXPECT_EQ(ImageWidth(cursor), 32);
    // With an image number other than 0 the file's GUID plays no part, so both requests share one
    // entry.
    EXPECT_EQ(cache.GetImage({image::kCursorArrow, kFile}), cursor);
}

TEST_F(ImageTest, AHostilePlaceholderIsNone) {
    machine.AddUsbDrive().AddFile(u"\\invalid.png", PngClaimingToBe(900000));
    EXPECT_EQ(CImageCache().GetImage({0, kFile}), nullptr);
}

TEST_F(ImageTest, RawPixelsAreShownOpaqueAndCanBeReplaced) {
    CViewNode* node = CViewNode::Create(PageRoot());
    node->SetSize(2, 1);
    node->SetDrawBackgroundImage(true);
    for (const UINT32 rgb : {0x102030, 0x405060}) {
        // The pixels have an alpha of 0, yet must show as opaque. The second round uses the same
        // GUID, so new content has to replace what was stored under it.
        node->SetBackgroundImageFromMemory(BytesOf(std::array<UINT32, 2>{0, rgb}), kFile);
        EXPECT_EQ(Pixel(1, 0), 0xFF000000 | rgb);
    }
}

// Small ones from the pool, large ones from pages.
TEST_F(ImageTest, BitmapsStartTransparentAndGiveTheirMemoryBack) {
    const size_t before = machine.memory.bytes_in_use();
    for (const auto& [width, height] : {std::pair{3, 5}, std::pair{64, 64}, std::pair{1024, 768}}) {
        SkBitmap bitmap;
        ASSERT_TRUE(AllocateBitmap(bitmap, width, height));
        EXPECT_EQ(bitmap.width(), width);
        EXPECT_EQ(bitmap.height(), height);
        EXPECT_TRUE(std::ranges::all_of(PixelsOf(bitmap), [](UINT32 pixel) { return pixel == 0; }));
        // At least, not exactly, since an allocator may round up; 64 x 64 needs 16384 bytes. The
        // bitmap dies at the end of each round, so `before` holds for the next one too.
        EXPECT_GE(machine.memory.bytes_in_use() - before, bitmap.getSize());
    }
    EXPECT_EQ(machine.memory.bytes_in_use(), before);

    SkBitmap none;
    EXPECT_FALSE(AllocateBitmap(none, 0, 5));
    // 16 bytes and 1 MiB, one for each of the two sources. FailAfter is set again for each, and a
    // failure must leave the bitmap without pixels.
    for (const int side : {2, 512}) {
        machine.memory.FailAfter(0);
        EXPECT_FALSE(AllocateBitmap(none, side, side));
        EXPECT_TRUE(none.isNull());
    }
    EXPECT_EQ(machine.memory.bytes_in_use(), before);
}

TEST_F(ImageTest, ReadsAndSeeksStayInsideTheFile) {
    // Built-in names are matched with their case: the same name written as MarloSans.ttf opens
    // below.
    EXPECT_FALSE(VfsOpenForRead("marlosans.ttf"));
    machine.AddUsbDrive().AddFile(u"\\f", Bytes(100, 1));
    for (const std::string_view name : {"MarloSans.ttf", "file://f"}) {
        std::optional<VFS_FILE> file = VfsOpenForRead(name);
        ASSERT_TRUE(file);
        Bytes buffer(60);
        // For the file of 100 bytes: to 40, then on to 50. Going 70 further would end at 120 and
        // is refused. A read of 60 with 50 left gives 0 rather than a part, and the read of
        // exactly 50 then shows that neither failure moved the position.
        EXPECT_EQ(file->Seek(file->GetSize() - 60, VFS_SEEK_START), EFI_SUCCESS);
        EXPECT_EQ(file->Seek(10, VFS_SEEK_CURRENT), EFI_SUCCESS);
        EXPECT_TRUE(EFI_ERROR(file->Seek(70, VFS_SEEK_CURRENT)));
        EXPECT_EQ(file->Read(buffer), 0u);
        EXPECT_EQ(file->Read(std::span(buffer).first(50)), 50u);
    }
    EXPECT_EQ(VfsOpenForRead("file://f")->Seek(1, VFS_SEEK_END), EFI_UNSUPPORTED);
}

TEST_F(ImageTest, AFileThatShrankFailsToRead) {
    FakeFileSystem& volume = machine.AddUsbDrive();
    volume.AddFile(u"\\f", Bytes(100));
    std::optional<VFS_FILE> file = VfsOpenForRead("file://f");
    // Replaced after it was opened, so the handle still expects 100 bytes. Getting only 10 counts
    // as a failure, not as a short read.
    volume.AddFile(u"\\f", Bytes(10));
    Bytes buffer(100);
    EXPECT_EQ(file->Read(buffer), 0u);
}

TEST_F(ImageTest, EveryKindOfDeviceCanBeOpened) {
    // Static, because the protocol functions below are plain function pointers and their lambdas
    // cannot capture.
    static const Bytes kData{1, 2, 3, 4};
    FakeFileSystem& volume = machine.AddUsbDrive();
    volume.label = u"MY STICK";
    volume.AddFile(u"\\f", kData);
    // The start of the label is enough, with an underscore in place of the blank.
    EXPECT_EQ(ReadAll("MY_ST:\\f"), kData);
    // Memory is given as a hexadecimal address and a size: two bytes from the second one on.
    EXPECT_EQ(ReadAll(Format("a:%x:2", reinterpret_cast<UINT64>(&kData[1]))), (Bytes{2, 3}));

    machine.volume.files[kFile] = {{EFI_SECTION_USER_INTERFACE, ByteWriter().String16(u"Logo").Take()},
                                   {EFI_SECTION_RAW, kData}};
    // The section type is read as hexadecimal with or without 0x; 19 is EFI_SECTION_RAW. The file
    // can go by its name or by its GUID without dashes.
    EXPECT_EQ(ReadAll("fv0:\\Logo:19"), kData);
    EXPECT_EQ(ReadAll("FV0:0f1e2d3c4b5a49788796a5b4c3d2e1f0:0x19"), kData);

    // LastBlock is inclusive: two blocks of 2 bytes are the 4 of kData. "b0:1" therefore reads
    // from 1 to the end, and "b0:3:2" below is refused because 3 + 2 goes past 4.
    EFI_BLOCK_IO_MEDIA media{.BlockSize = 2, .LastBlock = 1};
    EFI_BLOCK_IO_PROTOCOL blocks{.Media = &media};
    EFI_DISK_IO_PROTOCOL disk{.ReadDisk = [](EFI_DISK_IO_PROTOCOL*, UINT32, UINT64 offset, UINTN size, void* buffer)
                                              EFIAPI {
                                                  std::memcpy(buffer, &kData[offset], size);
                                                  return EFI_SUCCESS;
                                              }};
    EFI_LOAD_FILE_PROTOCOL loader{
        [](EFI_LOAD_FILE_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN, UINTN* size, void* buffer)
            EFIAPI { return CopyOut(kData.data(), kData.size(), size, buffer); }};
    InstallProtocol(&blocks, &volume.handle);
    InstallProtocol(&disk, &volume.handle);
    InstallProtocol(&loader, &volume.handle);
    EXPECT_EQ(ReadAll("b0:1"), (Bytes{2, 3, 4}));
    EXPECT_EQ(ReadAll("l0:"), kData);

    for (const std::string_view path : {"", "fs0", "fs1:\\f", "fv0:Nothing", "b0:3:2", "b:0", "x0:"}) {
        EXPECT_EQ(VfsOpenHandle(path, EFI_FILE_MODE_READ), nullptr) << path;
    }

    // A volume's number goes before any label, so that a stick named after another volume cannot stand in for it.
    FakeFileSystem& stick = machine.AddUsbDrive();
    stick.label = u"FS0";
    stick.AddFile(u"\\only-here", kData);
    // fs0 is the first drive, which lacks the file. The new stick is fs1 whatever its label says.
    EXPECT_EQ(VfsOpenHandle("fs0:\\only-here", EFI_FILE_MODE_READ), nullptr);
    EXPECT_EQ(ReadAll("fs1:\\only-here"), kData);
}

}  // namespace
