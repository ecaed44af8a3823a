#include "textui/forms/controls/numeric_control.h"

#include <algorithm>

#include "engine/forms/question.h"
#include "engine/variable_cache.h"
#include "platform/print.h"
#include "platform/text.h"
#include "textui/forms/refresh_handlers.h"

namespace {

constexpr UINT64 kSignBit = UINT64{1} << 63;

size_t EditWidth(size_t storage_width) {
    return std::max<size_t>(3 * storage_width, 4);
}

}  // namespace

NUMERIC_CONTROL::NUMERIC_CONTROL(const ControlSetup& setup)
    : EDIT_CONTROL(setup, EditWidth(GetQuestionWidth(setup.Record.Question))),
      width_(GetQuestionWidth(record_.Question)),
      step_(GetQuestionStep(record_.Question)) {
    switch (record_.Question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_INT_DEC:
        base_ = Base::kSigned;
        break;
    case EFI_IFR_DISPLAY_UINT_HEX:
        base_ = Base::kHexadecimal;
        break;
    default:
        base_ = Base::kUnsigned;
        break;
    }
    minimum_ = Extend(GetQuestionMinimum(record_.Question));
    maximum_ = Extend(GetQuestionMaximum(record_.Question));
}

UINT64 NUMERIC_CONTROL::Extend(UINT64 stored) const {
    return base_ == Base::kSigned ? static_cast<UINT64>(LoadSigned(BytesOf(stored).first(width_))) : stored;
}

// Maps values to unsigned numbers in the same order, and with the same distances.
UINT64 NUMERIC_CONTROL::Rank(UINT64 value) const {
    return base_ == Base::kSigned ? value ^ kSignBit : value;
}

bool NUMERIC_CONTROL::IsNumericInRange(UINT64 value) const {
    return Rank(value) >= Rank(minimum_) && Rank(value) <= Rank(maximum_);
}

// A cached value outside the range is shown as the default, and that as the nearest limit.
UINT64 NUMERIC_CONTROL::CurrentValue() const {
    const auto read = [this](bool use_defaults) {
        UINT64 stored = 0;
        GetCachedValue(record_.VariableIndex, record_.VarOffset, width_, &stored, use_defaults);
        return Extend(stored);
    };
    if (const UINT64 value = read(/*use_defaults=*/false); IsNumericInRange(value)) {
        return value;
    }
    const UINT64 value = read(/*use_defaults=*/true);
    if (Rank(value) < Rank(minimum_)) {
        return minimum_;
    }
    return Rank(value) > Rank(maximum_) ? maximum_ : value;
}

std::u16string NUMERIC_CONTROL::FormatNumericValue(UINT64 value) const {
    if (base_ == Base::kSigned) {
        return Format(u"%ld", static_cast<INT64>(value));
    }
    std::u16string text = Format(base_ == Base::kHexadecimal ? u"%lx" : u"%lu", value);
    std::ranges::transform(text, text.begin(), ToLowerAscii<CHAR16>);
    return text;
}

bool NUMERIC_CONTROL::IsDigitOfBase(CHAR16 character) const {
    return base_ == Base::kHexadecimal ? HexDigitValue(character).has_value() : IsDigit(character);
}

// Reads up to the first character that is not a digit. Nothing for a number that 64 bits cannot hold.
std::optional<UINT64> NUMERIC_CONTROL::StringToNumber(std::u16string_view text) const {
    const bool negative = text.starts_with(u'-');
    text.remove_prefix(negative ? 1 : 0);
    const std::u16string_view digits = text.substr(0, text.find_first_of(u"+-"));
    const std::optional<UINT64> magnitude =
        digits.empty() ? 0 : ParseUnsigned(digits, base_ == Base::kHexadecimal ? 16 : 10);
    if (!magnitude || (base_ == Base::kSigned && *magnitude > (negative ? kSignBit : kSignBit - 1))) {
        return std::nullopt;
    }
    return negative ? 0 - *magnitude : *magnitude;
}

void NUMERIC_CONTROL::DrawShown() {
    if (!AreRefreshHandlersInstalled()) {
        EDIT_CONTROL::DrawShown();
    }
}

bool NUMERIC_CONTROL::HandleInput(const TextAction& action) {
    if (AreRefreshHandlersInstalled() || IsReadOnly()) {
        return false;
    }
    const SETUP_ACTION command = action.Command();
    if (action.Pointer() && IsEditing() && Contains(*action.Pointer()) && command != SETUP_ACTION_SELECT) {
        return false;
    }
    const CHAR16 character = action.Key() ? action.Key()->UnicodeChar : 0;
    switch (command) {
    case SETUP_ACTION_SELECT:
        Commit();
        return true;
    case SETUP_ACTION_PLUS:
    case SETUP_ACTION_MINUS:
        if (IsEditing()) {
            return base_ == Base::kSigned && TypeCharacter(character);
        }
        return StepNumericValue(command == SETUP_ACTION_PLUS);
    case SETUP_ACTION_BACKSPACE:
        return DeleteCharacter();
    case SETUP_ACTION_ALPHA:
    case SETUP_ACTION_NUMERIC:
        return IsDigitOfBase(character) && TypeCharacter(character);
    default:
        // Whatever else the key does, Esc included, it first commits what was typed.
        if (IsEditing()) {
            Commit();
        }
        return false;
    }
}

void NUMERIC_CONTROL::Commit() {
    const std::u16string text = TakeText();
    const bool is_blank = text.empty() || (text.starts_with(u'-') && text.find(u'-', 1) != std::u16string::npos);
    const std::optional<UINT64> value = is_blank ? minimum_ : StringToNumber(text);
    if (value && IsNumericInRange(*value)) {
        StoreNumber(*value);
    } else {
        ShowInvalidRange();
    }
}

void NUMERIC_CONTROL::StoreNumber(UINT64 value) {
    OnValueChanged(value);
    NotifyDriver();
}

// A step that would pass the limit is not taken.
bool NUMERIC_CONTROL::StepNumericValue(bool up) {
    if (step_ == 0) {
        return false;
    }
    const UINT64 value = CurrentValue();
    const UINT64 room = up ? Rank(maximum_) - Rank(value) : Rank(value) - Rank(minimum_);
    if (IsNumericInRange(value) && step_ <= room) {
        StoreNumber(up ? value + step_ : value - step_);
    }
    return true;
}
