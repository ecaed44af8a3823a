#include "tools/erase/erasable_drive.h"

#include "board/modules/hardware/hardware_model.h"
#include "tests/host/tools/fake_drives.h"
#include "tests/support/firmware_test.h"

namespace {

using ErasableDrives = FirmwareTest;

TEST_F(ErasableDrives, ListsOnlySolidStateDrivesAndLeavesAFrozenOneAlone) {
    InstallHardwareModel();
    const SecureEraseDrives drives = ScanSecureEraseDrives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0]->PortName + drives[0]->ModelName + drives[0]->StateText() + drives[0]->CapacityText,
              u"P1Halden SSD 500Ready500.1GB");
    EXPECT_EQ(drives[1]->PortName + drives[1]->StateText(), u"P3Frozen");
    const AhciSpy spy;
    EXPECT_EQ(drives[1]->Erase(0), ERASE_FROZEN);
    EXPECT_EQ(spy.commands, Bytes{0xEC});
}

TEST_F(ErasableDrives, NoFailureLeavesThePasswordOnASataDrive) {
    InstallHardwareModel();
    const SecureEraseDrives drives = ScanSecureEraseDrives();
    const std::tuple<UINT8, EFI_STATUS, SECURE_ERASE_RESULT, Bytes> cases[] = {
        {ATA_SECURITY_SET_PASSWORD, EFI_TIMEOUT, ERASE_SET_PASSWORD_FAILED, {0xEC, 0xF1}},
        {ATA_SECURITY_ERASE_PREPARE, EFI_TIMEOUT, ERASE_PREPARE_FAILED, {0xEC, 0xF1, 0xEC, 0xF3, 0xF6}},
        {ATA_SECURITY_ERASE_UNIT, EFI_TIMEOUT, ERASE_UNIT_FAILED, {0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xF6}},
        {ATA_SECURITY_ERASE_UNIT, EFI_DEVICE_ERROR, ERASE_NOT_SUPPORTED, {0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xF6}},
        {0, EFI_SUCCESS, ERASE_OK, {0xEC, 0xF1, 0xEC, 0xF3, 0xF4, 0xEC}},
    };
    for (const auto& [command, failure, result, commands] : cases) {
        AhciSpy spy;
        spy.failing_command = command;
        spy.failure = failure;
        EXPECT_EQ(drives[0]->Erase(0), result);
        EXPECT_EQ(spy.commands, commands);
    }
}

TEST_F(ErasableDrives, FormatsAnNvmeNamespaceWithTheChosenSectorSize) {
    FakeNvme nvme(machine);
    const SecureEraseDrives drives = ScanSecureEraseDrives();
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0]->ModelName + drives[0]->CapacityText, u"Fast drive512.1GB");
    EXPECT_EQ(drives[0]->LbaFormats, (std::vector<std::u16string>{u"512 B", u"4 KB (RAID mode can not be supported)"}));
    EXPECT_EQ(drives[0]->Erase(1), ERASE_OK);
    EXPECT_EQ(nvme.format_setting, 0x401u);
}

TEST_F(ErasableDrives, DistrustsWhatAnNvmeDriveSaysOfItself) {
    FakeNvme nvme(machine);
    nvme.controller.Oacs = 0;
    nvme.name_space = {.Capacity = UINT64_MAX, .Nlbaf = 255, .Formats = {{.Lbads = 39}, {.Lbads = 255}}};
    const SecureEraseDrives drives = ScanSecureEraseDrives();
    EXPECT_EQ(drives.at(0)->LbaFormats.size(), 16u);
    EXPECT_EQ(drives[0]->Erase(0), ERASE_NOT_SUPPORTED);
    EXPECT_FALSE(nvme.format_setting);

    nvme.name_space = {};
    EXPECT_TRUE(ScanSecureEraseDrives().empty()) << "an inactive namespace is no drive";
}

}  // namespace
