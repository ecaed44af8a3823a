#include "boot/disk/disk_names.h"

#include "boot/board_setup.h"
#include "boot/disk/controller_names.h"
#include "boot/disk/device_suffix.h"
#include "boot/legacy/legacy_names.h"
#include "boot/processor/chipset_locations.h"
#include "platform/hardware.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/pci_io.h"
#include "tests/host/boot/boot_manager_test.h"

namespace {

using testing::FieldsAre;
using testing::Optional;

constexpr UINT32 kChipsetSata = 0x43B71022;
constexpr UINT32 kProcessorSata = 0x79011022;
constexpr UINT64 kPortSelectPin = 0xFED81618;
constexpr UINT32 kPinHigh = 1 << 16;

// A storage controller whose driver names its one disk, which has one partition with a file system.
struct Drive : EFI_PCI_IO_PROTOCOL, EFI_DISK_INFO_PROTOCOL, EFI_COMPONENT_NAME2_PROTOCOL {
    Drive(const DevicePath& controller_path, UINT32 pci_id, std::optional<UINT32> sata_port, UINT8 signature)
        : id(pci_id),
          port(sata_port),
          path(DevicePath(controller_path).AppendRecord(SATA_DEVICE_PATH{.HBAPortNumber = signature})),
          disk(gMachine->handles.AddDevice(path)),
          disk_io(disk, false, 976'562'500),
          partition_io(gMachine->AddFileSystem(DevicePath(path).AppendRecord(Partition(1, signature))).handle, true) {
        Pci.Read = [](EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH, UINT32, UINTN, void* data) EFIAPI {
            *static_cast<UINT32*>(data) = static_cast<Drive*>(self)->id;
            return EFI_SUCCESS;
        };
        GetLocation = [](EFI_PCI_IO_PROTOCOL*, UINTN*, UINTN* bus, UINTN* device, UINTN* function) EFIAPI {
            *bus = 3;
            *device = 0;
            *function = 1;
            return EFI_SUCCESS;
        };
        WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, UINT32* channel, UINT32*) EFIAPI {
            const std::optional<UINT32> known = static_cast<Drive*>(self)->port;
            *channel = known.value_or(0);
            return known ? EFI_SUCCESS : EFI_UNSUPPORTED;
        };
        GetControllerName = [](EFI_COMPONENT_NAME2_PROTOCOL* self, EFI_HANDLE, EFI_HANDLE child, const CHAR8* language,
                               const CHAR16** name) EFIAPI {
            *name = child ? static_cast<Drive*>(self)->model : u"Controller";
            return std::string_view(language) == "en" ? EFI_SUCCESS : EFI_UNSUPPORTED;
        };
        EFI_HANDLE controller = gMachine->handles.AddDevice(controller_path);
        EFI_HANDLE driver = nullptr;
        InstallProtocol<EFI_PCI_IO_PROTOCOL>(this, &controller);
        InstallProtocol<EFI_DISK_INFO_PROTOCOL>(this, &disk);
        InstallProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(this, &driver);
        gMachine->handles.opens.insert({{controller, {driver, controller, EFI_OPEN_PROTOCOL_BY_DRIVER}},
                                        {controller, {driver, disk, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER}}});
    }

    UINT32 id;
    std::optional<UINT32> port;
    const CHAR16* model = u"Model   ";
    DevicePath path;
    EFI_HANDLE disk;
    FakeBlockIo disk_io;
    FakeBlockIo partition_io;
};

class DiskNamesTest : public FirmwareTest {
protected:
    DiskNamesTest() { machine.hardware.cpuid[0x80000001] = {.Eax = 0x00800F11, .Ebx = 2u << 28}; }

    static std::optional<std::u16string> NameOf(UINT8 signature) {
        return BuildDriveOptionName(
            {{.Name = u"OS", .DevicePath = DevicePath().AppendRecord(Partition(1, signature)).AppendFile(u"\\a")}});
    }
};

TEST_F(DiskNamesTest, TheNameTellsTheModelAndTheConnector) {
    Drive chipset(PciPath({{.Function = 3, .Device = 1}, {.Function = 1}}), kChipsetSata, 2, 1);
    Drive add_in(PciPath({{.Function = 3, .Device = 1}, {.Device = 5}}), 0x06121B21, 2, 2);
    Drive shared(PciPath({{.Function = 1, .Device = 8}, {.Function = 2}}), kProcessorSata, 3, 3);
    Drive first_m2(PciPath({{.Function = 1, .Device = 1}, {}}), 0xA808144D, std::nullopt, 4);
    Drive second_m2(PciPath({{.Function = 3, .Device = 3}, {}}), 0xA808144D, std::nullopt, 5);
    second_m2.model = u"  ";

    EXPECT_EQ(NameOf(1), u"OS (P5: Model)");
    EXPECT_EQ(NameOf(2), u"OS (P3: Model)");
    EXPECT_EQ(NameOf(3), u"OS (M1: Model)");
    EXPECT_EQ(NameOf(4), u"OS (M1: Model)");
    EXPECT_EQ(NameOf(5), u"M2: OS");
    EXPECT_EQ(NameOf(6), u"OS (Drive not present)");

    WriteMmio<UINT32>(kPortSelectPin, kPinHigh);
    EXPECT_EQ(NameOf(3), u"OS (P6: Model)");
    EXPECT_EQ(NameOf(4), u"OS (M1: Model)") << "an NVMe drive has no port to show";

    Bytes setup(kSetupVariableSize);
    setup[kSetupNvmeRaidMode] = kNvmeRaidEnabled;
    machine.nvram.Set(kSetupVariable, setup);
    EXPECT_EQ(NameOf(1), u"OS (Model)");
}

