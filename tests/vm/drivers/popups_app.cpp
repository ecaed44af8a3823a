// Another module's use of the POST manager: shows each kind of popup in turn and reports what came back.

#include "platform/hardware.h"
#include "platform/image_main.h"
#include "platform/modules/post_manager.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"
#include "string_ids.h"

namespace {

// The driver's own strings.
const auto kStrings = reinterpret_cast<EFI_HII_HANDLE>(~UINTN{0});

// Leaves the screen as it is until x is pressed. Any other key may be a repeat of the one that closed the last box,
// which a slow host can hold down past the keyboard's repeat delay.
void WaitForX() {
    // A zeroed key lets the loop start, and a failed read that leaves it unchanged simply leads to
    // another wait.
    EFI_INPUT_KEY key{};
    while (key.UnicodeChar != u'x') {
        UINTN index = 0;
        gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
        gST->ConIn->ReadKeyStroke(gST->ConIn, &key);
    }
}

// Button answers come back through one shared variable, traced after each yes/no box. The last box
// offers three custom buttons and one hot key, and there the hot key's scan code is traced
// instead.
void ShowMessageBoxes(POST_MANAGER_PROTOCOL& post) {
    UINT8 button = 0;
    for (int i = 0; i < 3; ++i) {
        post.DisplayMsgBox(u"Test", u"Continue?", MSGBOX_TYPE_YES_NO, &button);
        Trace("popups: button %d", button);
    }
    const UINT16 buttons[] = {kStrYes, kStrNo, kStrCancel};
    const POPUP_HOT_KEY hot_key{SCAN_F2, 0, 0};
    POPUP_HOT_KEY key{};
    {
        // The raised level covers just this one box. Firmware refuses WaitForEvent above
        // application level, so the box has to get its keys another way. The level drops again
        // before the trace below.
        const ScopedTpl tpl(TPL_CALLBACK);
        post.DisplayMsgBoxEx(u"Custom", u"Three ways to go", nullptr, 3, MSGBOX_TYPE_CUSTOM, buttons, 3, &hot_key, 1,
                             &button, &key);
    }
    Trace("popups: hot key %d", key.ScanCode);
}

void ShowProgress(POST_MANAGER_PROTOCOL& post) {
    // The text is 41 columns wide, so its length is odd.
    const CHAR16* message = u"Copying the forty-one column long message";
    void* box = nullptr;
    post.DisplayProgress(PROGRESS_BOX_OPEN, u"Progress", message, u"Any key goes on", 0, &box, nullptr);
    // The box stays at 37 until a key with a character arrives, then at 100 until the next one.
    // The key is declared inside the loop, so the first press cannot also end the second round.
    for (const UINTN percent : {37, 100}) {
        POPUP_HOT_KEY key{};
        while (key.UnicodeChar == 0) {
            post.DisplayProgress(PROGRESS_BOX_UPDATE, nullptr, message, nullptr, percent, &box, &key);
        }
    }
    post.DisplayProgress(PROGRESS_BOX_CLOSE, nullptr, nullptr, nullptr, 0, &box, nullptr);
}

void ShowMenu(POST_MANAGER_PROTOCOL& post) {
    MENU_ITEM items[] = {{.StringId = kStrSunday},
                         {.StringId = kMenuSeparatorId},
                         {.StringId = kStrMonday, .Kind = MENU_ITEM_DISABLED},
                         {.StringId = kStrTuesday, .Kind = MENU_ITEM_HIDDEN_HOT_KEY},
                         {.StringId = kStrFriday}};
    for (int i = 0; i < 2; ++i) {
        // Starting each round at 0 keeps the first round's choice out of the second trace.
        UINT16 index = 0;
        const EFI_STATUS status = post.DisplayPopupMenu(nullptr, kStrWarning, kStrGeneralHelp, items, 5, &index);
        Trace("popups: menu %r %d", status, index);
    }
    // Leaves the screen after the second menu in view before the next menu opens.
    WaitForX();
    // Both entries are of hidden kinds, so this menu has no ordinary item. Its status alone is
    // traced.
    MENU_ITEM hidden[] = {{.StringId = kStrSunday, .Kind = MENU_ITEM_HIDDEN_HOT_KEY},
                          {.StringId = kStrMonday, .Kind = MENU_ITEM_HIDDEN_CLOSE_KEY}};
    UINT16 index = 0;
    Trace("popups: hidden menu %r", post.DisplayPopupMenu(nullptr, kStrWarning, 0, hidden, 2, &index));
}

void ShowTextBox(POST_MANAGER_PROTOCOL& post) {
    for (const CHAR16* start : {u"", u"7"}) {
        // Eight characters, the MaxLength given below, plus the terminator.
        CHAR16 digits[9] = u"";
        CHAR16 secret[9] = u"";
        // One character is enough to preset a field, because the rest of the array is already
        // zero: "7" becomes a 7 followed by its terminator.
        digits[0] = secret[0] = start[0];
        TEXT_BOX_FIELD fields[] = {
            {.LabelId = kStrMonday, .MaxLength = 8, .Filter = TEXT_BOX_FILTER_DIGITS, .Text = digits},
            {.LabelId = kStrFriday, .MaxLength = 8, .Masked = 1, .Text = secret}};
        const EFI_STATUS status = post.DisplayTextBox(kStrings, kStrCreateNewPassword, fields, 2, nullptr);
        // Unary plus turns the arrays into plain pointers for the trace. The closing full stop
        // shows where the second text ends.
        Trace("popups: fields %r %s %s.", status, +digits, +secret);
    }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    POST_MANAGER_PROTOCOL& post = *LocateProtocol<POST_MANAGER_PROTOCOL>();
    ShowMessageBoxes(post);
    ShowProgress(post);
    ShowMenu(post);
    ShowTextBox(post);
    EFI_EVENT timer = nullptr;
    post.DisplayInfoBox(u"Note", u"That was all", 0, &timer);
    // No return statement follows, so the function relies on Halt not coming back.
    Halt();
}
