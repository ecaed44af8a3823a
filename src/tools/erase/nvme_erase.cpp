#include "tools/erase/nvme_erase.h"

#include <algorithm>

#include "platform/device_path.h"
#include "platform/modules/ahci_bus.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/nvme.h"
#include "platform/uefi/pci_io.h"
#include "tools/board/ata_drive.h"

namespace {

using PassThru = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;

// In units of 100 ns.
constexpr UINT64 kIdentifyTimeout = 5'000'000;
constexpr UINT64 kFormatTimeout = 3'600'000'000;

// The secure-erase setting of Format NVM.
enum NvmeEraseMode : UINT32 { kNoErase, kUserDataErase, kCryptographicErase };

EFI_STATUS SendAdminCommand(PassThru& controller, EFI_NVM_EXPRESS_COMMAND command, MutableByteSpan data,
                            UINT64 timeout) {
    command.Flags = CDW10_VALID;
    EFI_NVM_EXPRESS_COMPLETION completion{};
    EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET packet{.CommandTimeout = timeout,
                                                    .TransferBuffer = data.data(),
                                                    .TransferLength = static_cast<UINT32>(data.size()),
                                                    .QueueType = NVME_ADMIN_QUEUE,
                                                    .NvmeCmd = &command,
                                                    .NvmeCompletion = &completion};
    return controller.PassThru(&controller, command.Nsid, &packet, nullptr);
}

EFI_STATUS NvmeIdentify(PassThru& controller, UINT32 namespace_id, NVME_IDENTIFY_SUBJECT subject,
                        MutableByteSpan data) {
    return SendAdminCommand(controller, {.Opcode = NVME_ADMIN_IDENTIFY, .Nsid = namespace_id, .Cdw10 = subject}, data,
                            kIdentifyTimeout);
}

EFI_STATUS NvmeFormat(PassThru& controller, UINT32 namespace_id, NvmeEraseMode mode, UINT8 lba_format) {
    return SendAdminCommand(
        controller,
        {.Opcode = NVME_ADMIN_FORMAT_NVM, .Nsid = namespace_id, .Cdw10 = mode << NVME_FORMAT_SES_SHIFT | lba_format},
        {}, kFormatTimeout);
}

// These cache modules report cryptographic erase and cannot do it.
constexpr UINT32 kCacheModuleId = 0x25228086;
constexpr UINT32 kCacheModuleSubsystems[] = {0x38068086, 0x38078086};

bool IsLimitedToUserDataErase(EFI_PCI_IO_PROTOCOL& pci) {
    UINT32 id = 0;
    UINT32 subsystem = 0;
    pci.Pci.Read(&pci, EfiPciIoWidthUint32, kPciIdOffset, 1, &id);
    pci.Pci.Read(&pci, EfiPciIoWidthUint32, kPciSubsystemIdOffset, 1, &subsystem);
    return id == kCacheModuleId &&
           std::ranges::find(kCacheModuleSubsystems, subsystem) != std::end(kCacheModuleSubsystems);
}

NvmeEraseMode ChooseEraseMode(EFI_HANDLE handle, const NVME_CONTROLLER_DATA& controller) {
    auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle);
    if (!pci || !(controller.Oacs & NVME_CONTROLLER_DATA::kFormatNvm)) {
        return kNoErase;
    }
    const bool cryptographic =
        (controller.Fna & NVME_CONTROLLER_DATA::kCryptographicErase) && !IsLimitedToUserDataErase(*pci);
    return cryptographic ? kCryptographicErase : kUserDataErase;
}

// 0 for a size that no drive can have.
UINT64 SectorSize(const NVME_NAMESPACE_DATA::LbaFormat& format) {
    constexpr UINT8 kLargestExponent = 39;
    return format.Lbads <= kLargestExponent ? UINT64{1} << format.Lbads : 0;
}

