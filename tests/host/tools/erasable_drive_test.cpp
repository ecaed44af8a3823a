#include "tools/erase/erasable_drive.h"

#include "board/modules/hardware/hardware_model.h"
#include "platform/modules/ahci_bus.h"
#include "platform/uefi/ata.h"
#include "platform/uefi/nvme.h"
#include "platform/uefi/pci_io.h"
#include "tests/support/firmware_test.h"
#include "tests/support/uefi/binding.h"

namespace {

// Stands between the tool and the board's drives, to record commands and to fail one.
class AhciSpy {
public:
    AhciSpy() : bus_(*LocateProtocol<AHCI_BUS_PROTOCOL>()), real_(bus_) {
        BIND_SERVICE(bus_, ExecutePioDataCommand);
        BIND_SERVICE(bus_, ExecuteNonDataCommand);
    }
    ~AhciSpy() { bus_ = real_; }

    Bytes commands;
    UINT8 failing_command = 0;
    EFI_STATUS failure = EFI_TIMEOUT;

private:
    EFI_STATUS ExecuteNonDataCommand(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* block) {
        commands.push_back(block->Command);
        return block->Command == failing_command ? failure : real_.ExecuteNonDataCommand(device, block);
    }
    EFI_STATUS ExecutePioDataCommand(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* block, ATA_DIRECTION) {
        return ExecuteNonDataCommand(device, block);
    }

    AHCI_BUS_PROTOCOL& bus_;
    AHCI_BUS_PROTOCOL real_;
};

class FakeNvme : public EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
public:
    explicit FakeNvme(Machine& machine) {
        BIND_METHOD(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL, PassThru);
        BIND_METHOD(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL, GetNextNamespace);
        EFI_HANDLE handle = machine.handles.AddDevice(DevicePath().AppendRecord(PCI_DEVICE_PATH{}));
        InstallProtocol<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>(this, &handle);
        InstallProtocol(&pci_, &handle);
        InstallProtocol(NVME_CONTROLLER_PROTOCOL::kGuid, nullptr, &handle);
    }

    NVME_CONTROLLER_DATA controller{.ModelNumber = "Fast drive    ",
                                    .Oacs = NVME_CONTROLLER_DATA::kFormatNvm,
                                    .Fna = NVME_CONTROLLER_DATA::kCryptographicErase};
    NVME_NAMESPACE_DATA name_space{.Capacity = 1'000'215'216, .Nlbaf = 1, .Formats = {{.Lbads = 9}, {.Lbads = 12}}};
    std::optional<UINT32> format_setting;

private:
    EFI_STATUS GetNextNamespace(UINT32* id) {
        return std::exchange(*id, 1) == kBeforeFirstNamespace ? EFI_SUCCESS : EFI_NOT_FOUND;
    }

    EFI_STATUS PassThru(UINT32 id, EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* packet, EFI_EVENT) {
        const MutableByteSpan data(static_cast<UINT8*>(packet->TransferBuffer), packet->TransferLength);
        if (packet->NvmeCmd->Opcode == NVME_ADMIN_FORMAT_NVM) {
            format_setting = packet->NvmeCmd->Cdw10;
        } else if (packet->NvmeCmd->Cdw10 == NVME_IDENTIFY_NAMESPACE) {
            Store(data, 0, name_space);
        } else if (id != 0 || !Store(data, 0, controller)) {
            return EFI_DEVICE_ERROR;
        }
        return EFI_SUCCESS;
    }

    EFI_PCI_IO_PROTOCOL pci_{.Pci = {[](EFI_PCI_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, UINT32, UINTN, void*)
                                         EFIAPI { return EFI_SUCCESS; }}};
};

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
}

}  // namespace
