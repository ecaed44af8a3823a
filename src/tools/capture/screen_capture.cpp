#include "tools/capture/screen_capture.h"

#include "boot/graphics/bmp_header.h"
#include "platform/print.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/style.h"
#include "string_ids.h"
#include "tools/storage/file_browser.h"
#include "tools/storage/save_file.h"
#include "ui/render/compositor.h"

namespace {

struct Capture {
    bool Busy = false;
};

// Empty when memory is short.
PoolBuffer CopyScreenAsBmp() {
    const CCompositor& compositor = CCompositor::GetInstance();
    const ByteSpan pixels = compositor.GetScreenPixels();
    const BMP_HEADER header{
        .FileSize = static_cast<UINT32>(sizeof(BMP_HEADER) + pixels.size()),
        .PixelOffset = sizeof(BMP_HEADER),
        .Width = static_cast<UINT32>(compositor.GetScreenRect().Width()),
        .Height = static_cast<UINT32>(compositor.GetScreenRect().Height()),
        .BitsPerPixel = 32,
        .ImageSize = static_cast<UINT32>(pixels.size()),
    };
    PoolBuffer bmp = PoolBuffer::Allocate(header.FileSize);
    if (Store(bmp.span(), 0, header)) {
        const size_t row_size = header.RowSize();
        for (size_t row = 0; row < header.Height; ++row) {
            StoreBytes(bmp.span(), bmp.size() - (row + 1) * row_size, pixels.subspan(row * row_size, row_size));
        }
    }
    return bmp;
}

const FILE_SYSTEM* AskForDrive(const std::vector<FILE_SYSTEM>& drives) {
    const FILE_SYSTEM* choice = nullptr;
    const auto choose = [&](UINT64 row) {
        choice = &drives[row];
        EndModalDialog();
    };
    RunModalDialog(style::Dialog(style::kBandTop, 410)
                       .Add({
                           style::Title(kStrCaptureSelectDrive).At(256, 239, 512, 30),
                           style::ListSeparator(256, 269, 512),
                           BuildLabelList(drives).At(256, 279, 512, 300).OnNumber(choose),
                           style::Button(kStrCancel, EndModalDialog).At(638, 591),
                       }));
    return choice;
}

std::u16string NameAfterClock() {
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    constexpr int kCentury = 2000;
    return Format(u"%02d%02d%02d%02d%02d%02d.BMP", now.Year - kCentury, now.Month, now.Day, now.Hour, now.Minute,
                  now.Second);
}

void SaveScreenshotToDrive(const FILE_SYSTEM_LIST& drives, const FILE_SYSTEM& drive, ByteSpan bmp) {
    const std::u16string path = drive.Name + NameAfterClock();
    const SaveResult result = SaveFile(drives, path, bmp);
    if (result == SaveResult::kSaved) {
        GuiMessageBox(kStrCaptureSucceeded, Format(u"%s %s", TextSource(kStrCaptureSavedIn)(), path));
    } else {
        GuiMessageBox(kStrCaptureFailed,
                      result == SaveResult::kCannotCreate ? kStrNtfsNotSupported : kStrCaptureOutOfResources);
    }
}

}  // namespace

void ScreenCaptureHotKey() {
    Capture& capture = gRun.State<Capture>();
    if (capture.Busy) {
        return;
    }
    const ScopedValue busy(capture.Busy, true);
    // The dialogs below return to whatever is shown now, which may be a dialog that still waits for its answer.
    const ScopedValue no_dialog(gRun.ModalDialog, nullptr);
    const ScopedValue return_page(gRun.CurrentPage, gRun.ShownPage);
    const ScopedValue return_focus(gRun.CurrentFocus, FindFocusedItem(*gRun.ShownPage));

    const FILE_SYSTEM_LIST drives = BuildFileSystemList();
    if (drives.Usb.empty()) {
        GuiMessageBox(kStrCaptureFailed, kStrCaptureNeedsDrive);
        return;
    }
    const PoolBuffer bmp = CopyScreenAsBmp();
    if (const FILE_SYSTEM* drive = AskForDrive(drives.Usb)) {
        SaveScreenshotToDrive(drives, *drive, bmp.span());
    }
}
