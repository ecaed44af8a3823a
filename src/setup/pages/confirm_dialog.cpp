#include "setup/pages/confirm_dialog.h"

#include "boot/launch/launch.h"
#include "platform/text.h"
#include "setup/external_program.h"
#include "setup/plugins.h"
#include "setup/style.h"

namespace {

constexpr int kButtonY = 534;
constexpr int kFirstButtonX = 520;
constexpr int kSecondButtonX = 660;
constexpr int kOnlyButtonX = 480;

PAGE_ELEMENT BuildMessage(TextSource title, TextSource message) {
    return style::Dialog().HidesInputPanel().Add({
        style::Title(title).At(225, 239, 600, 36),
        style::Paragraph(message).At(225, 279, 600, 250),
    });
}

PAGE_ELEMENT BuildConfirmDialog(TextSource title, TextSource message, const CONFIRM_ACTION& action) {
    const Action ok = action.Ok ? action.Ok : [] { LaunchShell(kRemovableMediaFile); };
    const Action cancel = action.Cancel ? action.Cancel
                          : action.Ok
                              ? Action(GoBack)
                              : Action([] { gSetupPlugins.ShowStartPage ? gSetupPlugins.ShowStartPage() : GoBack(); });
    return BuildMessage(title, message)
        .Add({
            style::PrimaryButton(kStrOk, ok).At(kFirstButtonX, kButtonY),
            style::Button(kStrCancel, cancel).At(kSecondButtonX, kButtonY),
        });
}

}  // namespace

void ShowConfirmDialog(TextSource title, TextSource message, CONFIRM_ACTION action) {
    ShowPage(BuildConfirmDialog(title, message, action));
}

void ShowConfirmDialog(const CONFIRM_RECORD& text, CONFIRM_ACTION action) {
    ShowConfirmDialog(text.TitleId, GetHiiString(text.HiiHandle, text.MessageId).value_or(u""), std::move(action));
}

PAGE_ELEMENT BuildNotice(TextSource title, TextSource message) {
    return BuildConfirmDialog(title, message, {GoBack});
}

void ShowNotice(TextSource title, TextSource message) {
    ShowPage(BuildNotice(title, message));
}

bool GuiMessageBox(TextSource title, TextSource message, UINT8 type) {
    bool agreed = false;
    const Action agree = [&agreed] {
        agreed = true;
        EndModalDialog();
    };
    PAGE_ELEMENT dialog = BuildMessage(title, message);
    if (type == MSGBOX_TYPE_OK) {
        dialog.Add(style::PrimaryButton(kStrOk, agree).At(kOnlyButtonX, kButtonY));
    } else {
        const bool yes_no = type == MSGBOX_TYPE_YES_NO;
        dialog.Add({
            style::PrimaryButton(yes_no ? kStrYes : kStrOk, agree).At(kFirstButtonX, kButtonY),
            style::Button(yes_no ? kStrNo : kStrCancel, EndModalDialog).At(kSecondButtonX, kButtonY),
        });
    }
    RunModalDialog(dialog, nullptr, true);
    // What the box reported may have changed values that the page behind it shows.
    if (agreed && !gRun.DeleteOptionPage && gRun.CurrentPage) {
        RefreshChangedItems(*gRun.CurrentPage);
    }
    return agreed;
}

namespace {

EFI_STATUS Answer(TextSource title, TextSource message, UINT8 type, UINT8* answer) {
    const bool agreed = GuiMessageBox(std::move(title), std::move(message), type);
    if (answer) {
        *answer = agreed ? kFirstButton : kSecondButton;
    }
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS GuiMessageBoxIdText(EFI_STRING_ID title, const CHAR16* message, UINT8 type, UINT8* answer) {
    return Answer(title, std::u16string(ViewOf(message)), type, answer);
}

EFI_STATUS GuiMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID message, UINT8 type, UINT8* answer) {
    return Answer(title, message, type, answer);
}

EFI_STATUS EFIAPI GuiMessageBoxTexts(const CHAR16* title, const CHAR16* message, UINT8 type, UINT8* answer) {
    return Answer(std::u16string(ViewOf(title)), std::u16string(ViewOf(message)), type, answer);
}
