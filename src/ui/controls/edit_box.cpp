#include "ui/controls/edit_box.h"

#include <algorithm>

#include "platform/scope.h"
#include "platform/state_reset.h"
#include "ui/controls/look.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"
#include "ui/toolkit_host.h"

UINT64 gUiBusyFlags = 0;

namespace {

const StateReset kReset([] { gUiBusyFlags = 0; });

constexpr CHAR16 kMask = u'*';
constexpr int kCaretWidth = 2;

// The digit as it is stored, or nothing for a character that is no digit of the base.
std::optional<CHAR16> ToDigit(CHAR16 character, UI_DISPLAY_BASE base) {
    if (character >= u'a' && character <= u'f') {
        character = static_cast<CHAR16>(character - u'a' + u'A');
    }
    const bool decimal = character >= u'0' && character <= u'9';
    const bool hexadecimal = base == UI_BASE_HEX && character >= u'A' && character <= u'F';
    return decimal || hexadecimal ? std::optional(character) : std::nullopt;
}

}  // namespace

CEditBox::CEditBox(CViewNode* parent) : CStatefulControl(parent), text_(CreateTextLine(content_node_)) {
    // The field's text is larger than the shared text line's, which the
    // pickers, scales and clocks size for themselves.
    constexpr int kTextSize = 20;
    text_->SetFontSize(ScaleY(kTextSize));
    UseFieldLook();
    GetNode()->SetDrawShadow(true);
}

CEditBox::~CEditBox() {
    Wipe(committed_);
    Wipe(buffer_);
}

CViewNode* CEditBox::GetContentNode() {
    return text_->GetNode();
}

void CEditBox::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (attribute.Id == UI_ATTR_TEXT_ALIGN) {
            alignment_ = attribute.Alignment();
        } else if (attribute.Id == UI_ATTR_TEXT_X) {
            text_x_ = attribute.Int();
        } else if (attribute.Id == UI_ATTR_COMMIT_WHEN_LEAVING) {
            commit_when_leaving_ = true;
        } else if (attribute.Id == UI_ATTR_FREE_TEXT) {
            free_text_ = attribute.Flag();
        }
    }
    text_->SetHorizontalAlignment(alignment_);
    ApplyFont(*text_);
    PlaceText();
    UpdateVisualState();
}

void CEditBox::OnWidthChanged() {
    CControl::OnWidthChanged();
    PlaceText();
}

void CEditBox::OnHeightChanged() {
    CControl::OnHeightChanged();
    PlaceText();
}

// The text keeps the same distance from opposite edges.
void CEditBox::PlaceText() {
    const bool padded = alignment_ != UI_ALIGN_CENTER && content_node_->GetX() == 0;
    const int x = text_x_.value_or(padded ? ScaleX(theme::kFieldPadding) : 0);
    text_->GetNode()->SetX(x);
    text_->GetNode()->SetSize(std::max(GetNode()->GetWidth() - 2 * (content_node_->GetX() + x), 0),
                              std::max(GetNode()->GetHeight() - 2 * content_node_->GetY(), 0));
}

void CEditBox::SetValueKind(UI_VALUE_KIND kind) {
    CControl::SetValueKind(kind);
    range_.reset();
    min_length_ = max_length_ = 0;
    if (const auto* range = std::get_if<UI_DATA_RANGE>(&data_); range && IsIntegerKind(kind)) {
        max_length_ = range_.emplace(*range, kind).GetMaxLength();
    } else if (const auto* limits = std::get_if<UI_DATA_TEXT_LIMITS>(&data_);
               limits && (kind == UI_VALUE_STRING || IsPassword())) {
        min_length_ = limits->Minimum;
        max_length_ = limits->Maximum;
    }
}

void CEditBox::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    std::u16string text =
        ValueToText(shown_value_, value_kind_, range_ ? range_->GetBase() : UI_BASE_SIGNED).value_or(u"");
    SetCommittedText(text);
    Wipe(text);
}

void CEditBox::SetCommittedText(std::u16string_view text) {
    Wipe(committed_);
    committed_ = text;
    if (range_ && !text.empty() && text.size() < min_digits_) {
        committed_.insert(0, min_digits_ - text.size(), u'0');
    }
    RestoreBuffer();
}

