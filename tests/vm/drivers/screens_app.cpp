// A boot image that shows the text popups of the POST manager on whatever console it was started with.

#include <array>

#include "platform/hardware.h"
#include "platform/image_main.h"
#include "platform/modules/post_manager.h"
#include "platform/services.h"
#include "platform/status_code.h"

namespace {

constexpr size_t kLongMessageLines = 40;  // More than any console has rows.

// "Line 01" to "Line 40", one a line.
std::array<CHAR16, kLongMessageLines * 9 + 1> LongMessage() {
    std::array<CHAR16, kLongMessageLines * 9 + 1> text{};
    size_t at = 0;
    for (size_t line = 1; line <= kLongMessageLines; ++line) {
        for (const CHAR16 c : std::u16string_view(u"Line ")) {
            text[at++] = c;
        }
        text[at++] = static_cast<CHAR16>(u'0' + line / 10);
        text[at++] = static_cast<CHAR16>(u'0' + line % 10);
        text[at++] = u'\r';
        text[at++] = u'\n';
    }
    return text;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    POST_MANAGER_PROTOCOL& post = *LocateProtocol<POST_MANAGER_PROTOCOL>();
    UINT8 button = 0;
    const auto message = LongMessage();
    post.DisplayMsgBoxEx(u"Long", message.data(), nullptr, 0, MSGBOX_TYPE_OK, nullptr, 0, nullptr, 0, &button, nullptr);
    Trace("screens: long %d", button);
    post.DisplayMsgBox(u"Test", u"Continue?", MSGBOX_TYPE_YES_NO, &button);
    Trace("screens: button %d", button);
    EFI_EVENT timer = nullptr;
    post.DisplayInfoBox(u"Note", u"That was all", 0, &timer);
    Trace("screens: info");
    Halt();
}
