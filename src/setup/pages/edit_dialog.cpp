#include "setup/pages/edit_dialog.h"

#include "engine/hii_strings.h"
#include "platform/text.h"
#include "setup/page_display.h"
#include "setup/string_printf.h"
#include "setup/style.h"
#include "string_ids.h"

namespace {

void TakeOverString(EFI_HII_HANDLE handle, EFI_STRING_ID id, EFI_STRING_ID own_id) {
    if (const std::optional<std::u16string> text = GetHiiString(handle, id)) {
        SetStringPrintf(kEngineStrings, own_id, u"%s", *text);
    }
}

}  // namespace

std::optional<std::u16string> AskForText(TextSource title, TextSource message, std::u16string text, UINT16 max_length) {
    std::optional<std::u16string> answer;
    SETUP_ITEM* field = nullptr;
    const Action accept = [&] {
        answer = GetFieldText(*field);
        EndModalDialog();
    };
    constexpr int kBandHeight = 400;
    RunModalDialog(style::Dialog(style::kBandTop, kBandHeight)
                       .Add({
                           style::Title(title).At(222, 239, 512, 36),
                           style::Paragraph(message).At(222, 275, 512, 192),
                           style::EditBox()
                               .At(222, 475, 522, 30)
                               .Font(theme::kFontHeading)
                               .Text(text)
                               .Data([max_length] { return UI_DATA_TEXT_LIMITS{0, max_length}; })
                               .OnActivate(accept)
                               .As(field),
                           style::PrimaryButton(kStrOk, accept).At(470, 526),
                           style::Button(kStrCancel, EndModalDialog).At(610, 526),
                       }),
                   nullptr, true);
    return answer;
}

void GuiEditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID message, CHAR16* buffer, UINTN max_length) {
    // Other modules can call at any time.
    if (!buffer || !gRun.ShownPage) {
        return;
    }
    if (handle) {
        TakeOverString(handle, title, kStrEditBoxTitle);
        TakeOverString(handle, message, kStrEditBoxMessage);
    }
    const auto length = static_cast<UINT16>(std::min<UINTN>(max_length, UINT16_MAX));
    const std::u16string text(buffer, std::find(buffer, buffer + length, u'\0'));
    if (const auto answer = AskForText(kStrEditBoxTitle, kStrEditBoxMessage, text, length)) {
        buffer[answer->copy(buffer, length)] = u'\0';
    }
}
