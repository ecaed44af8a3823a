#include "tools/storage/file_system_list.h"

#include <gmock/gmock.h>

#include "tests/support/firmware_test.h"

namespace {

using testing::ElementsAre;
using FileSystemListTest = FirmwareTest;

template <typename Record>
std::vector<std::u16string> Column(const std::vector<Record>& records, std::u16string Record::* field) {
    std::vector<std::u16string> texts;
    std::ranges::transform(records, std::back_inserter(texts), field);
    return texts;
}

TEST_F(FileSystemListTest, UsbDrivesAreListedApartAndNumberedAmongThemselves) {
    machine.AddSataDrive();
    machine.AddUsbDrive();
    machine.AddFileSystem(
        DevicePath().AppendRecord(USB_DEVICE_PATH{}).AppendNode(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, {}));
    machine.AddUsbDrive().label = u"FIFTEEN LETTERS";
    const FILE_SYSTEM_LIST list = BuildFileSystemList();
    EXPECT_THAT(Column(list.All, &FILE_SYSTEM::Label),
                ElementsAre(u"fs0:\\ [256 MB]", u"fs1:\\ [256 MB]", u"fs2:\\ [256 MB]", u"fs3:\\"));
    EXPECT_THAT(Column(list.Usb, &FILE_SYSTEM::Name), ElementsAre(u"fs1:\\", u"fs3:\\"));
    EXPECT_THAT(Column(list.Usb, &FILE_SYSTEM::Label), ElementsAre(u"fs0:\\ [USB 256 MB]", u"fs3:\\"));
}

TEST_F(FileSystemListTest, PathsNameTheirFileSystemByIndex) {
    const std::pair<const CHAR16*, UINT64> cases[] = {
        {u"fs3:\\x", 3}, {u"fs00007:", 7}, {u"FS3:", 0}, {u"", 0}, {u"fs99999999999999999999:", UINT64_MAX}};
    for (const auto& [path, index] : cases) {
        EXPECT_EQ(ParseFsIndex(path), index);
    }
    std::u16string_view trimmed = u"ffs3ff";
    TrimCharacter(trimmed, u'f');
    EXPECT_EQ(trimmed, u"s3");
    machine.AddUsbDrive().AddFile(u"\\a\\b.txt", Bytes{1, 2, 3});
    const FILE_SYSTEM_LIST list = BuildFileSystemList();
    EXPECT_TRUE(
        Equal(ReadWholeFile(OpenFileByPath(list, u"fs0:\\a\\b.txt", EFI_FILE_MODE_READ)).span(), Bytes{1, 2, 3}));
    for (const CHAR16* path : {u"fs1:\\a\\b.txt", u"fs0:", u"fs0:\\missing"}) {
        EXPECT_FALSE(OpenFileByPath(list, path, EFI_FILE_MODE_READ));
    }
}

TEST_F(FileSystemListTest, AFolderListsItsFoldersAndTheMatchingFiles) {
    FakeFileSystem& drive = machine.AddUsbDrive();
    for (const CHAR16* path : {u"\\d\\A.CMO", u"\\d\\b.cmo", u"\\d\\c.txt", u"\\d\\e.Cmo", u"\\d\\old\\x"}) {
        drive.AddFile(path, Bytes(5));
    }
    constexpr std::u16string_view kFilters[] = {u".CMO", u".cmo"};
    const auto listing = ListDirectory(BuildFileSystemList(), u"fs0:\\d\\", kFilters);
    ASSERT_TRUE(listing);
    EXPECT_THAT(Column(*listing, &FileInfo::Name), ElementsAre(u"..", u"A.CMO", u"b.cmo", u"old"));
    EXPECT_EQ(drive.open_files(), 0u);

    EXPECT_EQ(EnterFolder(u"fs0:\\A\\B\\", u".."), u"fs0:\\A\\");
    EXPECT_EQ(EnterFolder(u"fs0:\\", u".."), u"fs0:\\");
    EXPECT_EQ(EnterFolder(u"fs0:\\A\\", u"C"), u"fs0:\\A\\C\\");
    EXPECT_FALSE(EnterFolder(u"fs0:\\", std::u16string(344, u'x')));
}

TEST_F(FileSystemListTest, AWriteKeepsALongerTailAndLeavesNoPartialFile) {
    FakeFileSystem& drive = machine.AddUsbDrive();
    drive.AddFile(u"\\old", Bytes{1, 1, 1});
    drive.capacity = 10;
    const FILE_SYSTEM_LIST list = BuildFileSystemList();
    File old = OpenFileByPath(list, u"fs0:\\old", kOpenForWriting);
    EXPECT_EQ(WriteWholeFile(old, Bytes{2}), EFI_SUCCESS);
    EXPECT_EQ(drive.Content(u"\\old"), (Bytes{2, 1, 1}));

    File large = OpenFileByPath(list, u"fs0:\\large", kOpenForWriting);
    EXPECT_TRUE(EFI_ERROR(WriteWholeFile(large, Bytes(20))));
    EXPECT_THAT(drive.Files(), ElementsAre(u"\\old"));
}

}  // namespace
