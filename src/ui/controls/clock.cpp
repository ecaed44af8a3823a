#include "ui/controls/clock.h"

#include "engine/hii_strings.h"
#include "platform/calendar.h"
#include "platform/services.h"
#include "string_ids.h"
#include "ui/controls/button.h"
#include "ui/controls/look.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"

namespace {

struct WEEKDAY_NAME {
    EFI_STRING_ID StringId;
    std::u16string_view English;
};

constexpr WEEKDAY_NAME kWeekdays[] = {
    {kStrSunday, u"Sunday"},     {kStrMonday, u"Monday"}, {kStrTuesday, u"Tuesday"},  {kStrWednesday, u"Wednesday"},
    {kStrThursday, u"Thursday"}, {kStrFriday, u"Friday"}, {kStrSaturday, u"Saturday"}};

constexpr UINT32 kLabelColor = 0xFFFFFFFF;
constexpr int kSmallWidth = 70;
constexpr int kSmallHeight = 15;
constexpr int kTimeWidth = 82;
constexpr int kTimeHeight = 36;
constexpr int kDateDrop = 4;
constexpr int kTimeLift = 2;
constexpr int kSmallFontSize = 12;
constexpr int kTimeFontSize = 32;
// The time's size is chosen for its widest digits, so that it does not change from minute to minute.
constexpr std::u16string_view kWidestTime = u"00:00";
// The seconds are not shown, but the minute should turn over on time.
constexpr UINT32 kRefreshTicks = 1;

// The y is scaled although it derives from a scaled height. On a screen higher than the design grid that would put the
// lower part of the weekday below the clock, where it is cut off, so a label goes no lower than the clock's bottom.
void Place(CTextElement& label, int x, int center_y, int width, int height) {
    CViewNode* node = label.GetNode();
    node->SetSize(ScaleX(width), ScaleY(height));
    const int lowest = node->GetParent()->GetHeight() - node->GetHeight();
    node->SetPosition({ScaleX(x), std::min(ScaleY(center_y - node->GetHeight() / 2), lowest)});
}

// A label's size follows the screen. Only a text that would be cut at its label's end is made smaller, until
// it fits.
void FitFontSize(CTextElement& label, int size, std::u16string_view widest) {
    do {
        label.SetFontSize(size);
    } while (label.MeasureWidth(widest) > label.GetNode()->GetWidth() && --size > 0);
}

// In the language of the pages; without the string package, in English.
std::u16string WeekdayName(const EFI_TIME& date) {
    const WEEKDAY_NAME& day = kWeekdays[DayOfWeek(date) % std::size(kWeekdays)];
    std::u16string name = GetEngineString(day.StringId);
    return name.empty() ? std::u16string(day.English) : name;
}

void ShowIfChanged(CTextElement& label, std::u16string_view text) {
    if (label.GetText() != text) {
        label.SetText(text);
    }
}

}  // namespace

CClock::CClock(CViewNode* parent)
    : CStatefulControl(parent),
      date_label_(CreateTextLine(content_node_)),
      time_label_(CreateTextLine(content_node_)),
      weekday_label_(CreateTextLine(content_node_)),
      icon_button_(CreateElement<CButton>(content_node_)) {
    for (CTextElement* label : {date_label_, time_label_, weekday_label_}) {
        label->GetNode()->SetColor(kLabelColor);
        label->SetVerticalAlignment(UI_ALIGN_CENTER);
    }
    // The date by the smaller of the two factors: by the height alone, it would be cut on a 5:4 screen. The time and
    // the weekday follow the height, and are made smaller where that would cut them.
    date_label_->SetFontSize(ScaleFont(kSmallFontSize));
    weekday_label_->SetFontSize(ScaleY(kSmallFontSize));
    time_label_->SetFontSize(ScaleY(kTimeFontSize));
    // The clock is the focus stop; the button only passes its press on.
    CViewNode* icon_node = icon_button_->GetNode();
    icon_node->SetFocusable(false);
    icon_node->SetPosition({ScaleX(kSmallWidth + kTimeWidth), 0});
    icon_node->SetSize(ScaleX(theme::kIconSize), ScaleY(theme::kIconSize));
    // The clock lights up around it; the icon itself has no box of its own.
    constexpr UI_ATTRIBUTE kIconLook[] = {{UI_ATTR_FIRE_WHEN_NOT_FOCUSABLE, 1},
                                          {UI_ATTR_BACKGROUND_FOCUSED, 0},
                                          {UI_ATTR_BACKGROUND_HOVER, 0},
                                          {UI_ATTR_BACKGROUND_HOVER_FOCUSED, 0}};
    icon_button_->ApplyAttributes(kIconLook);
    icon_button_->SetCallbackContext(this);
    icon_button_->SetCallback([this](CONTROL_CONTEXT*, CONTROL_EVENT& event) {
        if (event.Action != CONTROL_ACTION_HOVER_ENTER && event.Action != CONTROL_ACTION_HOVER_LEAVE) {
            FireAction();
        }
    });
    GetNode()->SetFocusable(true);
    timer_.Start(GetNode(), kRefreshTicks);
}

