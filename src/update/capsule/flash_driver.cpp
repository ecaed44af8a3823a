#include "update/capsule/flash_driver.h"

#include "platform/build_settings.h"
#include "platform/hardware.h"
#include "platform/modules/console_control.h"
#include "platform/modules/flash_driver.h"
#include "platform/print.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "platform/uefi/firmware_volume.h"
#include "update/capsule/firmware_search.h"

using namespace std::chrono_literals;

namespace {

// Their meaning is the flash driver's.
constexpr UINT32 kOptionWord = 0x00040101;
constexpr UINTN kOperationMode = 16;

constexpr size_t kMaxReasonLength = 255;
constexpr UINT16 kPostCodePort = 0x80;
constexpr UINT8 kResetFailedPostCode = 0x55;

// The driver's progress function has no context argument.
struct RunningWrite {
    const UINT32* remaining;
    UINT32 total;
    const FlashProgress& report;
};
const RunningWrite* gRunningWrite = nullptr;

void EFIAPI IgnoreProgress() {}

void EFIAPI OnFlashProgress() {
    if (gRunningWrite && *gRunningWrite->remaining <= gRunningWrite->total) {
        gRunningWrite->report(gRunningWrite->total - *gRunningWrite->remaining, gRunningWrite->total);
    }
}

void UninstallFlashDrivers() {
    for (EFI_HANDLE handle : LocateHandles(FLASH_DRIVER_PROTOCOL::kGuid)) {
        UninstallProtocol(FLASH_DRIVER_PROTOCOL::kGuid, HandleProtocol<FLASH_DRIVER_PROTOCOL>(handle), handle);
    }
}

void LockKeyboard(bool extended_reset) {
    if (auto* console_control = LocateProtocol<EFI_CONSOLE_CONTROL_PROTOCOL>()) {
        console_control->LockStdIn(console_control, gBuildSettings.ConsoleLockWord);
    }
    if (gST->ConIn) {
        gST->ConIn->Reset(gST->ConIn, extended_reset);
    }
}

}  // namespace

ByteSpan FirmwareImageOf(ByteSpan file) {
    const auto header = Load<FW_CAPSULE_HEADER>(file);
    const bool is_capsule =
        header && header->CapsuleGuid == FLASH_CAPSULE_GUID && header->CapsuleImageSize == file.size();
    return is_capsule ? Tail(file, header->RomImageOffset) : file;
}

EFI_STATUS LoadFlashDriverFromCapsule(ByteSpan file) {
    FirmwareSearch search;
    FFS_SECTION driver;
    EFI_STATUS status = search.FindFfsSection(FirmwareImageOf(file), gFlashDriverFileGuid, EFI_SECTION_PE32, driver);
    if (EFI_ERROR(status)) {
        return status;
    }
    UninstallFlashDrivers();
    EFI_HANDLE image = nullptr;
    status = gBS->LoadImage(false, gImageHandle, nullptr, driver.Data.data(), driver.Data.size(), &image);
    // This one refusal leaves the image in memory.
    if (status == EFI_SECURITY_VIOLATION) {
        gBS->UnloadImage(image);
    }
    return EFI_ERROR(status) ? status : gBS->StartImage(image, nullptr, nullptr);
}

std::optional<BIOS_IDENTITY> ReadFlashDriverIdentity() {
    const auto* driver = LocateProtocol<FLASH_DRIVER_PROTOCOL>();
    if (!driver) {
        return std::nullopt;
    }
    const FLASH_DRIVER_INFO& info = *driver->Info;
    return BIOS_IDENTITY{Widen(ViewOf(info.Model)), Widen(ViewOf(info.VersionPart1)) + Widen(ViewOf(info.VersionPart2)),
                         Widen(ViewOf(info.Date))};
}

EFI_STATUS VerifyFlashImage(ByteSpan file) {
    const auto* driver = LocateProtocol<FLASH_DRIVER_PROTOCOL>();
    if (!driver) {
        return EFI_NOT_FOUND;
    }
    *driver->Info->OptionWord = kOptionWord;
    return driver->VerifyImage(file.data(), IgnoreProgress, kOperationMode) == 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS WriteFlashImage(ByteSpan file, const FlashProgress& on_progress, std::u16string& reason) {
    const auto* driver = LocateProtocol<FLASH_DRIVER_PROTOCOL>();
    if (!driver) {
        return EFI_NOT_FOUND;
    }
    LockKeyboard(false);
    const RunningWrite write{driver->Info->ProgressWord, *driver->Info->ProgressWord, on_progress};
    const ScopedValue running(gRunningWrite, &write);
    on_progress(0, write.total);

    *driver->Info->OptionWord = kOptionWord;
    if (driver->UpdateFlash(file.data(), OnFlashProgress, kOperationMode) != 0) {
        reason = Widen(ViewOf(driver->Info->ErrorText).substr(0, kMaxReasonLength));
        return EFI_UNSUPPORTED;
    }
    Stall(500ms);
    return EFI_SUCCESS;
}

void ResetAfterUpdate(const std::function<void()>& notify_user) {
    const Event timer = Event::After(5s, ResetCold, TPL_NOTIFY);
    LockKeyboard(true);
    Trace("Flash: written, resetting in 5 s");
    notify_user();
    ResetCold();
}

void ResetCold() {
    Trace("Flash: resetting");
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    while (true) {
        WritePort(kPostCodePort, kResetFailedPostCode);
        CpuPause();
    }
}
