#pragma once

#include <optional>
#include <utility>

#include "platform/modules/ahci_bus.h"
#include "platform/uefi/ata.h"
#include "platform/uefi/nvme.h"
#include "platform/uefi/pci_io.h"
#include "tests/support/machine.h"
#include "tests/support/uefi/binding.h"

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
