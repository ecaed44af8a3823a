#include "textui/forms/controls/one_of_control.h"

#include <algorithm>

#include "engine/forms/question_value.h"
#include "engine/hii_strings.h"
#include "engine/variable_cache.h"
#include "textui/drawing.h"
#include "textui/forms/frame_layout.h"
#include "textui/forms/text_forms_host.h"
#include "textui/text_layout.h"

namespace {

// Columns of the screen that a one-of's popup leaves free.
constexpr UINTN kPopupScreenMargin = 5;

// An option that is cut keeps the brackets and a little room; what it loses is marked with "...".
constexpr UINTN kCutMarkColumns = 4;
constexpr UINTN kCutColumns = 7;

bool IsLoadOptionOrder(UINT32 variable) {
    return variable == VARIABLE_INDEX_BOOT_ORDER || variable == VARIABLE_INDEX_DRIVER_ORDER;
}

}  // namespace

std::u16string OPTION_CONTROL::OptionText(size_t index) const {
    return index < options_.Items.size()
               ? GetHiiString(options_.HiiHandle, options_.Items[index].StringId).value_or(u"")
               : u"";
}

void OPTION_CONTROL::OpenPopup() {
    std::vector<std::u16string> entries;
    UINTN widest = 0;
    for (size_t index = 0; index < options_.Items.size(); ++index) {
        entries.push_back(OptionText(index));
        widest = std::max(widest, GetTextColumns(entries.back()));
    }
    popup_ = std::make_unique<POPUP_SELECT>(Prompt(), std::move(entries), selection_);
    popup_->PlainTitle = record_.Type == CONTROL_TYPE_ONE_OF;
    popup_->Width = FitPopupWidth(popup_->Width, widest);
    popup_->Draw();
}

POPUP_SELECT::Outcome OPTION_CONTROL::RunPopup(TextAction action) {
    popup_->HandleAction(action);
    selection_ = popup_->Selection();
    const POPUP_SELECT::Outcome outcome = popup_->GetOutcome();
    if (outcome != POPUP_SELECT::Outcome::kOpen) {
        popup_.reset();
    }
    return outcome;
}

// Leaves room beside the box, however long the prompt that titles it.
UINTN ONE_OF_CONTROL::FitPopupWidth(UINTN width, UINTN /*widest_entry*/) const {
    return std::min(width, SaturatingSub(gScreenColumns, kPopupScreenMargin));
}

UINTN ONE_OF_CONTROL::GetControlHeight() {
    FindSelectedOption();
    return std::max(FORM_CONTROL::GetControlHeight(), WrapText(ValueText(), ValueColumns()).size());
}

std::u16string ONE_OF_CONTROL::ValueText() const {
    return u'[' + OptionText(selection_) + u']';
}

void ONE_OF_CONTROL::DrawShown() {
    if (popup_) {
        popup_->Draw();
        return;
    }
    SyncOneOfValue();
    DrawPrompt(PromptAttribute());
    if (Height >= 2) {
        DrawText(ValueColumn(), ValueColumns(), ValueText(), ValueAttribute(has_focus_));
        return;
    }
    // On one row a long option ends in "...", measured from the control's column as well as the value column.
    const UINTN room = SaturatingSub(Column + Width, gValueColumn);
    const std::u16string option =
        Ellipsize(OptionText(selection_), SaturatingSub(room, kCutMarkColumns), SaturatingSub(room, kCutColumns));
    DrawString(ValueColumn(), Row, u'[' + option + u']', ValueAttribute(has_focus_));
}

bool ONE_OF_CONTROL::SelectValue(UINT64 value) {
    const auto option = std::ranges::find(options_.Items, value, &QuestionOption::Value);
    selection_ = option == options_.Items.end() ? 0 : static_cast<size_t>(option - options_.Items.begin());
    return option != options_.Items.end();
}

// False when the cache holds a value that is none of the options.
bool ONE_OF_CONTROL::FindSelectedOption() {
    options_ = GetOptionList(record_);
    selection_ = 0;
    const std::optional<Bytes> value = GetControlValue(record_);
    return !value || SelectValue(LoadUnsigned(*value));
}

// Such a value is replaced by the default, or else by the smallest option.
void ONE_OF_CONTROL::SyncOneOfValue() {
    if (FindSelectedOption() || options_.Items.empty() || IsLoadOptionOrder(record_.VariableIndex)) {
        return;
    }
    UINT64 value = 0;
    if (EFI_ERROR(GetCachedValue(record_.VariableIndex, record_.VarOffset, GetQuestionWidth(record_.Question), &value,
                                 /*use_defaults=*/true)) ||
        !SelectValue(value)) {
        value = std::ranges::min(options_.Items, {}, &QuestionOption::Value).Value;
        SelectValue(value);
    }
    SetControlNumber(record_, value);
}

bool ONE_OF_CONTROL::HandleInput(const TextAction& action) {
    if (IsReadOnly() || !has_focus_) {
        return false;
    }
    if (popup_) {
        if (RunPopup(action) == POPUP_SELECT::Outcome::kChosen &&
            options_.Items[selection_].Value != GetControlNumber(record_)) {
            ChangeOneOfValue();
        }
        return action.Key() != nullptr;
    }
    FindSelectedOption();
    switch (const SETUP_ACTION command = CommandInside(action)) {
    case SETUP_ACTION_SELECT:
        OpenPopup();
        return true;
    case SETUP_ACTION_PLUS:
    case SETUP_ACTION_MINUS:
        StepSelection(command == SETUP_ACTION_PLUS);
        return true;
    default:
        return false;
    }
}

void ONE_OF_CONTROL::ChangeOneOfValue() {
    OnValueChanged(options_.Items[selection_].Value);
    NotifyDriver();
}

void ONE_OF_CONTROL::StepSelection(bool forward) {
    if (IsLoadOptionOrder(record_.VariableIndex) || record_.VariableIndex == VARIABLE_INDEX_LEGACY_DEV_ORDER) {
        // The cache turns a slot's new value into a move within the order.
        if (const auto value =
                gTextFormsHost ? gTextFormsHost->GetOrderNeighbourValue(record_, forward) : std::nullopt) {
            OnValueChanged(*value);
        }
    } else if (const size_t count = options_.Items.size(); count != 0) {
        selection_ = (selection_ + (forward ? 1 : count - 1)) % count;
        ChangeOneOfValue();
    }
}