TEST_F(DiskNamesTest, ThePresentMediumsSizeIsThatOfTheWholeDisk) {
    Drive drive(PciPath({{.Device = 4}}), 0, 0, 1);
    const DevicePath partition = DevicePath(drive.path).AppendRecord(Partition(1, 1));
    machine.nvram.Set(BootOptionVariable(1), EFI_LOAD_OPTION{.Name = u"Disk  ", .DevicePath = partition}.Encode());
    LoadBootOptions();
    EXPECT_EQ(gBootOptions.at(0).Name, u"Disk (476837MB) ");
    EXPECT_TRUE(DevicePath(partition).Locate(EFI_BLOCK_IO_PROTOCOL::kGuid) != drive.disk) << "its path is intact";

    drive.disk_io.media.MediaPresent = false;
    EXPECT_EQ(GetBootDeviceSuffix(partition).Text, std::nullopt);

    const BootDeviceSuffix reader = GetBootDeviceSuffix(
        DevicePath().AppendRecord(USB_DEVICE_PATH{}).AppendRecord(PCI_DEVICE_PATH{.Function = 1, .Device = 1}));
    EXPECT_EQ(reader.Text, std::nullopt);
    EXPECT_TRUE(reader.InM2Slot1) << "a device without a size does not end the walk";
    EXPECT_FALSE(reader.OnboardFunction1);
    EXPECT_TRUE(GetBootDeviceSuffix(PciPath({{.Function = 1, .Device = 0}, {.Device = 4}})).OnboardFunction1);
}

TEST_F(DiskNamesTest, TheLegacyDescriptionServesAsModelAndGetsTheM2Slot) {
    Drive drive(PciPath({{.Function = 1, .Device = 8}, {.Function = 2}}), kProcessorSata, 3, 1);
    drive.model = u"";
    FakeLegacyBios bios(2);
    bios.table[1].DeviceHandle = reinterpret_cast<UINT64>(drive.disk);
    EXPECT_EQ(NameOf(1), u"M1: OS") << "no description";

    bios.table[1].DescStringSegment = 0x9000;
    for (UINT64 address = 0x90000; const char character : std::string_view("P3: Old  ")) {
        WriteMmio<UINT8>(address++, character);
    }
    EXPECT_EQ(NameOf(1), u"OS (M1: P3: Old)");
    EXPECT_EQ(NameBbsDevice({{}, bios.table}, 1), u"M1: Old  (476837MB)  ");
    WriteMmio<UINT32>(0xFED816D0, kPinHigh);
    EXPECT_EQ(NameBbsDevice({{}, bios.table}, 1), u"P3: Old  (476837MB)  ");
}

TEST_F(DiskNamesTest, TheDriverOfTheControllerIsAskedForItsChildToo) {
    const Drive drive(PciPath({{.Function = 3, .Device = 1}, {.Function = 1}}), kChipsetSata, 2, 1);
    const EFI_HANDLE controller = drive.path.Locate(EFI_PCI_IO_PROTOCOL::kGuid);
    const auto without = [this](UINT32 attributes) {
        std::erase_if(machine.handles.opens, [=](const auto& open) { return open.second.Attributes == attributes; });
    };
    EXPECT_THAT(GetControllerDisplayName(controller, drive.disk), Optional(FieldsAre(u"Model   ", false)));
    without(EFI_OPEN_PROTOCOL_BY_DRIVER);
    EXPECT_THAT(GetControllerDisplayName(controller, drive.disk), Optional(FieldsAre(u"Model   ", true)));
    EXPECT_EQ(GetControllerDisplayName(controller, nullptr), std::nullopt);
    EXPECT_EQ(NameOf(1), u"OS (P5: Model)");
    without(EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
    EXPECT_EQ(NameOf(1), u"OS (P5: )");
}

TEST_F(DiskNamesTest, ALegacyDeviceBehindBothSlotsGetsBothPrefixes) {
    Drive drive(PciPath({{.Function = 1, .Device = 1}, {.Function = 3, .Device = 3}}), kProcessorSata, 3, 1);
    FakeLegacyBios bios(2);
    bios.table[1].DeviceHandle = reinterpret_cast<UINT64>(drive.disk);
    bios.table[1].DescStringSegment = 0x9000;
    for (UINT64 address = 0x90000; const char character : std::string_view("P3: Old")) {
        WriteMmio<UINT8>(address++, character);
    }
    EXPECT_EQ(NameBbsDevice({{}, bios.table}, 1), u"M2: M1: Old  (476837MB)  ");
}

TEST_F(DiskNamesTest, OnlyTheChipsetsOwnSataControllerIsExempt) {
    const Drive drive(PciPath({{.Device = 4}}), 0, 0, 1);
    const auto is_foreign = [&drive](UINT32 id, UINT16 device_class) {
        WritePciConfig({3, 0, 1}, kPciIdOffset, id);
        WritePciConfig({3, 0, 1}, kPciClassOffset, device_class);
        return IsNonChipsetStorageController(drive.path);
    };
    EXPECT_FALSE(is_foreign(kChipsetSata, 0x0106));
    EXPECT_FALSE(is_foreign(0x06121B21, 0x0C03));
    EXPECT_TRUE(is_foreign(0x06121B21, 0x0106));
    EXPECT_TRUE(is_foreign(0xA808144D, 0x0108));
    EXPECT_FALSE(IsNonChipsetStorageController(PciPath({{.Device = 5}})));
}

}  // namespace
