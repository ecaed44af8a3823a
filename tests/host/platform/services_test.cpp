#include <algorithm>

#include "platform/services.h"

#include "platform/device_path.h"
#include "platform/file.h"
#include "platform/firmware_files.h"
#include "platform/hob.h"
#include "platform/pages.h"
#include "platform/variables.h"
#include "tests/support/firmware_test.h"

namespace {

constexpr EFI_GUID kTestGuid = Guid("0F0E0D0C-0B0A-0908-0706-050403020100");

using Services = FirmwareTest;

TEST_F(Services, PageBuffersAreZeroedAndGiveBackTheirPagesOnce) {
    const size_t before = machine.memory.bytes_in_use();
    PageBuffer buffer = PageBuffer::Allocate(EFI_PAGE_SIZE + 1);
    ASSERT_EQ(buffer.size(), EFI_PAGE_SIZE + 1);
    EXPECT_EQ(machine.memory.bytes_in_use() - before, 2 * EFI_PAGE_SIZE);
    EXPECT_TRUE(std::ranges::all_of(buffer.span(), [](UINT8 byte) { return byte == 0; }));

    PageBuffer moved = std::move(buffer);
    EXPECT_FALSE(buffer);
    moved = PageBuffer::Allocate(1);
    EXPECT_EQ(machine.memory.bytes_in_use() - before, EFI_PAGE_SIZE);
    moved = {};
    EXPECT_EQ(machine.memory.bytes_in_use(), before);

    EXPECT_FALSE(PageBuffer::Allocate(0));
    machine.memory.FailAfter(0);
    EXPECT_FALSE(PageBuffer::Allocate(1));
}

TEST_F(Services, TimerWaitsForALowerPriorityAndMayCloseItself) {
    int ticks = 0;
    Event timer;
    timer = Event::Periodic(100ms, [&] {
        timer.Close();
        ++ticks;
    });
    {
        const ScopedTpl raised(TPL_CALLBACK);
        Stall(1s);
        EXPECT_EQ(ticks, 0);
    }
    Stall(1s);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Services, SignalledGuidWakesWatchersAndLeavesNothingInstalled) {
    bool seen = false;
    const Event watch = Event::OnProtocol(kTestGuid, [&] { seen = IsProtocolInstalled(kTestGuid); });
    EXPECT_EQ(SignalGuid(kTestGuid), EFI_SUCCESS);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(IsProtocolInstalled(kTestGuid));
}

TEST_F(Services, VariablesAreListedWhateverTheLengthOfTheirNames) {
    const std::vector<VariableName> names{{u"Short", kTestGuid}, {std::u16string(200, u'n'), kTestGuid}};
    for (const VariableName& name : names) {
        ASSERT_EQ(WriteVariableAs<UINT16>(name, kPersistentRuntime, 7), EFI_SUCCESS);
    }
    EXPECT_EQ(ListVariables(), names);
    EXPECT_EQ(ReadVariableAs<UINT16>(names[1]), 7);
    EXPECT_FALSE(ReadVariableAs<UINT8>(names[1]));
}

TEST_F(Services, MalformedDevicePathsAreRefused) {
    const Bytes cases[] = {{}, {1, 1, 0, 0, 0x7F, 0xFF, 4, 0}, {1, 1, 6, 0, 0, 0}, {1, 1, 9, 0, 0x7F, 0xFF, 4, 0}};
    for (const Bytes& bytes : cases) {
        EXPECT_FALSE(DevicePath::Parse(bytes));
    }
    const Bytes short_pci_node{1, 1, 5, 0, 0, 0x7F, 0xFF, 4, 0};
    EXPECT_FALSE(DevicePath::Parse(short_pci_node)->Find<PCI_DEVICE_PATH>());
}

TEST_F(Services, DevicePathLocatesItsVolumeAndKeepsTheRest) {
    machine.AddUsbDrive();
    EFI_HANDLE drive = machine.AddUsbDrive().handle;
    const DevicePath path = DevicePath::OfHandle(drive)->AppendFile(u"\\a.efi");
    DevicePath rest;
    EXPECT_EQ(path.Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, &rest), drive);
    EXPECT_EQ(rest, path.After(3));
    EXPECT_EQ(path.First(3).Append(rest), path);
}

TEST_F(Services, FileReportsPartialTransfers) {
    FakeFileSystem& drive = machine.AddUsbDrive();
    drive.capacity = 4;
    File root;
    File file;
    ASSERT_EQ(File::OpenRoot(drive.handle, root), EFI_SUCCESS);
    ASSERT_EQ(root.Open(u"a", EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE, file), EFI_SUCCESS);
    Bytes data(5, 1);
    EXPECT_EQ(file.Write(data), EFI_VOLUME_FULL);
    file.Seek(0);
    EXPECT_EQ(file.Read(data), EFI_END_OF_FILE);
    EXPECT_EQ(file.Resize(2), EFI_SUCCESS);
    EXPECT_EQ(file.Rename(u"a longer name"), EFI_SUCCESS);
    EXPECT_EQ(drive.Content(u"a longer name"), Bytes(2, 1));
    EXPECT_EQ(root.NextEntry()->Name, u"a longer name");
    EXPECT_FALSE(root.NextEntry());
}

TEST_F(Services, FindsHobsAndOwnSections) {
    machine.AddHob(EFI_HOB_TYPE_GUID_EXTENSION, ByteWriter().Write(kTestGuid).U64(42).bytes());
    machine.SetBootMode(BOOT_ON_FLASH_UPDATE);
    EXPECT_EQ(LoadUnsigned(FindGuidHob(kTestGuid).value()), 42u);
    EXPECT_EQ(GetBootMode(), BOOT_ON_FLASH_UPDATE);

    machine.volume.files[SetupFileGuid()] = {
        {EFI_SECTION_FREEFORM_SUBTYPE_GUID, ByteWriter().Write(kHobListGuid).U8(1).Take()},
        {EFI_SECTION_FREEFORM_SUBTYPE_GUID, ByteWriter().Write(kTestGuid).U8(2).Take()}};
    PoolBuffer content;
    EXPECT_EQ(ReadOwnFreeformSection(kTestGuid, content), EFI_SUCCESS);
    EXPECT_EQ(ToBytes(content), Bytes{2});
    EXPECT_EQ(ReadOwnFreeformSection(kZeroGuid, content), EFI_NOT_FOUND);
}

TEST_F(Services, ResetEndsTheFirmwareAndOnlyPersistentVariablesSurvive) {
    machine.processor.Start([] {
        UINTN index = 0;
        gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
        WriteVariableAs<UINT8>({u"Kept", kTestGuid}, kPersistentRuntime, 1);
        WriteVariableAs<UINT8>({u"Lost", kTestGuid}, kVolatileRuntime, 1);
        gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
        ADD_FAILURE() << "the firmware went on after the reset";
    });
    EXPECT_FALSE(machine.processor.RunToEnd(1s));
    machine.keyboard.Type({kEnter});
    EXPECT_TRUE(machine.processor.RunToEnd());
    EXPECT_EQ(machine.processor.reset, EfiResetWarm);
    PowerCycle();
    EXPECT_EQ(ListVariables(), (std::vector<VariableName>{{u"Kept", kTestGuid}}));
}

}  // namespace
