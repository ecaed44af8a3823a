#include "setup/questions/password_check.h"

#include "engine/forms/driver_callback.h"
#include "engine/forms/question_value.h"
#include "engine/password.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "setup/questions/question_values.h"

namespace {

// Nothing is stored to compare its password with: its driver has the only say.
bool IsCheckedByDriver(const CONTROL_INFO& question) {
    return question.VariableIndex == VARIABLE_INDEX_SECOND_PASSWORD;
}

bool IsCaseBlind(const CONTROL_INFO& question) {
    return question.VariableIndex == VARIABLE_INDEX_QORVYN_SETUP || IsCheckedByDriver(question);
}

// A text as the bytes of the question's field, which are wiped when this goes.
class PasswordBytes {
public:
    enum Form { kAsTyped, kAsStored };

    PasswordBytes(const CONTROL_INFO& question, std::u16string_view text, Form form)
        : bytes_(GetQuestionWidth(question.Question)) {
        const bool encode = form == kAsStored && IsEncodedPasswordQuestion(question);
        const std::u16string encoded = encode ? EncodePassword(text, bytes_.size()) : u"";
        const ByteSpan source = encode ? ContentBytes(encoded) : ContentBytes(text);
        StoreBytes(bytes_, 0, source.first(std::min(source.size(), bytes_.size())));
    }
    ~PasswordBytes() { Wipe(bytes_); }

    operator ByteSpan() const { return bytes_; }

private:
    Bytes bytes_;
};

bool IsStoredPassword(const CONTROL_INFO& question, std::u16string_view text) {
    Bytes stored = GetControlValue(question).value_or(Bytes{});
    const ScopeExit wipe([&] { Wipe(stored); });
    return Equal(stored, PasswordBytes(question, text, PasswordBytes::kAsStored));
}

bool StorePassword(const CONTROL_INFO& question, std::u16string_view text) {
    const ScopeExit forget([] {
        SaveQuestionNewValue(nullptr, {});
        SaveQuestionOldValue(nullptr);
    });
    SaveQuestionNewValue(&question, PasswordBytes(question, text, PasswordBytes::kAsTyped));
    SaveQuestionOldValue(&question);
    return !EFI_ERROR(SetControlValue(question, PasswordBytes(question, text, PasswordBytes::kAsStored))) &&
           (!question.IsInteractive() || !EFI_ERROR(InvokeDriverCallback(question, DRIVER_CALLBACK_CHANGE)));
}

}  // namespace

PasswordFields::~PasswordFields() {
    Wipe(Current);
    Wipe(New);
    Wipe(Confirmation);
}

bool NeedsCurrentPassword(const CONTROL_INFO& question) {
    return IsCheckedByDriver(question) || IsPasswordQuestionSet(question);
}

PasswordCheck CheckPasswordFields(const CONTROL_INFO& question, PasswordFields fields) {
    if (IsCaseBlind(question)) {
        for (std::u16string* text : {&fields.Current, &fields.New, &fields.Confirmation}) {
            UpcaseAscii(*text);
        }
    }
    if (fields.Current.empty()) {
        if (NeedsCurrentPassword(question)) {
            return PasswordCheck::kInvalid;
        }
    } else if (!IsCheckedByDriver(question)) {
        if (!IsStoredPassword(question, fields.Current)) {
            return PasswordCheck::kWrongCurrent;
        }
        if (fields.New.empty() && fields.Confirmation.empty()) {
            return PasswordCheck::kClearRequested;
        }
    }
    const UI_DATA_TEXT_LIMITS limits = GetTextLimits(question);
    const bool valid =
        fields.New == fields.Confirmation && fields.New.size() >= limits.Minimum && fields.New.size() <= limits.Maximum;
    return valid && StorePassword(question, fields.New) ? PasswordCheck::kStored : PasswordCheck::kInvalid;
}

bool ClearPassword(const CONTROL_INFO& question) {
    return StorePassword(question, u"");
}
