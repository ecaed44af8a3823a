// The POST manager's popups that are made of a MESSAGE_BOX.

#include <algorithm>
#include <memory>
#include <span>

#include "platform/key_reader.h"
#include "platform/state_reset.h"
#include "platform/text.h"
#include "textui/popups/message_box.h"
#include "textui/popups/post_popups.h"

namespace {

constexpr UINT16 kMaxCustomButtons = 4;
constexpr std::chrono::milliseconds kProgressKeyWait{50};
constexpr UINTN kMaxInfoBoxSeconds = UINT32_MAX;  // Keeps the timer's arithmetic from overflowing.
const CONFIRM_RECORD kProgressRecord{kStrProgressBoxTitle, kStrProgressBoxMessage};

struct InfoBox {
    std::unique_ptr<MESSAGE_BOX> Box;
    Event Timer;
};

// Each kind of box adds its two strings once and overwrites them from then on.
CONFIRM_RECORD gMsgBoxRecord;
CONFIRM_RECORD gMsgBoxExRecord;
CONFIRM_RECORD gInfoBoxRecord;

InfoBox gInfoBox;
std::vector<std::unique_ptr<MESSAGE_BOX>> gProgressBoxes;

const StateReset kReset([] {
    gMsgBoxRecord = gMsgBoxExRecord = gInfoBoxRecord = {};
    gInfoBox = {};
    gProgressBoxes.clear();
});

void StoreText(EFI_STRING_ID& id, const CHAR16* text) {
    if (const EFI_STRING_ID stored = SetStringAllLanguages(kEngineStrings, id, ViewOf(text)); stored != kNoString) {
        id = stored;
    }
}

CONFIRM_RECORD StoreTexts(CONFIRM_RECORD& record, const CHAR16* title, const CHAR16* message) {
    StoreText(record.TitleId, title);
    StoreText(record.MessageId, message);
    return {title ? record.TitleId : EFI_STRING_ID{0}, record.MessageId};
}

std::optional<std::u16string> OptionalText(const CHAR16* text) {
    return text ? std::optional<std::u16string>(text) : std::nullopt;
}

template <typename T>
void StoreIfWanted(T* out, const T& value) {
    if (out) {
        *out = value;
    }
}

POPUP_HOT_KEY ToHotKey(const UI_KEY_RECORD& key) {
    return {key.ScanCode, key.UnicodeChar, key.KeyShiftState};
}

bool MatchesAny(const TextAction& action, std::span<const POPUP_HOT_KEY> hot_keys) {
    return std::ranges::any_of(hot_keys, [&](const POPUP_HOT_KEY& key) {
        return action.MatchesKey(key.ScanCode, key.UnicodeChar, key.ShiftState);
    });
}

void CloseInfoBox() {
    gInfoBox = {};
}

void* OpenProgressBox(const CHAR16* title, const CHAR16* message, const CHAR16* legend) {
    CONFIRM_RECORD record = kProgressRecord;
    auto box = std::make_unique<MESSAGE_BOX>(StoreTexts(record, title, message),
                                             MessageBoxOptions{.Type = MSGBOX_TYPE_PROGRESS});
    box->Legend = OptionalText(legend);
    box->Draw();
    return gProgressBoxes.emplace_back(std::move(box)).get();
}

void UpdateProgressBox(MESSAGE_BOX& box, const CHAR16* message, UINTN percent, POPUP_HOT_KEY* key) {
    box.SetPercent(percent);
    if (message) {
        SetStringAllLanguages(kEngineStrings, kProgressRecord.MessageId, message);
        box.SetMessage(message);
    }
    box.Draw();
    if (const std::optional<UI_KEY_RECORD> pressed = KeyReader().ReadKeyWithTimeout(kProgressKeyWait)) {
        StoreIfWanted(key, ToHotKey(*pressed));
    }
}

}  // namespace

