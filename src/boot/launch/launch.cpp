#include "boot/launch/launch.h"

#include <utility>
#include "boot/launch/uefi_boot.h"
#include "boot/legacy/legacy_bios.h"
#include "boot/legacy/legacy_priorities.h"
#include "boot/options/boot_options.h"
#include "boot/post/bgrt.h"
#include "boot/post/security_violation.h"
#include "engine/consoles.h"
#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "platform/modules/boot_notifications.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/file_system.h"
#include "platform/uefi/firmware_volume.h"
#include "textui/screen.h"

namespace {

constexpr VariableId kBootCurrentVariable{u"BootCurrent", kGlobalVariableGuid};
constexpr UINT32 kStatusReadyToBoot = 0x03051001;

void PrepareForLegacyBoot() {
    InvokeHook(HOOK_BEFORE_LEGACY_BOOT);
    RemoveBgrt();
}

void LeaveGraphicsMode() {
    auto mode = EfiConsoleControlScreenText;
    if (gConsoleControl && !EFI_ERROR(gConsoleControl->GetMode(gConsoleControl, &mode, nullptr, nullptr)) &&
        mode == EfiConsoleControlScreenGraphics) {
        SetConsoleMode(EfiConsoleControlScreenText);
        InvalidateBgrt();
    }
}

EFI_STATUS CallLegacyBoot(const DevicePath& path) {
    const EFI_STATUS status = LocateLegacyBios();
    return EFI_ERROR(status) ? status : gLegacyBios->LegacyBoot(gLegacyBios, path.get(), 0, nullptr);
}

EFI_STATUS BootLegacyDevice(const DevicePath& path) {
    LeaveGraphicsMode();
    PrepareForLegacyBoot();
    const EFI_STATUS status = CallLegacyBoot(path);
    ShowLegacySecurityViolation(status);
    InvokeHook(HOOK_AFTER_LEGACY_BOOT);
    return status;
}

EFI_STATUS HandOverToExternalBoot(bool legacy) {
    if (legacy) {
        PrepareForLegacyBoot();
    } else {
        PrepareForUefiImage();
    }
    const auto* external = LocateProtocol<EXTERNAL_BOOT_PROTOCOL>();
    return external ? external->Boot() : EFI_UNSUPPORTED;
}

// An image that ran may have added or removed volumes, so they are listed afresh for each attempt.
EFI_STATUS LaunchFromAnyHandle(const EFI_GUID& protocol, const DevicePath& file) {
    EFI_STATUS status = EFI_UNSUPPORTED;
    for (size_t cursor = 0; EFI_ERROR(status); ++cursor) {
        const std::vector<EFI_HANDLE> volumes = LocateHandles(protocol);
        if (cursor >= volumes.size()) {
            break;
        }
        if (std::optional<DevicePath> volume = DevicePath::OfHandle(volumes[cursor])) {
            status = LaunchBootOption(volume->Append(file), {}, false);
        }
    }
    return status;
}

}  // namespace

EFI_STATUS LaunchBootOption(const DevicePath& path, ByteSpan load_options, bool report_status) {
    const POST_STATE caller_state = std::exchange(gPostState, POST_STATE_BOOTING);
    if (const EFI_STATUS status = SignalEventGroup(kReadyToBootEventGroup); EFI_ERROR(status)) {
        return status;
    }
    ReportStatusCode(EFI_PROGRESS_CODE, kStatusReadyToBoot);

    const bool legacy = GetBbsDeviceType(path).has_value();
    if (gBootFlow == BOOT_FLOW_EXTERNAL_BOOT) {
        const EFI_STATUS status = HandOverToExternalBoot(legacy);
        SignalGuid(kAfterBootReturnedGuid);
        return status;
    }

    gScreenRows = kMaxScreenRows;
    gScreenColumns = kMaxScreenColumns;
    const EFI_STATUS status = legacy ? BootLegacyDevice(path) : BootUefiImage(path, load_options, report_status);
    gPostState = caller_state;
    if (legacy) {
        SignalGuid(kAfterBootReturnedGuid);
    }
    return status;
}

EFI_STATUS LaunchAsBootCurrent(const BOOT_OPTION_RECORD& option) {
    // The image may open setup, where the record can be deleted.
    const BOOT_OPTION_RECORD copy = option;  // NOLINT(performance-unnecessary-copy-initialization)
    WriteVariableAs(kBootCurrentVariable, kVolatileRuntime, copy.Option);
    const EFI_STATUS status = LaunchBootOption(copy.DevicePath, copy.LoadOptions, true);
    WriteVariable(kBootCurrentVariable, kVolatileRuntime, {});
    return status;
}

EFI_STATUS BootOptionByNumber(UINT16 number, std::span<const UINT16> order) {
    const BOOT_OPTION_RECORD* record = FindBootOption(number);
    if (!record) {
        return EFI_NOT_FOUND;
    }
    // For a UEFI option too: its loader may go on to a legacy boot.
    if (gBootFlow != BOOT_FLOW_EXTERNAL_BOOT) {
        PrepareLegacyBootPriorities(*record, order);
    }
    return LaunchAsBootCurrent(*record);
}

EFI_STATUS LaunchFvFile(const EFI_GUID& file) {
    return LaunchFromAnyHandle(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid,
                               DevicePath().AppendRecord(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{.FvFileName = file}));
}

EFI_STATUS LaunchFileFromAnyVolume(std::u16string_view path) {
    return LaunchFromAnyHandle(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, DevicePath().AppendFile(path));
}

void RepeatLegacyBootCurrent() {
    BbsInfo bbs;
    const std::optional<UINT16> current = ReadVariableAs<UINT16>(kBootCurrentVariable);
    const BOOT_OPTION_RECORD* record = current ? FindBootOption(*current) : nullptr;
    if (!record || EFI_ERROR(ReadBbsInfo(bbs))) {
        return;
    }
    // Each call tries the next device by priority.
    for (size_t device = 1; device < record->LegacyDevices.size(); ++device) {
        CallLegacyBoot(record->DevicePath);
    }
}
