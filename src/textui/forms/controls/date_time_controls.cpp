#include "textui/forms/controls/date_time_controls.h"

#include <utility>

#include "engine/forms/driver_callback.h"
#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"
#include "platform/calendar.h"
#include "platform/print.h"
#include "platform/text.h"
#include "string_ids.h"
#include "textui/drawing.h"
#include "textui/forms/refresh_handlers.h"
#include "textui/text_layout.h"

namespace {

constexpr UINT8 kDaysInShortestMonth = 28;
constexpr std::array kWeekdayNames = {kStrSunday,   kStrMonday, kStrTuesday, kStrWednesday,
                                      kStrThursday, kStrFriday, kStrSaturday};

std::u16string LastCharacters(const std::u16string& text, size_t count) {
    return text.substr(SaturatingSub(text.size(), count));
}

}  // namespace

bool DATE_TIME_CONTROL::SetFocus(bool focus) {
    if (focus != has_focus_) {
        field_ = 0;
        digits_.reset();
    }
    return FORM_CONTROL::SetFocus(focus);
}

void DATE_TIME_CONTROL::ReadValue() {
    GetDateTimeValue(record_, time_);
}

bool DATE_TIME_CONTROL::WriteValue() const {
    return !EFI_ERROR(SetDateTimeValue(record_, time_));
}

std::u16string DATE_TIME_CONTROL::FormatField(size_t field) const {
    const size_t digits = RangeOf(field).Digits;
    return LastCharacters(Format(u"%04d", GetField(field)), digits);
}

// On one row a long prompt keeps as many characters as its room has columns. Wide characters then reach into the
// value, which is drawn over them, but never past the control.
void DATE_TIME_CONTROL::DrawDateTimePrompt() const {
    if (Height >= 2) {
        return DrawPrompt(PromptAttribute());
    }
    const std::u16string prompt = Prompt();
    std::u16string_view shown = prompt;
    if (PromptOverflows(shown, PromptColumns())) {
        shown = shown.substr(0, PromptColumns());
    }
    DrawString(Column, Row, CutToWidth(shown, Width), PromptAttribute());
}

void DATE_TIME_CONTROL::DrawFields(std::u16string_view lead, CHAR16 separator) const {
    DrawDateTimePrompt();
    // While it is edited the control is drawn alone, and a shorter weekday must leave nothing behind.
    DrawRepeated(ValueColumn(), Row, u' ', ValueColumns(), ValueAttribute(false));

    UINTN column = ValueColumn();
    const auto draw = [&](std::u16string_view text, bool selected) {
        DrawString(column, Row, text, ValueAttribute(selected));
        column += GetTextColumns(text);
    };
    draw(u'[' + std::u16string(lead), false);
    for (size_t field = 0; field < kFieldCount; ++field) {
        draw(field == field_ && digits_ ? *digits_ : FormatField(field), has_focus_ && field == field_);
        draw(std::u16string(1, field + 1 < kFieldCount ? separator : u']'), false);
    }
}

// Of the pointer only a selection counts.
SETUP_ACTION DATE_TIME_CONTROL::CommandOf(const TextAction& action) const {
    const POINTER_EVENT* pointer = action.Pointer();
    if (!pointer) {
        return action.KeyCommand();
    }
    const bool is_hit = AreRefreshHandlersInstalled() ? pointer->Row == Row : Contains(*pointer);
    return is_hit && action.Command() == SETUP_ACTION_SELECT ? SETUP_ACTION_SELECT : SETUP_ACTION_NONE;
}

bool DATE_TIME_CONTROL::HandleInput(const TextAction& action) {
    if (!has_focus_ || IsReadOnly()) {
        return false;
    }
    ReadValue();
    const SETUP_ACTION command = CommandOf(action);
    if (command == SETUP_ACTION_NUMERIC) {
        TypeDigit(action.Key()->UnicodeChar);
        return CommitsDigits();
    }
    if (command == SETUP_ACTION_ESCAPE) {
        return std::exchange(digits_, std::nullopt).has_value();
    }
    if (digits_ && CommitsDigits()) {
        Commit();
    }
    switch (command) {
    case SETUP_ACTION_SELECT:
    case SETUP_ACTION_TAB:
        field_ = (field_ + 1) % kFieldCount;
        return true;
    case SETUP_ACTION_SHIFT_TAB:
        field_ = (field_ + kFieldCount - 1) % kFieldCount;
        return true;
    case SETUP_ACTION_PLUS:
    case SETUP_ACTION_MINUS:
        StepField(command == SETUP_ACTION_PLUS);
        return true;
    default:
        return false;
    }
}