// The buffer gets its full size at once, so that typing never leaves a part of a password in freed memory. A number
// is never cut: one beyond the range would pass for another.
void CEditBox::RestoreBuffer() {
    Wipe(buffer_);
    buffer_.reserve(max_length_);
    buffer_.assign(committed_, 0, range_ || max_length_ == 0 ? committed_.size() : max_length_);
    ShowBuffer();
}

// While it can be edited, a text that is too long shows its end, where the caret is.
void CEditBox::ShowBuffer() {
    const std::u16string mask(IsPassword() ? buffer_.size() : 0, kMask);
    std::u16string_view shown = IsPassword() ? mask : buffer_;
    if (!focused_ || !IsOperable() || max_length_ == 0) {
        text_->SetCaret(std::nullopt);
        ShowElided(*text_, shown);
        return;
    }
    const int room = text_->GetNode()->GetWidth() - kCaretWidth;
    size_t length = 0;
    while (length < shown.size() && text_->MeasureWidth(shown.substr(shown.size() - length - 1)) <= room) {
        ++length;
    }
    text_->SetText(shown.substr(shown.size() - length));
    text_->SetCaret(length);
}

void CEditBox::UpdateVisualState() {
    const VISUAL_STATE box = GetVisualState();
    const VISUAL_STATE colors = box == VISUAL_HOVER_FOCUSED ? VISUAL_HOVER : box;
    ApplyStateBackground(colors);
    ApplyColor(text_->GetNode(), text_colors_[colors]);
    SetBorderColor(border_colors_[box]);
    SetFillColor(fill_colors_[box]);
    ShowBuffer();
}

bool CEditBox::OnKey(SETUP_ACTION action) {
    switch (action) {
    case SETUP_ACTION_SELECT:
        return Commit();
    case SETUP_ACTION_PLUS:
    case SETUP_ACTION_MINUS:
        return OnPlusOrMinus(action);
    case SETUP_ACTION_BACKSPACE:
        return EraseCharacter();
    case SETUP_ACTION_SPACE:
        if (value_kind_ != UI_VALUE_STRING || !HasRoom()) {
            return false;
        }
        edited_ = true;
        Append(u' ');
        return true;
    case SETUP_ACTION_LEFT:
    case SETUP_ACTION_RIGHT:
    case SETUP_ACTION_UP:
    case SETUP_ACTION_DOWN:
    case SETUP_ACTION_TAB:
        return CControl::OnKey(action);
    default:
        return TypeCharacter(action) || CControl::OnKey(action);
    }
}

bool CEditBox::TypeCharacter(SETUP_ACTION action) {
    // In a box that commits by itself the first character replaces the old value.
    const bool replaces = commit_when_leaving_ && !free_text_ && !edited_ && max_length_ != 0;
    std::optional<CHAR16> character = GetLastKeyChar();
    if (GetLastScanCode() != 0 || *character < u' ' || !(HasRoom() || replaces)) {
        return false;
    }
    Report(CONTROL_ACTION_EDIT_START);
    if (IsPassword()) {
        character = FilterPasswordCharacter(action, *character);
    } else if (range_) {
        character = ToDigit(*character, range_->GetBase());
    }
    if (!character) {
        return !IsPassword();
    }
    if (replaces) {
        Wipe(buffer_);
    }
    edited_ = true;
    Append(*character);
    return true;
}

std::optional<CHAR16> CEditBox::FilterPasswordCharacter(SETUP_ACTION action, CHAR16 character) {
    CONTROL_EVENT event{.Action = action, .Value = UI_VALUE::FromInteger(character)};
    Report(event);
    const auto answer = static_cast<CHAR16>(event.Value.AsInteger() ? *event.Value.AsInteger() : 0);
    return answer != 0 && answer != kRefusedCharacter ? std::optional(answer) : std::nullopt;
}

void CEditBox::Append(CHAR16 character) {
    // The owner has had its say since the room was checked.
    if (HasRoom()) {
        buffer_.push_back(character);
    }
    ShowBuffer();
}

