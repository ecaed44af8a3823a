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

// The year field takes more than the clock can hold.
constexpr UINT16 kFirstTypedYear = 1970;
constexpr UINT16 kLastTypedYear = 2999;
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

// Each field has checked its own range; what is left is how they bear on one another.
void DateTimeFieldChanged(SETUP_ITEM& dialog) {
    EFI_TIME& time = GetDateTime().Time;
    time.Year = std::clamp(time.Year, kFirstYear, kLastYear);
    time.Day = std::min(time.Day, GetMonthLength());
    RefreshChangedItems(dialog);
}

template <typename Number>
PAGE_ELEMENT Field(SETUP_ITEM& dialog, Number& number, UINT16 minimum, UINT16 maximum) {
    return style::EditBox()
        .Font(18)
        .Prepare([](CControl& box) { static_cast<CEditBox&>(box).SetMinimumDigits(2); })
        .Align(UI_ALIGN_CENTER)
        .With({{UI_ATTR_COMMIT_WHEN_LEAVING, true}})
        .Data([=] { return UI_DATA_RANGE{minimum, maximum, 1, UI_BASE_UNSIGNED}; })
        .Value(UI_VALUE_UINT16, [&number] { return UI_VALUE::FromInteger(number); })
        .OnEvent(StopFollowingTheClock)
        .OnNumber([&dialog, &number](UINT64 value) {
            number = static_cast<Number>(value);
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
    const auto days = [] { return UI_DATA_RANGE{1, GetMonthLength(), 1, UI_BASE_UNSIGNED}; };
    return page.OnTick([&dialog] { DateTimeTick(dialog); })
        .Add({
            style::Title(kStrDateTimeTitle).At(kTextX, 224, kTextWidth, 27),
            style::Paragraph(kStrDateTimeHint).At(kTextX, 251, kTextWidth, 50).Color(theme::kTextSecondary),
            FieldRow(kDateTop, u"/",
                     {
                         {kStrDateTimeMonth, Field(dialog, time.Month, 1, 12)},
                         {kStrDateTimeDay, Field(dialog, time.Day, 1, 31).Data(days)},
                         {kStrDateTimeYear, Field(dialog, time.Year, kFirstTypedYear, kLastTypedYear)},
                     }),
            FieldRow(kTimeTop, u":",
                     {
                         {kStrDateTimeHour, Field(dialog, time.Hour, 0, 23)},
                         {kStrDateTimeMinute, Field(dialog, time.Minute, 0, 59)},
                         {kStrDateTimeSecond, Field(dialog, time.Second, 0, 59)},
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
