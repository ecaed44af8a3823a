#include "board/modules/board_resources.h"

#include <gmock/gmock.h>

#include "platform/services.h"
#include "platform/uefi/firmware_volume.h"
#include "tests/support/firmware_test.h"

namespace {

constexpr size_t kFileHeaderSize = sizeof(EFI_FFS_FILE_HEADER);
constexpr size_t kSectionHeaderSize = sizeof(EFI_COMMON_SECTION_HEADER);
constexpr size_t kStateOffset = 23;
constexpr size_t kSizeOffset = 20;

const Bytes& Volume() {
    return GeneratedFile("resources.fv");
}

ByteSpan gMappedVolume;

EFI_STATUS EFIAPI GetMappedAddress(const EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL*, EFI_PHYSICAL_ADDRESS* address) {
    *address = reinterpret_cast<EFI_PHYSICAL_ADDRESS>(gMappedVolume.data());
    return EFI_SUCCESS;
}

const EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL kMappedBlocks{nullptr, nullptr, GetMappedAddress};

class BoardResourcesTest : public FirmwareTest {
protected:
    // The volume that the board's modules come from, mapped into memory as a flash chip is.
    void MapOwnVolume(ByteSpan volume) {
        gMappedVolume = volume;
        machine.handles.Install(EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL::kGuid, &kMappedBlocks,
                                HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle)->DeviceHandle);
    }

    // Where the console font's file starts in a copy of the volume, which a case may spoil.
    static size_t FontFileOffset() {
        const ByteSpan section = FindRawSectionInVolume(Volume(), board_resource::kConsoleFont).value();
        return static_cast<size_t>(section.data() - Volume().data()) - kSectionHeaderSize - kFileHeaderSize;
    }
};

bool Contains(ByteSpan outer, ByteSpan inner) {
    return inner.data() >= outer.data() && inner.data() + inner.size() <= outer.data() + outer.size();
}

TEST_F(BoardResourcesTest, ReadsEachFileInPlaceFromAMappedVolumeAndElseCopiesItOnce) {
    const std::pair<EFI_GUID, const char*> files[] = {{board_resource::kBoardForms, "board_forms.hii"},
                                                      {board_resource::kBoardFormsPresets, "board_forms.presets"},
                                                      {board_resource::kRaidForms, "raid_forms.hii"},
                                                      {board_resource::kConsoleFont, "console_font.hii"}};
    for (const auto& [file, generated] : files) {
        const ByteSpan copied = BoardResource(file);
        EXPECT_EQ(ToBytes(copied), GeneratedFile(generated)) << generated;
        EXPECT_FALSE(Contains(Volume(), copied));
        EXPECT_EQ(BoardResource(file).data(), copied.data()) << "copied again";
    }
    MapOwnVolume(Volume());
    for (const auto& [file, generated] : files) {
        const ByteSpan mapped = BoardResource(file);
        EXPECT_EQ(ToBytes(mapped), GeneratedFile(generated)) << generated;
        EXPECT_TRUE(Contains(Volume(), mapped)) << generated;
    }
    EXPECT_TRUE(BoardResource(kZeroGuid).empty());
}

TEST_F(BoardResourcesTest, ASpoiltFileIsNotReadInPlace) {
    struct Case {
        const char* what;
        size_t offset;
        std::vector<UINT8> bytes;
    };
    const size_t file = FontFileOffset();
    const size_t rest = FindRawSectionInVolume(Volume(), board_resource::kConsoleFont)->size();
    const Case cases[] = {
        {"deleted", file + kStateOffset, {0xE8}},
        {"being written", file + kStateOffset, {0xFC}},
        {"longer than the volume", file + kSizeOffset, {0xF0, 0xFF, 0x7F}},
        {"shorter than its header", file + kSizeOffset, {0x10, 0x00, 0x00}},
        {"section longer than the file", file + kFileHeaderSize, {0xF0, 0xFF, 0x7F}},
        // An empty GUID-defined section, then a raw one: the volume's driver would look into the first.
        {"after an encapsulation",
         file + kFileHeaderSize,
         {4, 0, 0, EFI_SECTION_GUID_DEFINED, static_cast<UINT8>(rest), static_cast<UINT8>(rest >> 8),
          static_cast<UINT8>(rest >> 16), EFI_SECTION_RAW}},
        {"volume length other than the image's", offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength), {0x08}},
    };
    for (const Case& spoilt : cases) {
        Bytes volume = Volume();
        std::ranges::copy(spoilt.bytes, volume.begin() + static_cast<std::ptrdiff_t>(spoilt.offset));
        EXPECT_FALSE(FindRawSectionInVolume(volume, board_resource::kConsoleFont)) << spoilt.what;
    }
    EXPECT_TRUE(FindRawSectionInVolume(Volume(), board_resource::kConsoleFont));
}

TEST_F(BoardResourcesTest, APackageListLongerThanItsFileIsNotOffered) {
    Bytes list = GeneratedFile("console_font.hii");
    list.resize(list.size() / 2);
    machine.volume.SetFile(board_resource::kConsoleFont, list);
    EXPECT_EQ(BoardPackageList(board_resource::kConsoleFont), nullptr);
    EXPECT_NE(BoardPackageList(board_resource::kBoardForms), nullptr);
}

}  // namespace