bool CEditBox::EraseCharacter() {
    if (buffer_.empty() || max_length_ == 0) {
        return false;
    }
    if (!edited_) {
        Report(CONTROL_ACTION_EDIT_START);
    }
    edited_ = true;
    if (!buffer_.empty()) {
        buffer_.pop_back();
    }
    if (IsPassword()) {
        Report(SETUP_ACTION_BACKSPACE, UI_VALUE::FromInteger(GetLastKeyChar()));
    }
    ShowBuffer();
    return true;
}

bool CEditBox::OnPlusOrMinus(SETUP_ACTION action) {
    const bool plus = action == SETUP_ACTION_PLUS;
    if (value_kind_ == UI_VALUE_STRING && commit_when_leaving_ && !free_text_) {
        const ScopedValue busy(gUiBusyFlags, gUiBusyFlags | (plus ? UI_BUSY_PLUS : UI_BUSY_MINUS));
        return Commit();
    }
    if (!range_) {
        return TypeCharacter(action);
    }
    if (committed_.empty()) {
        return false;
    }
    const CNumberRange range = *range_;
    Report(CONTROL_ACTION_EDIT_START);
    if (const UI_VALUE value = TextToValue(committed_, value_kind_, range.GetBase()); value.AsInteger()) {
        SetCommittedText(IntegerValueToText(range.StepValue(*value.AsInteger(), plus), value_kind_, range.GetBase()));
    }
    return !commit_when_leaving_ || Commit();
}

bool CEditBox::Commit() {
    if (max_length_ == 0) {
        return false;
    }
    // First of all: committing can move the focus, and losing the focus commits a pending edit.
    edited_ = false;
    GetToolkitHost().HideInputPanel();
    if (IsPassword()) {
        // Enter moves on to the next field. Most owners read the text when they need it.
        const bool moved = GetNode()->SendKeyToAncestors(SETUP_ACTION_DOWN);
        if (reports_password_) {
            Report(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromText(buffer_));
        }
        return moved;
    }
    range_ ? CommitNumber() : CommitString();
    return true;
}

void CEditBox::CommitString() {
    if (buffer_.size() < min_length_ || buffer_.size() > max_length_) {
        RestoreBuffer();
        return;
    }
    committed_ = buffer_;
    Report(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromText(buffer_));
}

void CEditBox::CommitNumber() {
    const UI_VALUE typed = TextToValue(buffer_, value_kind_, range_->GetBase());
    if (const UINT64* number = typed.AsInteger(); number && range_->IsInRange(*number)) {
        CommitValue(range_->AlignToStep(*number));
    } else {
        RestoreBuffer();
        GetToolkitHost().ShowInvalidRange(GetCallbackContext());
    }
}

void CEditBox::CommitValue(UINT64 number) {
    SetCommittedText(IntegerValueToText(number, value_kind_, range_->GetBase()));
    if (GetNode()->IsFocusable()) {
        Report(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromInteger(number));
    }
}

void CEditBox::CommitPendingEdit() {
    if (commit_when_leaving_ && edited_ && IsOperable()) {
        Commit();
    }
}

void CEditBox::OnClick(const UI_POINTER_EVENT&) {
    if (!IsOperable()) {
        return;
    }
    std::optional<UI_INPUT_MODE> mode;
    if (value_kind_ == UI_VALUE_STRING || IsPassword()) {
        mode = UI_INPUT_KEYBOARD;
    } else if (IsIntegerKind(value_kind_)) {
        mode = range_ && range_->GetBase() == UI_BASE_HEX ? UI_INPUT_KEYBOARD : UI_INPUT_KEYPAD;
    }
    GetToolkitHost().ShowInputPanelForEdit(mode);
    UpdateVisualState();
}

void CEditBox::OnClickElsewhere(const UI_POINTER_EVENT&) {
    // Dragging the input panel's window is part of editing.
    if (IsOperable() && !GetToolkitHost().IsInputPanelPressed()) {
        GetToolkitHost().HideInputPanel();
        CommitPendingEdit();
        UpdateVisualState();
    }
}

void CEditBox::OnFocusLost() {
    CStatefulControl::OnFocusLost();
    if (buffer_.empty()) {
        RestoreBuffer();
    }
    CommitPendingEdit();
    GetToolkitHost().HideInputPanel();
}
