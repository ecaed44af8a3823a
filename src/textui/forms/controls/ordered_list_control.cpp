#include "textui/forms/controls/ordered_list_control.h"

#include <algorithm>

#include "engine/forms/question_value.h"
#include "textui/drawing.h"
#include "textui/text_layout.h"

namespace {

// The box's borders and margins around an item, and a column to spare for the item being moved.
constexpr UINTN kPopupItemPadding = 5;

}  // namespace

UINTN ORDERED_LIST_CONTROL::FitPopupWidth(UINTN width, UINTN widest_entry) const {
    return std::max(width, widest_entry + kPopupItemPadding);
}

UINTN ORDERED_LIST_CONTROL::GetControlHeight() {
    return std::max(FORM_CONTROL::GetControlHeight(), GetOptionList(record_).Items.size());
}

void ORDERED_LIST_CONTROL::DrawShown() {
    if (popup_) {
        popup_->Draw();
        return;
    }
    ReloadOrderItems();
    DrawPrompt(PromptAttribute());
    const UINTN room = ValueColumns() - Column - 2;
    for (size_t index = 0; index < std::min(options_.Items.size(), Height); ++index) {
        DrawString(ValueColumn(), Row + index, u'[' + Ellipsize(OptionText(index), room, room - 2) + u']',
                   ValueAttribute(has_focus_));
    }
}

// Brings the options into the stored order.
void ORDERED_LIST_CONTROL::ReloadOrderItems() {
    options_ = GetOptionList(record_);
    const size_t item_width = GetOptionValueType(record_).Width;
    const Bytes stored = GetControlValue(record_).value_or(Bytes());
    std::vector<QuestionOption>& items = options_.Items;
    for (size_t position = 0; position < items.size() && Fits(stored.size(), position * item_width, item_width);
         ++position) {
        const UINT64 value = LoadUnsigned(ByteSpan(stored).subspan(position * item_width, item_width));
        const std::span rest = std::span(items).subspan(position);
        if (const auto item = std::ranges::find(rest, value, &QuestionOption::Value); item != rest.end()) {
            std::swap(items[position], *item);
        }
    }
}

bool ORDERED_LIST_CONTROL::HandleInput(const TextAction& action) {
    if (IsReadOnly() || !has_focus_) {
        return false;
    }
    if (!popup_) {
        if (CommandInside(action) != SETUP_ACTION_SELECT) {
            return false;
        }
        ReloadOrderItems();
        dragging_ = false;
        OpenPopup();
        return true;
    }
    if (RunPopup(action) != POPUP_SELECT::Outcome::kOpen) {
        WriteOrderValue();
        return true;
    }
    const SETUP_ACTION command = action.Pointer() ? FollowDrag(action) : action.KeyCommand();
    if (command == SETUP_ACTION_PLUS || command == SETUP_ACTION_MINUS) {
        MoveOrderItem(command == SETUP_ACTION_PLUS);
        return true;
    }
    return action.Key() != nullptr;
}

// Holding the button on the selected item picks it up; from then on it follows the pointer, a row at a time.
SETUP_ACTION ORDERED_LIST_CONTROL::FollowDrag(const TextAction& action) {
    const POINTER_EVENT& pointer = *action.Pointer();
    const UINTN item_row = popup_->SelectionRow();
    // The rows just above and below the box count as the box, so that an item can be dragged to either end.
    const bool inside = pointer.Row + 1 >= popup_->Row && pointer.Row <= popup_->Row + popup_->Height &&
                        pointer.Column >= popup_->Column && pointer.Column < popup_->Column + popup_->Width;
    if (!inside) {
        return SETUP_ACTION_NONE;
    }
    if (action.Command() != SETUP_ACTION_POINTER_HELD) {
        dragging_ = false;
    } else if (pointer.Row == item_row) {
        dragging_ = true;
    } else if (dragging_) {
        return pointer.Row < item_row ? SETUP_ACTION_PLUS : SETUP_ACTION_MINUS;
    }
    return SETUP_ACTION_NONE;
}

void ORDERED_LIST_CONTROL::MoveOrderItem(bool up) {
    if (up ? selection_ == 0 : selection_ + 1 >= options_.Items.size()) {
        return;
    }
    const size_t target = up ? selection_ - 1 : selection_ + 1;
    std::swap(options_.Items[selection_], options_.Items[target]);
    selection_ = target;
    popup_->MoveSelectedEntry(target);
    popup_->Draw();
}

void ORDERED_LIST_CONTROL::WriteOrderValue() {
    if (options_.Items.empty()) {
        return;
    }
    const bool is_boot_order =
        record_.VariableIndex == VARIABLE_INDEX_BOOT_ORDER || record_.VariableIndex == VARIABLE_INDEX_LEGACY_DEV_ORDER;
    const size_t item_width = is_boot_order ? sizeof(UINT16) : GetOptionValueType(record_).Width;
    ByteWriter order;
    for (const QuestionOption& item : options_.Items) {
        order.Append(BytesOf(item.Value).first(item_width));
    }
    if (!is_boot_order) {
        order.bytes().resize(record_.Question.As<EFI_IFR_ORDERED_LIST>().MaxContainers * item_width);
    }
    OnValueChanged(order.bytes());
    NotifyDriver();
}
