#include "textui/field_text.h"

#include "engine/hooks.h"
#include "platform/text.h"

namespace {

constexpr CHAR16 kMaskChar = u'*';

}  // namespace

FieldText::FieldText(size_t max_length, std::u16string_view text) : buffer_(max_length + 1) {
    Assign(text);
}

void FieldText::Assign(std::u16string_view text) {
    CopyToField(buffer_, text);
}

void FieldText::Edit(const TextAction& action, bool masked) {
    const UI_KEY_RECORD* key = action.Key();
    if (!key) {
        return;
    }
    const size_t length = View().size();
    const CHAR16 character = key->UnicodeChar;
    if (action.KeyCommand() == SETUP_ACTION_BACKSPACE) {
        buffer_[length == 0 ? 0 : length - 1] = 0;
    } else if (character >= u' ' && (!masked || character <= u'~') && length < MaxLength()) {
        buffer_[length] = character;
    } else if (character != 0 || !action.IsSilentKey()) {
        InvokeHook(HOOK_REJECTED_KEY);
    }
}

std::u16string FieldText::Shown(bool masked) const {
    return masked ? std::u16string(View().size(), kMaskChar) : std::u16string(View());
}
