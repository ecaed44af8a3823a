#include "ui/control.h"

#include "platform/state_reset.h"
#include "ui/input/input_manager.h"
#include "ui/root_element.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"

NodeWatch gLastFocusedNode;

namespace {

constexpr int kControlInset = 3;
constexpr UINT32 kScrollMs = 100;

constexpr std::pair<SETUP_ACTION, UI_MESSAGE> kNavigationKeys[] = {
    {SETUP_ACTION_LEFT, UI_MSG_LEFT},       {SETUP_ACTION_RIGHT, UI_MSG_RIGHT},
    {SETUP_ACTION_UP, UI_MSG_UP},           {SETUP_ACTION_DOWN, UI_MSG_DOWN},
    {SETUP_ACTION_PAGE_UP, UI_MSG_PAGE_UP}, {SETUP_ACTION_PAGE_DOWN, UI_MSG_PAGE_DOWN},
    {SETUP_ACTION_TAB, UI_MSG_NEXT},        {SETUP_ACTION_HOME, UI_MSG_HOME},
    {SETUP_ACTION_END, UI_MSG_END},
};

const StateReset kReset([] { gLastFocusedNode = nullptr; });

void ShowCursor(image::ToolkitImage id) {
    if (CRootElement::IsOpen()) {
        CRootElement::GetInstance().SetCursorImage(id);
    }
}

// Where `content` must stand along the axis for `target` to lie `margin` inside an edge of `viewport`.
int ScrolledStart(const CViewNode& content, const CViewNode& target, const CViewNode& viewport, int margin,
                  UI_AXIS axis, SCROLL_EDGE edge) {
    const int aligned = content.GetStart(axis) + viewport.GetAbsoluteStart(axis) - target.GetAbsoluteStart(axis);
    return edge == SCROLL_TO_START ? aligned + margin
                                   : aligned + viewport.GetLength(axis) - target.GetLength(axis) - margin;
}

}  // namespace

CControl* ControlOf(const CViewNode* node) {
    return node && node->GetElement() ? node->GetElement()->AsControl() : nullptr;
}

CControl::CControl(CViewNode* parent) : CWidget(parent) {
    SetPadding(0, 0);
    SetCornerRadius(0);
    SetInset(kControlInset);
    SetFillColor(0);
    SetBorderColor(0);
    CViewNode* node = GetNode();
    node->SetInteractive(true);
    node->SetDrawFill(false);
    node->SetDrawBorder(false);
}

// Hover and focus stay as they are: the pointer and the focus manager own them.
void CControl::SetState(CONTROL_STATE state) {
    state_ = state;
    GetNode()->SetEnabled(IsOperable());
    GetNode()->SetVisible(state != CONTROL_STATE_HIDDEN);
}

void CControl::SetStateImage(VISUAL_STATE state, const EFI_GUID& guid, UINT16 id) {
    if (id != 0) {
        image_refs_[state] = {id, guid};
    } else {
        image_files_[state] = guid;
    }
}

void CControl::RegisterFocusable() {
    if (GetNode()->IsFocusable()) {
        CFocusManager::GetInstance().SetNodeEnabled(GetNode(), IsOperable());
    }
}

VISUAL_STATE CControl::GetVisualState() const {
    if (state_ == CONTROL_STATE_DISABLED) {
        return VISUAL_DISABLED;
    }
    if (hovered_) {
        return focused_ ? VISUAL_HOVER_FOCUSED : VISUAL_HOVER;
    }
    return focused_ ? VISUAL_FOCUSED : VISUAL_NORMAL;
}

void CControl::UpdateVisualState() {
    const VISUAL_STATE state = GetVisualState();
    if (border_colors_[state] != 0) {
        SetBorderColor(border_colors_[state]);
    }
    if (fill_colors_[state] != 0) {
        SetFillColor(fill_colors_[state]);
    }
}

std::optional<IMAGE_REF> CControl::GetStateImage(VISUAL_STATE state) const {
    if (image_files_[state]) {
        return IMAGE_REF{0, *image_files_[state]};
    }
    return image_refs_[state].Id != 0 ? std::optional(image_refs_[state]) : std::nullopt;
}

std::optional<IMAGE_REF> CControl::GetStateIcon(VISUAL_STATE state) const {
    // Among the extra images the disabled one comes last.
    constexpr PER_STATE<size_t> kSlots{0, 1, 4, 2, 3};
    const IMAGE_REF& icon = extra_images_[kSlots[state]];
    return icon.Id != 0 ? std::optional(icon) : std::nullopt;
}

void CControl::ApplyFont(CTextElement& text) const {
    if (font_guid_) {
        text.SetFont(font_guid_);
    }
    if (text_size_ != 0) {
        text.SetFontSize(text_size_);
    }
}

void CControl::ApplyLayoutMargins(CLayout& layout) const {
    layout.SetMarginX(ScaleX(layout_margin_x_));
    layout.SetMarginY(ScaleY(layout_margin_y_));
    layout.SetSpacingX(ScaleX(layout_spacing_x_));
    layout.SetSpacingY(ScaleY(layout_spacing_y_));
}

void CControl::ApplyLayoutStrip(CLayout& layout, UI_AXIS axis) const {
    const auto scale = axis == UI_AXIS_VERTICAL ? ScaleY : ScaleX;
    layout.SetVertical(axis == UI_AXIS_VERTICAL);
    layout.SetStartOffset(scale(layout_start_offset_));
    layout.SetSpacing(scale(item_spacing_));
}