CViewNode* CClock::GetContentNode() {
    return date_label_->GetNode();
}

void CClock::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (const auto icon = FindIcon(attribute.Id)) {
            ShowImage(icon_button_->GetNode(), icon);
        }
    }
    if (font_guid_) {
        for (CTextElement* label : {date_label_, time_label_, weekday_label_}) {
            label->SetFont(font_guid_);
        }
    }
    PlaceLabels();
    OnTimer();
    UpdateVisualState();
}

// The attributes of the fifth extra image show the third.
std::optional<IMAGE_REF> CClock::FindIcon(UI_ATTR_ID id) const {
    switch (id) {
    case UI_ATTR_EXTRA_IMAGE_PACKAGE_1:
    case UI_ATTR_EXTRA_IMAGE_ID_1:
        return GetStateIcon(VISUAL_NORMAL);
    case UI_ATTR_EXTRA_IMAGE_PACKAGE_2:
    case UI_ATTR_EXTRA_IMAGE_ID_2:
        return GetStateIcon(VISUAL_FOCUSED);
    case UI_ATTR_EXTRA_IMAGE_PACKAGE_5:
    case UI_ATTR_EXTRA_IMAGE_ID_5:
        return GetStateIcon(VISUAL_HOVER);
    default:
        return std::nullopt;
    }
}

void CClock::PlaceLabels() {
    const int height = GetNode()->GetHeight();
    Place(*date_label_, 0, height / 4 + kDateDrop, kSmallWidth, kSmallHeight);
    Place(*weekday_label_, 0, height / 4 + height / 2, kSmallWidth, kSmallHeight);
    Place(*time_label_, kSmallWidth, height / 2 - kTimeLift, kTimeWidth, kTimeHeight);
    FitFontSize(*time_label_, ScaleY(kTimeFontSize), kWidestTime);
}

void CClock::OnTimer() {
    EFI_TIME now{};
    if (EFI_ERROR(gRT->GetTime(&now, nullptr))) {
        return;
    }
    const UI_VALUE value = UI_VALUE::FromTime(now);
    ShowIfChanged(*date_label_, ValueToText(value, UI_VALUE_DATE).value_or(u""));
    ShowIfChanged(*time_label_, ValueToText(value, UI_VALUE_TIME_HM).value_or(u""));
    if (const std::u16string weekday = WeekdayName(now); weekday != weekday_label_->GetText()) {
        // Some languages name a day at more length than the date takes.
        FitFontSize(*weekday_label_, ScaleY(kSmallFontSize), weekday);
        weekday_label_->SetText(weekday);
    }
}

// The hovered colour wins over the focused one, also while both hold. The clock has no look of its own for a state:
// disabled, it keeps the colour of the pointer and the focus.
void CClock::UpdateVisualState() {
    const VISUAL_STATE state = hovered_ ? VISUAL_HOVER : focused_ ? VISUAL_FOCUSED : VISUAL_NORMAL;
    for (CTextElement* label : {date_label_, time_label_, weekday_label_}) {
        ApplyColor(label->GetNode(), text_colors_[state]);
    }
    GetNode()->MarkDirty();
}

void CClock::SetState(CONTROL_STATE state) {
    CStatefulControl::SetState(state);
    icon_button_->SetState(state);
}

void CClock::OnClick(const UI_POINTER_EVENT&) {
    if (IsOperable()) {
        FireAction();
    }
}

void CClock::OnPointerOver(const UI_POINTER_EVENT& event) {
    if (AcceptsPointerOver()) {
        CStatefulControl::OnPointerOver(event);
        CElement::OnPointerOver(event);
    }
}

void CClock::OnPointerLeave(const UI_POINTER_EVENT& event) {
    if (IsOperable()) {
        CStatefulControl::OnPointerLeave(event);
        CElement::OnPointerLeave(event);
    }
}
