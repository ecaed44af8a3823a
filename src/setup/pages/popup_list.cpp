#include "setup/pages/popup_list.h"

#include "boot/menu/boot_now.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/style.h"
#include "textui/popups/post_popups.h"
#include "ui/controls/option_list.h"

namespace {

bool IsHiddenEntry(const MENU_ITEM& entry) {
    return entry.Kind == MENU_ITEM_HIDDEN_HOT_KEY || entry.Kind == MENU_ITEM_HIDDEN_CLOSE_KEY;
}

// The caller's indexes of the entries to show. Those that the build hides are marked so in the caller's array.
std::vector<UINT16> SelectShownEntries(std::span<MENU_ITEM> entries) {
    std::vector<UINT16> shown;
    for (size_t index = 0; index < entries.size(); ++index) {
        MENU_ITEM& entry = entries[index];
        if ((gBootMenuMarkDisabled || gHideHiddenOptions) && entry.StringId == kMenuHideableEntryId &&
            !IsHiddenEntry(entry)) {
            entry.Kind = MENU_ITEM_HIDDEN_HOT_KEY;
        }
        if (!IsHiddenEntry(entry)) {
            shown.push_back(static_cast<UINT16>(index));
        }
    }
    return shown;
}

std::u16string GetText(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    return GetHiiString(handle ? handle : kEngineStrings, id).value_or(u"");
}

// Callers that name no title mostly offer the files of a drive.
TextSource GetTitle(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    return id == kNoString ? TextSource(kStrSelectFileSystem) : TextSource(GetText(handle, id));
}

}  // namespace

std::optional<size_t> RunPopupList(TextSource title, TextSource help, std::vector<std::u16string> rows) {
    if (rows.empty()) {
        ShowNotice(kStrError, kStrNoValidFile);
        return std::nullopt;
    }
    // A chosen row ends the loop itself and leaves its index behind; Ok, Cancel and Esc end it without a choice.
    const auto no_choice = [] {
        gPopupChosenIndex = 0;
        gPopupChosen = false;
        EndModalDialog();
    };
    // The list and its buttons share one box of 512 x 360: the buttons stand in its last 60.
    constexpr int kListTop = 342;
    constexpr int kListHeight = 300;
    constexpr int kButtonTop = kListTop + kListHeight + 15;
    gPopupChosen = false;
    RunModalDialog(style::Dialog(style::kBandTop, kListTop + 360 - style::kBandTop)
                       .HidesInputPanel()
                       .Add({
                           style::Title(title).At(256, 239, 512, 36),
                           style::Paragraph(help).At(256, 277, 512, 55).Color(theme::kTextSecondary),
                           style::ListSeparator(256, 332, 512),
                           style::List([&rows] { return rows; }).At(256, kListTop, 512, kListHeight),
                           style::Button(kStrOk, no_choice).At(256 + 240, kButtonTop),
                           style::Button(kStrCancel, no_choice).At(256 + 380, kButtonTop),
                       }),
                   nullptr, true);
    return gPopupChosen ? std::optional<size_t>(gPopupChosenIndex) : std::nullopt;
}

EFI_STATUS EFIAPI GuiPopupList(EFI_HII_HANDLE handle, UINT16 title, UINT16 help, MENU_ITEM* entries, UINT16 count,
                               UINT16* selection) {
    if (!entries || !selection) {
        return EFI_INVALID_PARAMETER;
    }
    const std::vector<UINT16> shown = SelectShownEntries({entries, count});
    std::vector<std::u16string> rows;
    for (const UINT16 index : shown) {
        rows.push_back(GetText(handle, entries[index].StringId));
    }
    const std::optional<size_t> choice = RunPopupList(GetTitle(handle, title), GetText(handle, help), std::move(rows));
    if (!shown.empty()) {
        *selection = shown[choice.value_or(0)];
    }
    return choice ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
