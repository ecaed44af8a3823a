#include "board/modules/hardware/drives.h"

#include <list>
#include <utility>

#include "board/modules/hardware/pci_bus.h"
#include "boot/post/restart_markers.h"
#include "platform/device_path.h"
#include "platform/modules/ahci_bus.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"
#include "platform/uefi/ata.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/nvme.h"
#include "platform/variables.h"

namespace {

constexpr UINT64 kSectorSize = 512;
constexpr std::chrono::seconds kEraseDuration{3};

enum class Kind { kSsd, kSsdThatFreezes, kHardDisk, kOptical };

struct DriveModel {
    UINT8 Port;
    Kind Type;
    std::string_view Name;
    UINT64 Capacity;
};

constexpr DriveModel kModels[] = {
    {0, Kind::kSsd, "Halden SSD 500", 500'107'862'016},
    {1, Kind::kHardDisk, "Norvik HD20", 2'000'398'934'016},
    {4, Kind::kSsdThatFreezes, "Tessera SSD 250", 250'059'350'016},
    {5, Kind::kOptical, "Norvik DVD-RW", 0},
};

ATA_IDENTIFY_DATA MakeIdentity(const DriveModel& model) {
    constexpr UINT16 kHardDiskRpm = 7200;
    ATA_IDENTIFY_DATA identity{};
    for (size_t i = 0; i < sizeof(identity.Model); ++i) {
        identity.Model[i ^ 1] = i < model.Name.size() ? model.Name[i] : ' ';
    }
    if (model.Type == Kind::kOptical) {
        identity.Configuration = ATA_IDENTIFY_DATA::kAtapi;
        return identity;
    }
    identity.CommandSets = ATA_IDENTIFY_DATA::kAddressing48Bit;
    identity.Sectors48 = model.Capacity / kSectorSize;
    identity.EraseTime = 1;
    identity.RotationRate = model.Type == Kind::kHardDisk ? kHardDiskRpm : ATA_IDENTIFY_DATA::kSolidState;
    identity.Security.Supported = true;
    // A board freezes its drives' security at power-on, except on the restart that secure erase asks for.
    identity.Security.Frozen =
        model.Type == Kind::kSsdThatFreezes && ReadVariableAs<UINT8>(kSecureEraseMarker).value_or(0) == 0;
    return identity;
}

class Drive : public AHCI_DEVICE, public EFI_DISK_INFO_PROTOCOL {
public:
    Drive(const DriveModel& model, AHCI_BUS_PROTOCOL& bus)
        : AHCI_DEVICE{model.Port, kUsable, model.Type == Kind::kOptical ? kAtapi : kAta, &bus},
          EFI_DISK_INFO_PROTOCOL{kDiskInfoAhciInterface, NoInquiry, CopyIdentity, NoSenseData, GetPort},
          identity_(MakeIdentity(model)) {
        path_.AppendRecord(ACPI_HID_DEVICE_PATH{.HID = kPciRootBridgeHid});
        for (PciAddress step : {kChipsetRootPort, kChipsetSata}) {
            path_.AppendRecord(PCI_DEVICE_PATH{.Function = step.Function, .Device = step.Device});
        }
        DevicePath = path_.AppendRecord(SATA_DEVICE_PATH{.HBAPortNumber = model.Port}).get();
    }

    EFI_STATUS Execute(const ATA_COMMAND_BLOCK& block) {
        const MutableByteSpan data(static_cast<UINT8*>(block.Buffer), block.ByteCount);
        const bool prepared = std::exchange(prepared_, false);
        if (block.Command == ATA_IDENTIFY_DEVICE) {
            return Store(data, 0, identity_) ? EFI_SUCCESS : EFI_BAD_BUFFER_SIZE;
        }
        Trace("SATA port %d: security command %02x", PortNumber, block.Command);
        if (!identity_.Security.Supported || identity_.Security.Frozen) {
            return EFI_DEVICE_ERROR;
        }
        const std::string given =
            LoadString8(BytesOf(Load<ATA_SECURITY_DATA>(data).value_or(ATA_SECURITY_DATA{}).Password));
        switch (block.Command) {
        case ATA_SECURITY_SET_PASSWORD:
            password_ = given;
            identity_.Security.Enabled = true;
            return EFI_SUCCESS;
        case ATA_SECURITY_ERASE_PREPARE:
            prepared_ = true;
            return EFI_SUCCESS;
        case ATA_SECURITY_ERASE_UNIT:
            if (!prepared) {
                return EFI_DEVICE_ERROR;
            }
            Stall(kEraseDuration);
            return ClearPassword(given);
        case ATA_SECURITY_DISABLE_PASSWORD:
            return ClearPassword(given);
        default:
            return EFI_DEVICE_ERROR;
        }
    }

private:
    static EFI_STATUS EFIAPI NoInquiry(EFI_DISK_INFO_PROTOCOL*, void*, UINT32*) { return EFI_NOT_FOUND; }
    static EFI_STATUS EFIAPI NoSenseData(EFI_DISK_INFO_PROTOCOL*, void*, UINT32*, UINT8*) { return EFI_NOT_FOUND; }

    static EFI_STATUS EFIAPI CopyIdentity(EFI_DISK_INFO_PROTOCOL* self, void* data, UINT32* size) {
        const UINT32 room = std::exchange(*size, sizeof(ATA_IDENTIFY_DATA));
        return Store({static_cast<UINT8*>(data), room}, 0, static_cast<Drive*>(self)->identity_) ? EFI_SUCCESS
                                                                                                 : EFI_BUFFER_TOO_SMALL;
    }

    static EFI_STATUS EFIAPI GetPort(EFI_DISK_INFO_PROTOCOL* self, UINT32* channel, UINT32* device) {
        *channel = static_cast<Drive*>(self)->PortNumber;
        *device = 0;
        return EFI_SUCCESS;
    }

    EFI_STATUS ClearPassword(const std::string& given) {
        if (!identity_.Security.Enabled || given != password_) {
            return EFI_DEVICE_ERROR;
        }
        identity_.Security.Enabled = false;
        return EFI_SUCCESS;
    }

    ::DevicePath path_;
    ATA_IDENTIFY_DATA identity_;
    std::string password_;
    bool prepared_ = false;
};

EFI_STATUS EFIAPI ExecuteNonDataCommand(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* block) {
    return static_cast<Drive*>(device)->Execute(*block);
}

EFI_STATUS EFIAPI ExecutePioDataCommand(AHCI_DEVICE* device, ATA_COMMAND_BLOCK* block, ATA_DIRECTION) {
    return ExecuteNonDataCommand(device, block);
}

AHCI_BUS_PROTOCOL gBus{nullptr, ExecutePioDataCommand, ExecuteNonDataCommand};
std::list<Drive> gDrives;

const StateReset kReset([] { gDrives.clear(); });

}  // namespace

void InstallDrives() {
    AHCI_DEVICE** link = &gBus.FirstDevice;
    for (const DriveModel& model : kModels) {
        Drive& drive = gDrives.emplace_back(model, gBus);
        *std::exchange(link, &drive.Next) = &drive;
        EFI_HANDLE handle = nullptr;
        InstallProtocol(drive.DevicePath, &handle);
        InstallProtocol<EFI_DISK_INFO_PROTOCOL>(&drive, &handle);
    }
    InstallProtocol(&gBus);
    for (EFI_HANDLE controller : LocateHandles(EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL::kGuid)) {
        InstallProtocol(NVME_CONTROLLER_PROTOCOL::kGuid, nullptr, &controller);
    }
}