std::u16string DescribeSectorSize(UINT64 size) {
    constexpr UINT64 kAdvancedFormat = 4096;
    if (size == kAdvancedFormat) {
        return u"4 KB (RAID mode can not be supported)";
    }
    constexpr const CHAR16* kUnits[] = {u"B", u"KB", u"MB", u"GB"};
    size_t unit = 0;
    for (; size > 1000; size /= 1000) {
        ++unit;
    }
    return Format(u"%d %s", size, kUnits[unit]);
}

class NvmeDrive final : public SECURE_ERASE_DRIVE {
public:
    NvmeDrive(EFI_HANDLE handle, PassThru& pass_thru, UINT32 namespace_id, const NVME_CONTROLLER_DATA& controller,
              const NVME_NAMESPACE_DATA& name_space)
        : pass_thru_(pass_thru), namespace_id_(namespace_id), mode_(ChooseEraseMode(handle, controller)) {
        constexpr size_t kFormats = std::extent_v<decltype(name_space.Formats)>;
        PortName = u"M.2";
        ModelName = Trim(Widen(LoadString8(BytesOf(controller.ModelNumber))));
        State = mode_ == kNoErase ? EraseState::kNotSupported : EraseState::kReady;
        UINT64 bytes = 0;
        const bool overflows = __builtin_mul_overflow(
            name_space.Capacity, SectorSize(name_space.Formats[name_space.Flbas % kFormats]), &bytes);
        CapacityText = FormatCapacity(overflows ? 0 : bytes);
        for (const auto& format :
             std::span(name_space.Formats).first(std::min<size_t>(name_space.Nlbaf + 1, kFormats))) {
            LbaFormats.push_back(DescribeSectorSize(SectorSize(format)));
        }
    }

    SECURE_ERASE_RESULT Erase(UINT8 lba_format) override {
        const bool possible = mode_ != kNoErase && lba_format < LbaFormats.size();
        return possible && !EFI_ERROR(NvmeFormat(pass_thru_, namespace_id_, mode_, lba_format)) ? ERASE_OK
                                                                                                : ERASE_NOT_SUPPORTED;
    }

private:
    PassThru& pass_thru_;
    UINT32 namespace_id_;
    NvmeEraseMode mode_;
};

EFI_STATUS ScanController(EFI_HANDLE handle, PassThru& pass_thru, SecureEraseDrives& drives) {
    const auto controller = std::make_unique<NVME_CONTROLLER_DATA>();
    const auto name_space = std::make_unique<NVME_NAMESPACE_DATA>();
    for (UINT32 id = PassThru::kBeforeFirstNamespace;;) {
        EFI_STATUS status = pass_thru.GetNextNamespace(&pass_thru, &id);
        if (EFI_ERROR(status)) {
            return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
        }
        // Controllers differ in which namespace id they accept with this command.
        status = NvmeIdentify(pass_thru, id, NVME_IDENTIFY_CONTROLLER, MutableBytesOf(*controller));
        if (EFI_ERROR(status)) {
            status = NvmeIdentify(pass_thru, 0, NVME_IDENTIFY_CONTROLLER, MutableBytesOf(*controller));
        }
        if (!EFI_ERROR(status)) {
            status = NvmeIdentify(pass_thru, id, NVME_IDENTIFY_NAMESPACE, MutableBytesOf(*name_space));
        }
        if (EFI_ERROR(status)) {
            return status;
        }
        // A controller also counts the namespaces that it could have; those describe themselves with zeros.
        if (name_space->Capacity != 0 && DevicePath::OfHandle(handle)) {
            drives.push_back(std::make_unique<NvmeDrive>(handle, pass_thru, id, *controller, *name_space));
        }
    }
}

}  // namespace

EFI_STATUS ScanNvmeDrives(SecureEraseDrives& drives) {
    for (EFI_HANDLE handle : LocateHandles(NVME_CONTROLLER_PROTOCOL::kGuid)) {
        auto* pass_thru = HandleProtocol<PassThru>(handle);
        if (const EFI_STATUS status = pass_thru ? ScanController(handle, *pass_thru, drives) : EFI_SUCCESS;
            EFI_ERROR(status)) {
            return status;
        }
    }
    return EFI_SUCCESS;
}
