#include "update/internet/internet_front_end.h"

#include "platform/text.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/style.h"
#include "string_ids.h"
#include "update/flash/flash_page.h"
#include "update/flash/flash_steps.h"
#include "update/image_ids.h"
#include "update/internet/connection_pages.h"
#include "update/internet/download_progress.h"
#include "update/internet/network_stack.h"
#include "update/internet/update_server.h"

namespace {

PAGE_ELEMENT NotePanel(UINT16 icon, UINT16 title) {
    return style::Dialog().Add({
        style::Picture(icon).At(224, 270, 56, 56),
        style::Title(title).At(304, 262, 496, 36),
    });
}

void ShowMessage(UINT16 icon, UINT16 title, UINT16 explanation) {
    FlashPage::Get().Refresh();
    ShowPage(NotePanel(icon, title)
                 .Add({
                     style::Paragraph(explanation).At(304, 308, 496, 200),
                     style::PrimaryButton(kStrNetworkOk, GoBack).At(670, 524),
                 }));
}

void ShowServerFailure() {
    ShowMessage(image::kNetworkFailure, kStrFileNotFound, kStrServerConnectionFailed);
}

std::optional<ByteSpan> DownloadWithProgress(const IDEX_DATA& entry) {
    const DownloadProgress progress([] { return UpdateServer::Get().PercentDownloaded(); });
    return UpdateServer::Get().Download(entry);
}

void OnDownloadOkButton(IDEX_DATA entry, SETUP_ITEM& waiting_line) {
    SetItemVisible(waiting_line, true);
    PumpUi();
    if (const std::optional<ByteSpan> file = DownloadWithProgress(entry)) {
        FlashDownloadedFile(*file, u"Download successfully!");
    } else {
        ShowServerFailure();
    }
}

void OfferDownload(const IDEX_DATA& entry) {
    const PAGE_ELEMENT waiting_line = style::Caption(kStrDownloading).At(304, 472, 496, 28).Hidden();
    FlashPage::Get().Refresh();
    ShowPage(NotePanel(image::kNetworkDownload, kStrNetworkNote)
                 .Add({
                     style::Text(kStrLatestBiosFile).At(304, 304, 496, 28),
                     style::Heading(Widen(entry.Name)).At(304, 336, 496, 32).Color(theme::kAccent),
                     style::Paragraph(kStrAskDownload).At(304, 392, 496, 72),
                     waiting_line,
                     style::PrimaryButton(kStrNetworkOk,
                                          [entry, line = waiting_line.Item()] { OnDownloadOkButton(entry, *line); })
                         .At(530, 524),
                     style::Button(kStrCancel, GoBack).At(670, 524),
                 }));
}

void CheckForNewerImage() {
    const std::optional<IDEX_DATA> newest = UpdateServer::Get().FetchBiosIndex();
    if (!newest) {
        ShowServerFailure();
    } else if (newest->Version <= GetRunningVersion()) {
        ShowMessage(image::kNetworkUpToDate, kStrSmile, kStrAlreadyUpToDate);
    } else {
        OfferDownload(*newest);
    }
}

void OnConnectionResult(bool connected) {
    if (connected) {
        CheckForNewerImage();
    } else {
        ShowMessage(image::kNetworkFailure, kStrConnectionFailed, kStrCheckNetworkConnection);
    }
}

}  // namespace

bool EnableNetworkStack() {
    if (IsNetworkStackOn()) {
        return true;
    }
    const ItemRef asked_from = gRun.ShownPage;
    if (GuiMessageBox(kStrFlashUpdateTitle, kStrAskEnableNetworkStack, MSGBOX_TYPE_YES_NO)) {
        if (EFI_ERROR(SwitchNetworkStackOn())) {
            GuiMessageBox(kStrFlashUpdateTitle, kStrNetworkStackNotSaved);
        } else {
            gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
        }
    }
    ShowPage(asked_from);
    return false;
}

void OpenInternetUpdate() {
    if (!EnableNetworkStack()) {
        return;
    }
    if (UpdateServer::Get().IsConnected()) {
        CheckForNewerImage();
    } else {
        ShowConnectionTypePage(OnConnectionResult);
    }
}
