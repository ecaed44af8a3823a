#include "update/capsule/firmware_search.h"

#include <algorithm>

#include "platform/uefi/decompress.h"
#include "tests/support/firmware_image.h"
#include "tests/support/firmware_test.h"

namespace {

using namespace fv;

constexpr EFI_GUID kWanted = Guid("11111111-1111-4111-8111-111111111111");
constexpr EFI_GUID kOther = Guid("22222222-2222-4222-8222-222222222222");
constexpr EFI_GUID kExtractor = Guid("33333333-3333-4333-8333-333333333333");
constexpr UINT8 kStored = 0, kStandard = 1, kLzma = 2;

const Bytes kProgram(40, 'A');
const Bytes kProgramSection = Section(EFI_SECTION_PE32, kProgram);
const Bytes kProgramSectionInLzma = {0x5D, 0x00, 0x00, 0x80, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x16, 0x00, 0x2C, 0x20, 0x45, 0xEB,
                                     0xDE, 0xFA, 0x7B, 0xFF, 0xFF, 0xFF, 0x00, 0x40, 0x00, 0x00};

// The wanted file comes second, behind a three-byte one, so the search has to step over a file and
// the padding up to the next 8-byte boundary.
Bytes ImageOf(const Bytes& sections) {
    return Volume({File(kOther, EFI_FV_FILETYPE_RAW, Bytes(3)), File(kWanted, EFI_FV_FILETYPE_DRIVER, sections)});
}

// One call adds one level: a volume whose only file holds a stored compression section with the
// inner volume in it.
Bytes Nested(const Bytes& volume) {
    const Bytes section = Compressed(kStored, Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume));
    return Volume({File(kOther, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, section)});
}

// The bytes are taken by value, so patching one case leaves the shared constants as they are.
template <typename T>
Bytes Patched(Bytes bytes, size_t offset, T value) {
    Store(bytes, offset, value);
    return bytes;
}

Bytes Reversed(Bytes bytes) {
    std::ranges::reverse(bytes);
    return bytes;
}

// "Standard compression" here reverses the bytes, and the extractor copies them.
class FirmwareSearchTest : public FirmwareTest {
protected:
    FirmwareSearchTest() {
        InstallProtocol(&decompressor_, &decompressor_handle_);
        InstallProtocol(kExtractor, &extractor_);
    }

    // Success needs the right bytes too: a search that returns some other PE32 section counts as
    // not found.
    static bool Finds(const Bytes& image) {
        FirmwareSearch search;
        FFS_SECTION section;
        return !EFI_ERROR(search.FindFfsSection(image, kWanted, EFI_SECTION_PE32, section)) &&
               Equal(section.Data, kProgram);
    }

    // Reversing keeps the length, so the output is as large as the input. The scratch size is only
    // a plausible answer, as Decompress uses no scratch memory.
    static EFI_STATUS EFIAPI GetInfo(EFI_DECOMPRESS_PROTOCOL*, const void*, UINT32 size, UINT32* output,
                                     UINT32* scratch) {
        *output = *scratch = size;
        return EFI_SUCCESS;
    }

    static EFI_STATUS EFIAPI Decompress(EFI_DECOMPRESS_PROTOCOL*, const void* source, UINT32 size, void* output, UINT32,
                                        void*, UINT32) {
        std::ranges::reverse_copy(ByteSpan(static_cast<const UINT8*>(source), size), static_cast<UINT8*>(output));
        return EFI_SUCCESS;
    }

    // The output is a fresh pool buffer, which Release hands over to the caller.
    static EFI_STATUS EFIAPI Extract(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* section, void** output,
                                     UINTN* size, UINT32*) {
        const auto* bytes = static_cast<const UINT8*>(section);
        // The data offset of a GUID-defined section follows the 4-byte common header and the
        // 16-byte GUID. Its low byte is enough for the small offsets used here: offset 24 in a
        // section of 68 bytes leaves 44 bytes to copy.
        const size_t offset = bytes[20];
        *size = Load<EFI_COMMON_SECTION_HEADER>({bytes, 4})->Size - offset;
        *output = PoolBuffer::CopyOf({bytes + offset, *size}).Release();
        return EFI_SUCCESS;
    }

    EFI_DECOMPRESS_PROTOCOL decompressor_{GetInfo, Decompress};
    EFI_HANDLE decompressor_handle_ = nullptr;
    EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL extractor_{Extract};
};