// Digits enter at the right and push the others out.
void DATE_TIME_CONTROL::TypeDigit(CHAR16 digit) {
    digits_ = LastCharacters(digits_.value_or(FormatField(field_)) + digit, RangeOf(field_).Digits);
}

void DATE_TIME_CONTROL::StepField(bool up) {
    const FieldRange range = RangeOf(field_);
    const UINT16 value = GetField(field_);
    // A field out of its range steps on from where it is, except as its range says, and the write decides.
    if (up) {
        SetField(field_,
                 value == range.Last || (range.UpWrapsFromAbove && value > range.Last) ? range.First : value + 1);
    } else if (value <= range.First || (range.DownClampsFromAbove && value > range.Last)) {
        SetField(field_, range.Last);
    } else {
        SetField(field_, value - 1);
    }
    WriteStepped(up);
    digits_ = FormatField(field_);
}

void DATE_TIME_CONTROL::Commit() {
    SetField(field_, static_cast<UINT16>(ParseUnsigned(*digits_).value_or(0)));
    digits_.reset();
    SaveQuestionOldValue(&record_);
    WriteValue();
    if ((record_.Question.As<EFI_IFR_DATE>().Flags & QF_STORAGE) == QF_STORAGE_NORMAL) {
        NotifyDriver();
    }
    ReadValue();
}

DATE_TIME_CONTROL::FieldRange DATE_CONTROL::RangeOf(size_t field) const {
    constexpr std::array<FieldRange, kFieldCount> kRanges = {
        {{1, 12, 2, true, false}, {1, 31, 2, true, false}, {0, 9999, 4, true, true}}};
    return kRanges[field];
}

UINT16 DATE_CONTROL::GetField(size_t field) const {
    return std::array<UINT16, kFieldCount>{time_.Month, time_.Day, time_.Year}[field];
}

void DATE_CONTROL::SetField(size_t field, UINT16 value) {
    if (field == kYear) {
        time_.Year = value;
    } else {
        (field == kMonth ? time_.Month : time_.Day) = static_cast<UINT8>(value);
    }
}

// The clock refuses a day that the month lacks, and then a year that it cannot hold.
void DATE_CONTROL::WriteStepped(bool up) {
    while (!WriteValue()) {
        if (up && time_.Day != 1) {
            time_.Day = 1;
        } else if (!up && time_.Day > kDaysInShortestMonth) {
            --time_.Day;
        } else {
            time_.Year = static_cast<UINT16>(time_.Year + (up ? -1 : 1));
            WriteValue();
            break;
        }
    }
    ReadValue();
}

bool DATE_CONTROL::PromptOverflows(std::u16string_view prompt, UINTN room) const {
    return GetTextColumns(prompt) > room;
}

bool DATE_CONTROL::CommitsDigits() const {
    return !AreRefreshHandlersInstalled();
}

void DATE_CONTROL::DrawShown() {
    if (!AreRefreshHandlersInstalled()) {
        ReadValue();
        const std::u16string weekday = GetEngineString(kWeekdayNames[DayOfWeek(time_)]);
        DrawFields((weekday.empty() ? u" " : weekday) + u' ', u'/');
    }
}

DATE_TIME_CONTROL::FieldRange TIME_CONTROL::RangeOf(size_t field) const {
    constexpr std::array<FieldRange, kFieldCount> kRanges = {{{0, 23, 2}, {0, 59, 2}, {0, 59, 2}}};
    return kRanges[field];
}

void TIME_CONTROL::DrawShown() {
    if (!IsEditing()) {
        ReadValue();
    }
    DrawFields(u"", u':');
}
