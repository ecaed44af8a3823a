#include "setup/questions/value_items.h"

#include "engine/database/setup_database.h"
#include "engine/forms/question_value.h"
#include "setup/questions/page_lookup.h"
#include "setup/questions/question_events.h"
#include "setup/questions/question_values.h"
#include "setup/style.h"
#include "ui/image_ids.h"

namespace {

// Three fields and two gaps fit the value column, four do not, so the pop-up shows its parts in three columns. A field
// holds the year in the pickers' font also where the screen grows more in height than in width.
constexpr int kPickerFieldWidth = 52;
constexpr int kPickerFieldSpacing = 40;

std::function<UI_VALUE()> NumberOf(const QuestionRef& q) {
    return [q] { return UI_VALUE::FromInteger(GetControlNumber(q->Control())); };
}

std::function<void(UINT64)> NumberInto(const QuestionRef& q) {
    return [q](UINT64 number) { ChangeNumber(q->Control(), number); };
}

PAGE_ELEMENT BuildOneOf(const QuestionRef& q) {
    const auto shown = [q] {
        const std::optional<size_t> index = GetShownOption(q->Control());
        return index ? UI_VALUE::FromInteger(*index) : UI_VALUE();
    };
    return style::DropDown()
        .Data([q] { return GetOptionTexts(q->Control()); })
        .Value(UI_VALUE_OPTION, shown)
        .OnNumber([q](UINT64 index) { ChooseOption(q->Control(), index); });
}

PAGE_ELEMENT BuildNumeric(const QuestionRef& q) {
    return style::EditBox()
        .With({{UI_ATTR_COMMIT_WHEN_LEAVING, true}})
        .Data([q] { return GetNumericRange(q->Control()); })
        .Value(GetNumericKind(q->Control()), NumberOf(q))
        .OnNumber(NumberInto(q));
}

PAGE_ELEMENT BuildString(const QuestionRef& q) {
    // The board's strings are tuning values, which its drivers step on plus and minus. Other drivers' are free text.
    const PAGE_INFO* page = FindPageById(q->Control().PageId);
    const bool steps = page && GetPageFormSet(*page).Guid == kBoardFormSetGuid && q->Control().IsInteractive();
    return style::EditBox()
        .With({{UI_ATTR_COMMIT_WHEN_LEAVING, true}, {UI_ATTR_FREE_TEXT, !steps}})
        .Data([q] { return GetTextLimits(q->Control()); })
        .Text([q] { return LoadString16(GetControlValue(q->Control()).value_or(Bytes{})); })
        .OnChange([q](const UI_VALUE& value) { ChangeString(q->Control(), value.AsText() ? *value.AsText() : u""); });
}

PAGE_ELEMENT BuildPicker(const QuestionRef& q, ElementKind kind, UI_VALUE_KIND value_kind) {
    const auto shown = [q] {
        EFI_TIME time{};
        return EFI_ERROR(GetDateTimeValue(q->Control(), time)) ? UI_VALUE() : UI_VALUE::FromTime(time);
    };
    const auto change = [q](const UI_VALUE& value) {
        if (const EFI_TIME* time = value.AsTime()) {
            ChangeDateTime(q->Control(), *time);
        }
    };
    // The rows' font: the picker's own is for its pop-up. The closed line and the pop-up are drawn as a field of the
    // row. The pop-up's width is the row's value column, which three fields and the spacing between them fill. Its
    // height follows what it shows. The focused colour marks the part being edited and the focused button. The arrows'
    // images come from the toolkit's own package, which is the buttons' package until a page names another.
    return PAGE_ELEMENT(kind)
        .Size(0, theme::kFieldHeight)
        .Font(theme::kFontBody)
        .Background(theme::kField)
        .With({{UI_ATTR_TEXT_X, theme::kFieldPadding},
               {UI_ATTR_AUTO_SIZE_HEIGHT, true},
               {UI_ATTR_FIELD_WIDTH, kPickerFieldWidth},
               {UI_ATTR_FIELD_HEIGHT, theme::kFieldHeight},
               {UI_ATTR_LAYOUT_SPACING_X, kPickerFieldSpacing},
               {UI_ATTR_COLOR_FOCUSED, theme::kAccent},
               {UI_ATTR_COLOR_HOVER, theme::kAccentBright},
               {UI_ATTR_UP_IMAGE_ID, image::kStepUp},
               {UI_ATTR_UP_HOVER_IMAGE_ID, image::kStepUpActive},
               {UI_ATTR_DOWN_IMAGE_ID, image::kStepDown},
               {UI_ATTR_DOWN_HOVER_IMAGE_ID, image::kStepDownActive}})
        .Focusable(true)
        .Value(value_kind, shown)
        .OnChange(change);
}

}  // namespace

std::optional<PAGE_ELEMENT> BuildValueItem(const QuestionRef& question) {
    switch (question->Control().Type) {
    case CONTROL_TYPE_ONE_OF:
        return BuildOneOf(question);
    case CONTROL_TYPE_CHECKBOX:
        return style::Switch().Value(UI_VALUE_BOOLEAN, NumberOf(question)).OnNumber(NumberInto(question));
    case CONTROL_TYPE_NUMERIC:
        return BuildNumeric(question);
    case CONTROL_TYPE_STRING:
        return BuildString(question);
    case CONTROL_TYPE_DATE:
        return BuildPicker(question, ElementKind::kDatePicker, UI_VALUE_DATE);
    case CONTROL_TYPE_TIME:
        return BuildPicker(question, ElementKind::kTimePicker, UI_VALUE_TIME);
    default:
        return std::nullopt;
    }
}