TEST_F(FirmwareSearchTest, FindsTheSectionWhereverItIsPacked) {
    const Bytes plain = ImageOf(kProgramSection);
    // Volumes are found at page steps, here 0x2000 bytes in. A section that cannot be opened,
    // through broken compression or an unknown GUID, is passed over and the search goes on behind
    // it.
    const std::pair<const char*, Bytes> cases[] = {
        {"plain", plain},
        {"volume on a later page", Join({Bytes(0x2000), plain})},
        {"second volume", Join({Volume({}), plain})},
        {"nested volumes", Nested(Nested(plain))},
        {"extended size", ImageOf(ExtendedSection(EFI_SECTION_PE32, kProgram))},
        {"after an extended section", ImageOf(Join({ExtendedSection(EFI_SECTION_RAW, Bytes(5)), kProgramSection}))},
        {"standard compression", ImageOf(Compressed(kStandard, Reversed(kProgramSection)))},
        {"LZMA", ImageOf(Compressed(kLzma, kProgramSectionInLzma))},
        {"after a broken compression", ImageOf(Join({Compressed(kLzma, Bytes(5)), kProgramSection}))},
        {"GUID-defined", ImageOf(Join({Guided(kExtractor, kProgramSection), Section(EFI_SECTION_RAW, {})}))},
        {"after an unknown GUID", ImageOf(Join({Guided(kOther, {}), kProgramSection}))},
    };
    for (const auto& [name, image] : cases) {
        EXPECT_TRUE(Finds(image)) << name;
    }
}

TEST_F(FirmwareSearchTest, EndsWithoutAResultOnWhatIsHiddenOrCorrupt) {
    const Bytes plain = ImageOf(kProgramSection);
    Bytes too_deep = plain;
    // Two levels of nesting are still searched in the test above; kMaxDepth levels around the
    // plain image are too many.
    for (unsigned i = 0; i < FirmwareSearch::kMaxDepth; ++i) {
        too_deep = Nested(too_deep);
    }
    // This is an offset and not a size: the Size field of the first file, which follows 20 bytes
    // of name, checksums, type and attributes in the file header.
    constexpr size_t kFirstFileSize = sizeof(EFI_FIRMWARE_VOLUME_HEADER) + 20;
    // Zero sizes matter most here, since a walk that advances by them would stay in place forever.
    // The other cases are lengths and offsets that point outside their container, packed data that
    // cannot be unpacked, and places the search does not look into, such as a volume 0x800 bytes
    // in, between two pages.
    const std::pair<const char*, Bytes> cases[] = {
        {"volume between pages", Join({Bytes(0x800), plain})},
        {"raw file", Volume({File(kWanted, EFI_FV_FILETYPE_RAW, kProgramSection)})},
        {"inside an unknown GUID", ImageOf(Guided(kOther, kProgramSection))},
        {"after an opened GUID-defined section", ImageOf(Join({Guided(kExtractor, Bytes(4)), kProgramSection}))},
        {"data offset beyond its section", ImageOf(Guided(kExtractor, kProgramSection, 200))},
        {"truncated", Bytes(plain.begin(), plain.end() - 1)},
        {"volume length 0", Patched(plain, offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength), UINT64{0})},
        {"header beyond its volume",
         Patched(plain, offsetof(EFI_FIRMWARE_VOLUME_HEADER, HeaderLength), UINT16{0x8000})},
        {"file size 0", Patched(plain, kFirstFileSize, UINT32{0})},
        {"file beyond its volume", Patched(plain, kFirstFileSize, UINT32{0x8000})},
        {"section size 0", ImageOf(Join({Bytes(4), kProgramSection}))},
        {"section beyond its file", ImageOf(Patched(kProgramSection, 0, UINT8{200}))},
        {"LZMA properties", ImageOf(Compressed(kLzma, Patched(kProgramSectionInLzma, 0, UINT8{0xFF})))},
        {"LZMA size of 4 GiB", ImageOf(Compressed(kLzma, Patched(kProgramSectionInLzma, 9, UINT8{1})))},
        {"LZMA size over the limit", ImageOf(Compressed(kLzma, Patched(kProgramSectionInLzma, 8, UINT8{0x7F})))},
        {"LZMA stream cut short", ImageOf(Compressed(kLzma, ByteSpan(kProgramSectionInLzma).first(18)))},
        {"nested too deeply", too_deep},
    };
    for (const auto& [name, image] : cases) {
        EXPECT_FALSE(Finds(image)) << name;
    }
}

TEST_F(FirmwareSearchTest, EveryCompressionNeedsTheDecompressProtocol) {
    // Stored data needs no unpacking, yet it is not found either. Finds makes its FirmwareSearch
    // after this line, so the search cannot have met the protocol earlier.
    UninstallProtocol(EFI_DECOMPRESS_PROTOCOL::kGuid, &decompressor_, decompressor_handle_);
    EXPECT_FALSE(Finds(ImageOf(Compressed(kStored, kProgramSection))));
}

}  // namespace
