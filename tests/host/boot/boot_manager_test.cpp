#include "tests/host/boot/boot_manager_test.h"

#include "boot/legacy/legacy_bios.h"
#include "boot/post/post_manager.h"
#include "platform/print.h"

DevicePath PciPath(std::initializer_list<PCI_DEVICE_PATH> nodes) {
    DevicePath path;
    path.AppendRecord(ACPI_HID_DEVICE_PATH{.HID = kPciRootBridgeHid, .UID = 1});
    for (const PCI_DEVICE_PATH& node : nodes) {
        path.AppendRecord(node);
    }
    return path;
}

DevicePath BbsPath(UINT16 device_type) {
    return DevicePath().AppendRecord(BBS_BBS_DEVICE_PATH{.DeviceType = device_type});
}

HARDDRIVE_DEVICE_PATH Partition(UINT32 number, UINT8 signature) {
    return {.PartitionNumber = number, .Signature = {signature}, .MBRType = 1, .SignatureType = 1};
}

FakeBlockIo::FakeBlockIo(EFI_HANDLE handle, bool partition, EFI_LBA blocks)
    : EFI_BLOCK_IO_PROTOCOL{.Media = &media},
      media{.MediaPresent = true, .LogicalPartition = partition, .BlockSize = 512, .LastBlock = blocks - 1} {
    ReadBlocks = [](Self*, UINT32, EFI_LBA, UINTN, void*) EFIAPI { return EFI_SUCCESS; };
    gMachine->handles.Install(kGuid, static_cast<Self*>(this), handle);
}

FakeLegacyBios::FakeLegacyBios(size_t entry_count) : EFI_LEGACY_BIOS_PROTOCOL{} {
    for (UINT16 port = 0; port < entry_count; ++port) {
        const DevicePath path = PciPath({{.Device = 9}}).AppendRecord(SATA_DEVICE_PATH{.HBAPortNumber = port});
        table.push_back({.BootPriority = BBS_UNPRIORITIZED_ENTRY,
                         .DeviceType = BBS_HARDDISK,
                         .DeviceHandle = reinterpret_cast<UINT64>(gMachine->handles.AddDevice(path))});
    }
    GetBbsInfo = [](EFI_LEGACY_BIOS_PROTOCOL* self, UINT16* channel_count, HDD_INFO** channel_info, UINT16* count,
                    BBS_TABLE** entries) EFIAPI {
        auto& bios = *static_cast<FakeLegacyBios*>(self);
        *channel_count = static_cast<UINT16>(bios.channels.size());
        *channel_info = bios.channels.data();
        *count = static_cast<UINT16>(bios.table.size());
        *entries = bios.table.data();
        return EFI_SUCCESS;
    };
    LegacyBoot = [](EFI_LEGACY_BIOS_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL*, UINT32, void*) EFIAPI {
        ++static_cast<FakeLegacyBios*>(self)->boots;
        return EFI_DEVICE_ERROR;
    };
    gMachine->handles.RemoveAll(kGuid);
    gMachine->handles.Install(kGuid, static_cast<EFI_LEGACY_BIOS_PROTOCOL*>(this));
    gLegacyBios = nullptr;
}

Numbers FakeLegacyBios::Priorities() const {
    Numbers priorities;
    for (const BBS_TABLE& entry : table) {
        priorities.push_back(UINT16{entry.BootPriority});
    }
    return priorities;
}

void BootManagerTest::SetUp() {
    LoadSetup();
    message_boxes.clear();
    gPostManager.DisplayMsgBox = [](const CHAR16* title, const CHAR16* message, UINT8, UINT8* button) EFIAPI {
        message_boxes.push_back(Format(u"%s: %s", title, message));
        *button = kFirstButton;
        return EFI_SUCCESS;
    };
}

void BootManagerTest::LoadOptions() {
    ASSERT_EQ(LoadBootOptions(), EFI_SUCCESS);
    ASSERT_EQ(BuildVariableCache(), EFI_SUCCESS);
}

void BootManagerTest::SetOption(UINT16 number, const EFI_LOAD_OPTION& option) {
    machine.nvram.Set(BootOptionVariable(number), option.Encode());
}
