#include "tools/erase/sata_erase.h"

#include <algorithm>

#include "boot/disk/sata_port.h"
#include "boot/processor/chipset_locations.h"
#include "platform/build_settings.h"
#include "platform/modules/ahci_bus.h"
#include "platform/print.h"
#include "platform/text.h"
#include "tools/board/ata_drive.h"

namespace {

// A way into the processor's own SATA controller, and the port of it that an M.2 socket can take over.
struct ProcessorBridge {
    CPU_SIGNATURE Signature;
    UINT8 Device;
    UINT8 Function;
    UINT8 M2Port;
    UINT8 M2Socket;
};

constexpr ProcessorBridge kProcessorBridges[] = {
    {CPU_SIGNATURE_800F00, 8, 1, 3, 1}, {CPU_SIGNATURE_800F00, 1, 1, 3, 1},    {CPU_SIGNATURE_810F00, 8, 2, 1, 1},
    {CPU_SIGNATURE_810F00, 1, 6, 1, 1}, {CPU_SIGNATURE_660F00, 0x11, 0, 1, 1}, {CPU_SIGNATURE_800F00, 3, 3, 3, 2},
};

std::u16string GetPortName(const AHCI_DEVICE& device, CPU_SIGNATURE signature) {
    const auto node = DevicePath::Copy(device.DevicePath).value_or(DevicePath()).Find<PCI_DEVICE_PATH>();
    const auto* bridge = std::ranges::find_if(kProcessorBridges, [&](const ProcessorBridge& row) {
        return node && row.Signature == signature && row.Device == node->Device && row.Function == node->Function;
    });
    const bool on_processor = bridge != std::end(kProcessorBridges);
    if (on_processor && device.PortNumber == bridge->M2Port && IsM2SataDrivePresent()) {
        return Format(u"M.2_%d", bridge->M2Socket);
    }
    const SataPortLabels& labels = on_processor ? kProcessorSataLabels : kChipsetSataLabels;
    return Format(u"P%d", device.PortNumber < labels.size() ? labels[device.PortNumber] : device.PortNumber + 1);
}

EraseState StateOf(ATA_SECURITY_STATUS security) {
    if (!security.Supported) {
        return EraseState::kNotSupported;
    }
    if (security.Frozen) {
        return EraseState::kFrozen;
    }
    return security.Enabled && security.Locked ? EraseState::kLocked : EraseState::kReady;
}

class SataDrive final : public SECURE_ERASE_DRIVE {
public:
    explicit SataDrive(AHCI_DEVICE& device) : device_(device) {}

    // False when the drive does not answer or is no solid-state drive.
    bool Identify() {
        ATA_IDENTIFY_DATA identity{};
        if (EFI_ERROR(Transfer(ATA_IDENTIFY_DEVICE, MutableBytesOf(identity), ATA_READ)) ||
            identity.RotationRate != ATA_IDENTIFY_DATA::kSolidState) {
            return false;
        }
        security_ = identity.Security;
        State = StateOf(security_);
        ModelName = GetAtaModel(identity);
        if (!(identity.Configuration & ATA_IDENTIFY_DATA::kAtapi)) {
            CapacityText = FormatCapacity(GetAtaCapacity(identity));
        }
        if (const auto units = static_cast<UINT8>(identity.EraseTime)) {
            EstimatedTime = std::chrono::minutes(2 * units);
        }
        return true;
    }

    SECURE_ERASE_RESULT Erase(UINT8) override {
        if (!Identify()) {
            return ERASE_IDENTIFY_FAILED;
        }
        if (security_.Frozen) {
            return ERASE_FROZEN;
        }
        // A drive erases itself only for the owner of its password, so it is given one first.
        const bool sets_password = !security_.Enabled;
        if (sets_password && EFI_ERROR(SendPassword(ATA_SECURITY_SET_PASSWORD))) {
            return ERASE_SET_PASSWORD_FAILED;
        }
        SECURE_ERASE_RESULT result = sets_password ? ConfirmPassword() : ERASE_OK;
        if (result == ERASE_OK) {
            result = EraseUnit();
        }
        if (result == ERASE_OK) {
            return Identify() ? ERASE_OK : ERASE_IDENTIFY_FAILED;
        }
        // The owner does not know this password and would find the drive locked after the next power-on.
        if (sets_password || result == ERASE_NOT_SUPPORTED) {
            SendPassword(ATA_SECURITY_DISABLE_PASSWORD);
        }
        return result;
    }

private:
    EFI_STATUS Transfer(ATA_COMMAND command, MutableByteSpan data, ATA_DIRECTION direction) {
        ATA_COMMAND_BLOCK block{
            .Buffer = data.data(), .ByteCount = static_cast<UINT32>(data.size()), .Command = command};
        return device_.Bus->ExecutePioDataCommand(&device_, &block, direction);
    }

    EFI_STATUS SendPassword(ATA_COMMAND command) {
        ATA_SECURITY_DATA data{};
        CopyToField(data.Password, gBuildSettings.ErasePassword);
        return Transfer(command, MutableBytesOf(data), ATA_WRITE);
    }

    SECURE_ERASE_RESULT ConfirmPassword() {
        if (!Identify()) {
            return ERASE_IDENTIFY_FAILED;
        }
        return security_.Enabled ? ERASE_OK : ERASE_SET_PASSWORD_FAILED;
    }

    SECURE_ERASE_RESULT EraseUnit() {
        ATA_COMMAND_BLOCK prepare{.Command = ATA_SECURITY_ERASE_PREPARE};
        if (EFI_ERROR(device_.Bus->ExecuteNonDataCommand(&device_, &prepare))) {
            return ERASE_PREPARE_FAILED;
        }
        const EFI_STATUS status = SendPassword(ATA_SECURITY_ERASE_UNIT);
        if (status == EFI_DEVICE_ERROR) {
            return ERASE_NOT_SUPPORTED;
        }
        return EFI_ERROR(status) ? ERASE_UNIT_FAILED : ERASE_OK;
    }

    AHCI_DEVICE& device_;
    ATA_SECURITY_STATUS security_{};
};

}  // namespace

void ScanSataDrives(SecureEraseDrives& drives) {
    const std::optional<PCI_BRIDGE_LOCATION> bridge = GetCpuSataBridgeLocation();
    if (!bridge) {
        return;
    }
    for (EFI_HANDLE handle : LocateHandles(AHCI_BUS_PROTOCOL::kGuid)) {
        for (AHCI_DEVICE* device = HandleProtocol<AHCI_BUS_PROTOCOL>(handle)->FirstDevice; device;
             device = device->Next) {
            auto drive = std::make_unique<SataDrive>(*device);
            if (device->State == AHCI_DEVICE::kUsable && device->Type == AHCI_DEVICE::kAta && drive->Identify()) {
                drive->PortName = GetPortName(*device, bridge->Signature);
                drives.push_back(std::move(drive));
            }
        }
    }
}
