#include "boot/launch/uefi_boot.h"

#include "boot/graphics/post_graphics.h"
#include "boot/launch/boot_paths.h"
#include "boot/launch/shell_notify.h"
#include "boot/post/bgrt.h"
#include "boot/post/security_violation.h"
#include "engine/consoles.h"
#include "engine/driver_health.h"
#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "platform/modules/boot_notifications.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/file_system.h"
#include "textui/drawing.h"
#include "textui/screen.h"

namespace {

constexpr UINT32 kStatusBootOptionLoadError = 0x03051002;
constexpr UINT32 kStatusBootOptionFailed = 0x03051003;

EFI_STATUS LoadAndReportViolation(const DevicePath& path, EFI_HANDLE& image) {
    const EFI_STATUS status = LoadBootImage(path, image);
    ShowSecurityViolation(status);
    return status;
}

EFI_HANDLE FindRemovableMediaVolume(const DevicePath& path) {
    if (const EFI_HANDLE usb = FindUsbBootFileSystem(path)) {
        return usb;
    }
    DevicePath remaining;
    const EFI_HANDLE volume = path.Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, &remaining);
    return remaining.empty() ? volume : nullptr;
}

// A drive only notices that its medium was changed when it is read.
void ProbeMedium(EFI_HANDLE volume) {
    if (auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(volume)) {
        if (const PoolBuffer block = PoolBuffer::Allocate(block_io->Media->BlockSize)) {
            block_io->ReadBlocks(block_io, block_io->Media->MediaId, 0, block.size(), block.data());
        }
    }
}

EFI_STATUS LoadRemovableMediaFile(const DevicePath& path, EFI_HANDLE& image) {
    const EFI_HANDLE volume = FindRemovableMediaVolume(path);
    const std::optional<DevicePath> file = volume ? GetRemovableMediaFilePath(volume) : std::nullopt;
    if (!file) {
        return EFI_NOT_FOUND;
    }
    ProbeMedium(volume);
    return LoadAndReportViolation(*file, image);
}

EFI_STATUS LoadWithFallbacks(const DevicePath& path, EFI_HANDLE& image) {
    EFI_STATUS status = LoadAndReportViolation(path, image);
    if (EFI_ERROR(status) && !EFI_ERROR(CheckBootDeviceHealth(path.get()))) {
        status = LoadAndReportViolation(path, image);
    }
    return EFI_ERROR(status) ? LoadRemovableMediaFile(path, image) : status;
}

// The BGRT describes the logo in the resolution in which it was drawn.
void RestorePostResolution() {
    if (gGop && gPostResolution.Width != 0 && gPostResolution.Height != 0 && gPostResolution != GetScreenResolution()) {
        SetGopModeNearest(gPostResolution);
    }
}

EFI_STATUS RunImage(EFI_HANDLE image, ByteSpan load_options) {
    if (gST->ConOut) {
        gST->ConOut->EnableCursor(gST->ConOut, false);
    }
    // The image may write to its options.
    Bytes options = ToBytes(load_options);
    if (auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image)) {
        loaded->LoadOptions = options.empty() ? nullptr : options.data();
        loaded->LoadOptionsSize = static_cast<UINT32>(options.size());
    }
    PrepareForUefiImage();
    const EFI_STATUS status = gBS->StartImage(image, nullptr, nullptr);
    CloseShellNotify();
    InvokeHook(HOOK_AFTER_UEFI_BOOT);
    SignalGuid(kAfterBootReturnedGuid);
    ClearGraphicsScreen();
    return status;
}

}  // namespace

void PrepareForUefiImage() {
    InvokeHook(HOOK_BEFORE_UEFI_BOOT, ClosePostKeyTimer);
    CloseShellNotify();
    RestorePostResolution();
    SignalGuid(kBeforeImageStartGuid);
    RegisterShellNotify();
}

void BlankConsole() {
    if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
        console->EnableCursor(console, false);
        console->SetAttribute(console, kHighlightAttribute);
        console->ClearScreen(console);
    }
    ForgetShownScreen();
    MarkRowsDirty(0, gScreenRows - 1);
}

EFI_STATUS BootUefiImage(const DevicePath& path, ByteSpan load_options, bool report_status) {
    const EFI_TPL caller_tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
    gBS->RestoreTPL(TPL_APPLICATION);
    const ScopeExit restore_tpl([caller_tpl] { gBS->RaiseTPL(caller_tpl); });
    const auto report = [report_status](UINT32 code) {
        if (report_status) {
            ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, code);
        }
    };

    // An option whose partition is gone fails before anything was tried to load.
    const std::optional<DevicePath> full_path = IsShortHdDevicePath(path) ? ExpandShortHdDevicePath(path) : path;
    if (!full_path) {
        return EFI_NOT_FOUND;
    }
    EFI_HANDLE image = nullptr;
    if (const EFI_STATUS status = LoadWithFallbacks(*full_path, image); EFI_ERROR(status)) {
        report(kStatusBootOptionLoadError);
        return status;
    }
    const EFI_STATUS status = RunImage(image, load_options);
    if (EFI_ERROR(status)) {
        report(kStatusBootOptionFailed);
        BlankConsole();
    } else {
        InvalidateBgrt();
    }
    return status;
}
