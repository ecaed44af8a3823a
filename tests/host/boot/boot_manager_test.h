#pragma once

#include <gmock/gmock.h>

#include <list>

#include "boot/options/boot_options.h"
#include "engine/variable_cache.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/legacy_bios.h"
#include "tests/support/driver_test.h"

using Numbers = std::vector<UINT16>;
using testing::ElementsAre;
using testing::IsEmpty;

DevicePath PciPath(std::initializer_list<PCI_DEVICE_PATH> nodes);
DevicePath BbsPath(UINT16 device_type);
HARDDRIVE_DEVICE_PATH Partition(UINT32 number, UINT8 signature);

// Block I/O of a disk or of a partition; it reads as zeros.
struct FakeBlockIo : EFI_BLOCK_IO_PROTOCOL {
    FakeBlockIo(EFI_HANDLE handle, bool partition, EFI_LBA blocks = 2048);

    EFI_BLOCK_IO_MEDIA media;
};

// Takes the place of the board's Legacy BIOS. Entry n starts as a hard disk at SATA port n.
struct FakeLegacyBios : EFI_LEGACY_BIOS_PROTOCOL {
    explicit FakeLegacyBios(size_t entry_count);

    Numbers Priorities() const;

    std::vector<BBS_TABLE> table;
    std::vector<HDD_INFO> channels{2};
    size_t boots = 0;
};

// The loaded driver with setup's variables, stopped before the power-on flow.
class BootManagerTest : public DriverTest {
protected:
    void SetUp() override;

    // What the power-on flow and the opening of setup do between them.
    void LoadOptions();

    void SetOption(UINT16 number, const EFI_LOAD_OPTION& option);
    Numbers Stored(const VariableId& id) const { return LoadArray<UINT16>(machine.nvram.Get(id).value_or(Bytes{})); }
    static Numbers Cached(UINT32 index) { return LoadArray<UINT16>(gVariableCache[index]); }
    static EFI_STATUS SetSlot(UINT32 index, size_t offset, UINT16 value) {
        return SetCachedValue(index, offset, sizeof(value), &value);
    }

    // Each message box of the POST manager as "title: message"; they are answered with their first button.
    static inline std::vector<std::u16string> message_boxes;
};
