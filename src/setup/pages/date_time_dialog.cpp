#include "setup/pages/date_time_dialog.h"

#include <algorithm>

#include "platform/calendar.h"
#include "platform/services.h"
#include "platform/uefi/hii.h"
#include "setup/page_display.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/controls/edit_box.h"

namespace {

constexpr UINT16 kFirstYear = 1998;
constexpr UINT16 kLastYear = 2097;

constexpr int kTextX = 254;
constexpr int kTextWidth = 512;
constexpr int kFirstFieldX = 370;
constexpr int kFieldWidth = 70;
constexpr int kFieldPitch = 92;
constexpr int kFieldHeight = 46;
constexpr int kDateTop = 306;
constexpr int kTimeTop = 386;

struct DateTime {
    EFI_TIME Time{};
    bool Live = false;
};

DateTime& GetDateTime() {
    return gRun.State<DateTime>();
}

UINT8 GetMonthLength() {
    const EFI_TIME& time = GetDateTime().Time;
    return static_cast<UINT8>(DaysInMonth(time.Year, time.Month));
}

void DateTimeTick(SETUP_ITEM& dialog) {
    if (DateTime& state = GetDateTime(); state.Live) {
        gRT->GetTime(&state.Time, nullptr);
        RefreshChangedItems(dialog);
    }
}

bool StopFollowingTheClock(CONTROL_EVENT& event) {
    if (!event.IsKey && event.Action == CONTROL_ACTION_EDIT_START) {
        GetDateTime().Live = false;
    }
    return false;
}

void DateTimeSave() {
    gRT->SetTime(&GetDateTime().Time);
    GoBack();
}

// What was typed, brought into the clock's range: a field never refuses a number that it can hold.
UINT16 FitYear(UINT16 typed) {
    return std::clamp(typed, kFirstYear, kLastYear);
}

UINT16 FitMonth(UINT16 typed) {
    return std::clamp<UINT16>(typed, 1, 12);
}

UINT16 FitDay(UINT16 typed) {
    return std::clamp<UINT16>(typed, 1, GetMonthLength());
}

UINT16 FitHour(UINT16 typed) {
    return typed > 23 ? 0 : typed;
}

UINT16 FitMinuteOrSecond(UINT16 typed) {
    return typed > 59 ? 0 : typed;
}

// A month or a year can leave the day past the month's end, which the clock would refuse while the dialog closed as
// though it had saved.
void DateTimeFieldChanged(SETUP_ITEM& dialog) {
    EFI_TIME& time = GetDateTime().Time;
    time.Day = std::min(time.Day, GetMonthLength());
    RefreshChangedItems(dialog);
}

template <typename Number>
PAGE_ELEMENT Field(SETUP_ITEM& dialog, Number& number, UINT16 digits, UINT16 (*fit)(UINT16)) {
    const UINT16 largest = digits == 4 ? 9999 : 99;
    return style::EditBox()
        .Font(18)
        .Prepare([](CControl& box) { static_cast<CEditBox&>(box).SetMinimumDigits(2); })
        .Align(UI_ALIGN_CENTER)
        .With({{UI_ATTR_COMMIT_WHEN_LEAVING, true}})
        .Data([=] { return UI_DATA_RANGE{0, largest, 1, UI_BASE_UNSIGNED}; })
        .Value(UI_VALUE_UINT16, [&number] { return UI_VALUE::FromInteger(number); })
        .OnEvent(StopFollowingTheClock)
        .OnNumber([&dialog, &number, fit](UINT64 value) {
            number = static_cast<Number>(fit(static_cast<UINT16>(value)));
            DateTimeFieldChanged(dialog);
        });
}

struct LabelledField {
    EFI_STRING_ID Label;
    PAGE_ELEMENT Field;
};

PAGE_ELEMENT FieldRow(int top, const CHAR16* separator, std::initializer_list<LabelledField> fields) {
    constexpr int kFieldY = 34;
    constexpr int kFontFieldLabel = 10;
    constexpr int kGap = kFieldPitch - kFieldWidth;
    PAGE_ELEMENT row = style::Group().At(0, top, kFirstFieldX + 3 * kFieldPitch, kFieldY + kFieldHeight);
    for (int x = kFirstFieldX; LabelledField field : fields) {
        if (x != kFirstFieldX) {
            row.Add(style::Text(separator).At(x - kGap, kFieldY, kGap, kFieldHeight).Font(24).Align(UI_ALIGN_CENTER));
        }
        row.Add({
            style::Caption(field.Label).At(x, 17, kFieldPitch, 17).Font(kFontFieldLabel),
            field.Field.At(x, kFieldY, kFieldWidth, kFieldHeight),
        });
        x += kFieldPitch;
    }
    return row;
}

ItemRef BuildDateTimeDialog() {
    EFI_TIME& time = GetDateTime().Time;
    PAGE_ELEMENT page = style::Dialog(216, 351);
    SETUP_ITEM& dialog = *page.Item();
    return page.OnTick([&dialog] { DateTimeTick(dialog); })
        .Add({
            style::Title(kStrDateTimeTitle).At(kTextX, 224, kTextWidth, 27),
            style::Paragraph(kStrDateTimeHint).At(kTextX, 251, kTextWidth, 50).Color(theme::kTextSecondary),
            FieldRow(kDateTop, u"/",
                     {
                         {kStrDateTimeMonth, Field(dialog, time.Month, 2, FitMonth)},
                         {kStrDateTimeDay, Field(dialog, time.Day, 2, FitDay)},
                         {kStrDateTimeYear, Field(dialog, time.Year, 4, FitYear)},
                     }),
            FieldRow(kTimeTop, u":",
                     {
                         {kStrDateTimeHour, Field(dialog, time.Hour, 2, FitHour)},
                         {kStrDateTimeMinute, Field(dialog, time.Minute, 2, FitMinuteOrSecond)},
                         {kStrDateTimeSecond, Field(dialog, time.Second, 2, FitMinuteOrSecond)},
                     }),
            style::PrimaryButton(kStrDateTimeSave, DateTimeSave).At(500, 512),
            style::Button(kStrCancel, GoBack).At(640, 512),
        });
}

}  // namespace

void OpenDateTimeDialog() {
    DateTime& state = GetDateTime();
    state.Live = true;
    gRT->GetTime(&state.Time, nullptr);
    ShowPage(BuildDateTimeDialog());
}
