#include "setup/pages/save_dialog.h"

#include "engine/hii_strings.h"
#include "setup/page_display.h"
#include "setup/pages/confirm_actions.h"
#include "setup/plugins.h"
#include "setup/questions/change_log.h"
#include "setup/style.h"
#include "string_ids.h"

namespace {

PAGE_ELEMENT BuildChangeDialog(EFI_STRING_ID title, EFI_STRING_ID text, std::vector<std::u16string> lines) {
    if (lines.empty()) {
        lines.push_back(GetEngineString(kStrNoChanges));
    }
    return style::Dialog(style::kBandTop, 410)
        .Add({
            style::Title(title).At(256, 239, 512, 36),
            style::Text(text).At(256, 275, 512, 28),
            style::ListSeparator(256, 304, 512),
            style::List([lines = std::move(lines)] { return lines; }).At(256, 316, 512, 240),
        });
}

PAGE_ELEMENT CancelButton() {
    return style::Button(kStrCancel, GoBack).At(638, 594);
}

void SaveAndResetOk() {
    // After the settings, so that the log cannot tell of a save that failed.
    SaveAndLeaveSetup(true, [] {
        const EFI_STATUS log = StoreChangeLog();
        const EFI_STATUS favourites = gSetupPlugins.SavePinFav();
        return EFI_ERROR(log) ? log : favourites;
    });
}

}  // namespace

void ShowSaveAndResetDialog() {
    const PAGE_ELEMENT ok = style::PrimaryButton(kStrOk, SaveAndResetOk).At(498, 594);
    ShowPage(BuildChangeDialog(kStrSaveAndReset, kStrSaveAndResetQuestion, BuildChangeLog()).Add({ok, CancelButton()}),
             ok.Item());
}

void OpenLastModified() {
    ShowPage(BuildChangeDialog(kStrLastModifiedTitle, kStrLastModifiedText, LoadEventLogLines()).Add(CancelButton()));
}