EFI_STATUS ShowMsgBox(const CHAR16* title, const CHAR16* message, UINT8 type, UINT8* button) {
    const UINT8 choice = RunMessageBox(StoreTexts(gMsgBoxRecord, title, message), type);
    StoreIfWanted(button, choice);
    return choice == kNoButton ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

EFI_STATUS ShowMsgBoxEx(const CHAR16* title, const CHAR16* message, const CHAR16* legend, UINT32 category, UINT8 type,
                        const UINT16* button_ids, UINT16 button_count, const POPUP_HOT_KEY* hot_keys,
                        UINT16 hot_key_count, UINT8* button, POPUP_HOT_KEY* hot_key) {
    if (!gST->ConIn) {
        return EFI_NOT_READY;
    }
    const bool custom = MessageBoxButtons(type) == MSGBOX_TYPE_CUSTOM;
    if (!title || !message || (custom && button_count == 0) || (button_count != 0 && !button_ids) ||
        (hot_key_count != 0 && !hot_keys)) {
        return EFI_INVALID_PARAMETER;
    }
    if (custom && button_count > kMaxCustomButtons) {
        return EFI_UNSUPPORTED;
    }

    PopupActionReader reader;
    MESSAGE_BOX box(
        StoreTexts(gMsgBoxExRecord, title, message),
        {type, category & ~kMsgBoxClearScreen, OptionalText(legend), {button_ids, button_ids + button_count}});
    if ((category & kMsgBoxClearScreen) != 0) {
        ClearTextScreen();
    }
    const bool ends_with_any_key = hot_key_count == 0 && MessageBoxButtons(type) == MSGBOX_TYPE_NONE;
    while (!box.Choice()) {
        box.Draw();
        TextAction& action = reader.WaitForAction();
        box.HandleAction(action);
        if (MatchesAny(action, {hot_keys, hot_key_count})) {
            StoreIfWanted(hot_key, ToHotKey(*action.Key()));
            return EFI_SUCCESS;
        }
        if (ends_with_any_key && action.Key()) {
            return EFI_SUCCESS;
        }
    }
    StoreIfWanted(button, *box.Choice());
    return EFI_SUCCESS;
}

EFI_STATUS ShowProgressBox(UINT8 action, const CHAR16* title, const CHAR16* message, const CHAR16* legend,
                           UINTN percent, void** box, POPUP_HOT_KEY* key) {
    if (action < PROGRESS_BOX_OPEN || action > PROGRESS_BOX_CLOSE) {
        return EFI_SUCCESS;
    }
    if (!box) {
        return EFI_UNSUPPORTED;
    }
    if (action == PROGRESS_BOX_OPEN) {
        *box = OpenProgressBox(title, message, legend);
        return EFI_SUCCESS;
    }
    // The caller's handle outlives its box, so it is only ever looked up.
    const auto open = std::ranges::find_if(gProgressBoxes, [&](const auto& known) { return known.get() == *box; });
    if (open == gProgressBoxes.end()) {
        return EFI_UNSUPPORTED;
    }
    if (action == PROGRESS_BOX_UPDATE) {
        UpdateProgressBox(**open, message, percent, key);
    } else {
        gProgressBoxes.erase(open);
    }
    return EFI_SUCCESS;
}

EFI_STATUS ShowInfoBox(const CHAR16* title, const CHAR16* message, UINTN seconds, EFI_EVENT* event) {
    const ScreenLock lock;
    CloseInfoBox();
    gInfoBox.Box = std::make_unique<MESSAGE_BOX>(StoreTexts(gInfoBoxRecord, title, message), MessageBoxOptions{});
    gInfoBox.Box->Draw();
    if (seconds == 0) {
        return EFI_SUCCESS;
    }
    gInfoBox.Timer = Event::After(std::chrono::seconds(std::min(seconds, kMaxInfoBoxSeconds)), CloseInfoBox);
    StoreIfWanted(event, gInfoBox.Timer.get());
    return gInfoBox.Timer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}