void CControl::OnPointerOver(const UI_POINTER_EVENT&) {
    if (std::exchange(hovered_, true)) {
        return;
    }
    GetNode()->SendMessageToAncestors(UI_MSG_HOVER_ENTER);
    if (IsActionable()) {
        shows_hand_ = true;
        ShowCursor(image::kCursorHand);
    }
}

void CControl::OnPointerLeave(const UI_POINTER_EVENT&) {
    hovered_ = false;
    GetNode()->SendMessageToAncestors(UI_MSG_HOVER_LEAVE);
    RestoreCursor();
}

void CControl::OnHoverReset() {
    RestoreCursor();
    if (std::exchange(hovered_, false)) {
        UpdateVisualState();
    }
}

void CControl::RestoreCursor() {
    if (std::exchange(shows_hand_, false)) {
        ShowCursor(image::kCursorArrow);
    }
}

void CControl::OnRemoved() {
    CWidget::OnRemoved();
    RestoreCursor();
    context_ = nullptr;
}

bool CControl::OnKey(SETUP_ACTION action) {
    for (const auto& [key, message] : kNavigationKeys) {
        if (key == action) {
            GetNode()->SendMessageToAncestors(message);
            return true;
        }
    }
    return false;
}

std::optional<SETUP_ACTION> CControl::KeyOfMessage(UI_MESSAGE message) {
    for (const auto& [key, key_message] : kNavigationKeys) {
        if (key_message == message) {
            return key;
        }
    }
    return std::nullopt;
}

bool CControl::DeliverKey(SETUP_ACTION action) {
    if (IsOperable()) {
        return OnKey(action);
    }
    return CControl::OnKey(action);
}

void CControl::OnFocusGained() {
    focused_ = true;
    gLastFocusedNode = GetNode();
    GetNode()->SendMessageToAncestors(UI_MSG_FOCUS_GAINED);
}

void CControl::OnFocusLost() {
    focused_ = false;
    GetNode()->SendMessageToAncestors(UI_MSG_FOCUS_LOST);
}

void CControl::OnHighlightChanged() {
    highlighted_ = GetNode()->IsHighlighted();
}

void CControl::OnMessage(UI_MESSAGE message) {
    if (message == UI_MSG_REVEAL_FOCUSED || message == UI_MSG_FOCUS_GAINED || message == UI_MSG_FOCUS_LOST) {
        GetNode()->SendMessageToAncestors(message);
    }
}

void CControl::RecordFocusedChild(bool move_highlight) {
    CViewNode* node = GetNode();
    node->SetFocusedChild(gLastFocusedNode);
    gLastFocusedNode = node;
    node->SendMessageToAncestors(UI_MSG_FOCUS_GAINED);
    if (move_highlight) {
        node->UpdateHighlight();
    }
}

void CControl::Report(CONTROL_EVENT& event) {
    // A copy, since the owner may replace the callback from within it.
    if (const CONTROL_CALLBACK callback = callback_) {
        const KeepAlive keep_alive(GetNode());
        callback(context_, event);
    }
}

void CControl::Report(UINT32 action, UI_VALUE value) {
    CONTROL_EVENT event{.Action = action, .Value = std::move(value)};
    Report(event);
}

CHAR16 CControl::GetLastKeyChar() {
    return CInputManager::GetInstance().GetLastKey().UnicodeChar;
}

UINT16 CControl::GetLastScanCode() {
    return CInputManager::GetInstance().GetLastKey().ScanCode;
}

bool CControl::MoveFocusTo(CViewNode* node) {
    CFocusManager::GetInstance().SetFocus(node);
    return node != nullptr;
}

CViewNode* CControl::FindFocusCandidate(FOCUS_CANDIDATE kind) {
    return CFocusManager::GetInstance().FindFocusCandidate(kind);
}

void CControl::ReorderFocusNodes(std::span<CViewNode* const> nodes) {
    CFocusManager::GetInstance().ReorderNodes(nodes);
}

void CControl::InsertFocusNodesAfter(CViewNode* node, std::span<CViewNode* const> nodes) {
    CFocusManager::GetInstance().InsertNodesAfter(node, nodes);
}

void CControl::RemoveFocusNodes(CViewNode* node, std::span<CViewNode* const> nodes) {
    CFocusManager::GetInstance().RemoveNodes(node, nodes);
}

void CControl::AnimateScrollTo(CViewNode* content, const CViewNode* target, const CViewNode* viewport, int margin,
                               UI_AXIS axis, SCROLL_EDGE edge) {
    if (!scroll_) {
        scroll_ = std::make_unique<Scroll>(*this);
    }
    scroll_->Node = content;
    scroll_->Start = content->GetPosition();
    scroll_->End = scroll_->Start;
    (axis == UI_AXIS_VERTICAL ? scroll_->End.Y : scroll_->End.X) =
        ScrolledStart(*content, *target, *viewport, margin, axis, edge);
    scroll_->Animator.Start();
}

CControl::Scroll::Scroll(CControl& control)
    : Animator(control.GetNode(), kScrollMs, EaseInCubic,
               [&control](double progress) { control.OnScrollStep(progress); }) {}

void CControl::StopScrolling() {
    if (scroll_) {
        scroll_->Animator.Stop();
    }
}

void CControl::ScrollTo(CViewNode* content, const CViewNode* target, const CViewNode* viewport, int margin,
                        SCROLL_EDGE edge) {
    StopScrolling();
    content->SetY(ScrolledStart(*content, *target, *viewport, margin, UI_AXIS_VERTICAL, edge));
}

void CControl::OnScrollStep(double progress) {
    if (scroll_ && scroll_->Node) {
        scroll_->Node->SetPosition(Interpolate(scroll_->Start, scroll_->End, progress));
    }
}
