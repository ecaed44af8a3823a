#include "ui/controls/drop_down.h"

#include <algorithm>

#include "ui/controls/look.h"
#include "ui/controls/option_list.h"
#include "ui/controls/option_text.h"
#include "ui/image_ids.h"
#include "ui/input/input_manager.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"

namespace {

constexpr int kArrowSize = 24;
constexpr int kArrowMargin = 3;
constexpr int kGapBelow = 2;
constexpr int kGapAbove = 6;

bool IsListAttribute(UI_ATTR_ID id) {
    return id == UI_ATTR_FONT || id == UI_ATTR_FONT_SIZE || id == UI_ATTR_COLOR_DISABLED ||
           (id >= UI_ATTR_LIST_TEXT_COLOR && id <= UI_ATTR_ROW_HOVER_FOCUSED_BACKGROUND_COLOR);
}

// The part of the screen in which the node's children can be seen.
UI_RECT FindViewport(const CViewNode* node) {
    std::optional<UI_RECT> viewport;
    for (node = node->GetParent(); node; node = node->GetParent()) {
        if (node->GetClipChildren() || !node->GetParent()) {
            viewport = node->GetBounds().Intersection(viewport.value_or(node->GetBounds()));
        }
    }
    return viewport.value_or(UI_RECT{});
}

}  // namespace

CDropDown::CDropDown(CViewNode* parent)
    : CStatefulControl(parent),
      value_label_(CreateTextLine(content_node_)),
      arrow_node_(CViewNode::Create(content_node_)),
      text_x_(ScaleX(theme::kFieldPadding)) {
    UseFieldLook();
    arrow_node_->SetSize(ScaleX(kArrowSize), ScaleY(kArrowSize));
}

// The list is given what it would have been given from the start, in the same order, so that its rows come out as
// they would have: it is the last child of the node, as it would have been.
COptionList& CDropDown::GetList() {
    if (list_) {
        return *list_;
    }
    list_ = CreateElement<COptionList>(GetNode());
    list_->GetNode()->SetVisible(false);
    list_->SetCallback([this](CONTROL_CONTEXT*, CONTROL_EVENT& event) { OnListEvent(event); });
    list_->ApplyAttributes(list_attributes_at_data_);
    list_->GetNode()->SetWidth(list_width_at_data_);
    list_->SetData(data_);
    list_->ApplyAttributes(list_attributes_);
    list_->GetNode()->SetWidth(GetNode()->GetWidth());
    list_->SetValueKind(value_kind_);
    list_->SetShownValue(shown_value_);
    list_attributes_ = {};
    list_attributes_at_data_ = {};
    return *list_;
}

// Each of the list's attributes sets one thing, so only the latest of an id counts.
void CDropDown::KeepListAttribute(const UI_ATTRIBUTE& attribute) {
    if (list_) {
        list_->Configure({attribute});
        return;
    }
    const auto kept = std::ranges::find(list_attributes_, attribute.Id, &UI_ATTRIBUTE::Id);
    if (kept != list_attributes_.end()) {
        *kept = attribute;
    } else {
        list_attributes_.push_back(attribute);
    }
}

void CDropDown::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        switch (attribute.Id) {
        case UI_ATTR_TEXT_ALIGN:
            value_label_->SetVerticalAlignment(attribute.Alignment());
            break;
        case UI_ATTR_TEXT_X:
            text_x_ = attribute.Int();
            break;
        case UI_ATTR_TEXT_Y:
            text_right_inset_ = attribute.Int();
            break;
        case UI_ATTR_OPEN_UPWARD:
            open_upward_ = attribute.Flag();
            break;
        case UI_ATTR_BUTTON_WIDTH:
            arrow_node_->SetWidth(attribute.Int());
            break;
        case UI_ATTR_BUTTON_HEIGHT:
            arrow_node_->SetHeight(attribute.Int());
            break;
        default:
            if (IsListAttribute(attribute.Id)) {
                KeepListAttribute(attribute);
            }
        }
    }
    if (!GetStateImage(VISUAL_NORMAL)) {
        image_refs_ = {{{image::kArrowDown},
                        {image::kArrowDownActive},
                        {image::kArrowDownDisabled},
                        {image::kArrowDown},
                        {image::kArrowDownActive}}};
    }
    ApplyFont(*value_label_);
    PlaceParts();
    UpdateVisualState();
}

void CDropDown::OnWidthChanged() {
    CControl::OnWidthChanged();
    if (list_) {
        list_->GetNode()->SetWidth(GetNode()->GetWidth());
    }
    PlaceParts();
}

void CDropDown::OnHeightChanged() {
    CControl::OnHeightChanged();
    PlaceParts();
}

// The content node's offset is kept as a margin on both sides.
void CDropDown::PlaceParts() {
    const int width = GetNode()->GetWidth() - 2 * content_node_->GetX();
    const int height = GetNode()->GetHeight() - 2 * content_node_->GetY();
    const int arrow_x = width - arrow_node_->GetWidth() - kArrowMargin;
    arrow_node_->SetPosition({arrow_x, (height - arrow_node_->GetHeight()) / 2});
    value_label_->GetNode()->SetX(text_x_);
    value_label_->GetNode()->SetSize(std::max(arrow_x - text_x_ - text_right_inset_, 0), height);
    ShowElided(*value_label_, shown_text_);
}

void CDropDown::SetData(UI_DATA data) {
    if (!list_ && list_had_value_) {
        GetList();
    }
    CControl::SetData(std::move(data));
    if (!list_) {
        list_attributes_at_data_ = list_attributes_;
        list_width_at_data_ = GetNode()->GetWidth();
        return;
    }
    list_->SetData(data_);
    if (open_) {
        PlaceList();
    }
}

void CDropDown::SetValueKind(UI_VALUE_KIND kind) {
    CControl::SetValueKind(kind);
    if (list_) {
        list_->SetValueKind(kind);
    }
}

void CDropDown::SetShownValue(UI_VALUE value) {
    if (!list_ && std::exchange(list_had_value_, true)) {
        GetList();
    }
    CControl::SetShownValue(std::move(value));
    if (list_) {
        list_->SetShownValue(shown_value_);
    }
    const UINT64* chosen = value_kind_ == UI_VALUE_OPTION ? shown_value_.AsInteger() : nullptr;
    const size_t index = chosen ? *chosen : 0;
    if (const auto* options = std::get_if<UI_DATA_OPTIONS>(&data_); options && index < options->Rows.size()) {
        ShowOption(*options, index);
    }
}

void CDropDown::ShowOption(const UI_DATA_OPTIONS& options, size_t index) {
    const bool may_have_status = value_kind_ == UI_VALUE_OPTION && HasStatusOption(options.Rows);
    const auto status = may_have_status ? ParseStatusOptionText(options.Rows.back()) : std::nullopt;
    prefix_text_color_ = prefix_fill_color_ = 0;
    if (status) {
        shown_text_ = status->Text;
        prefix_text_color_ = status->Color;
    } else if (const auto colored = ParseColoredOptionText(options.Rows[index])) {
        shown_text_ = colored->Text;
        prefix_text_color_ = colored->TextColor;
        prefix_fill_color_ = colored->BackgroundColor;
    } else {
        shown_text_ = options.OverrideText.value_or(options.Rows[index]);
    }
    GetNode()->SetDrawBorder(!status);
    arrow_node_->SetVisible(!status);
    ShowElided(*value_label_, shown_text_);
    UpdateVisualState();
}

void CDropDown::SetState(CONTROL_STATE state) {
    CStatefulControl::SetState(state);
    if (!IsOperable()) {
        Close();
    }
}

void CDropDown::UpdateVisualState() {
    const VISUAL_STATE state = GetVisualState();
    const bool prefix_applies = state != VISUAL_DISABLED;
    const UINT32 text_color = text_colors_[state] != 0 ? text_colors_[state] : text_colors_[VISUAL_NORMAL];
    ApplyColor(value_label_->GetNode(), prefix_applies && prefix_text_color_ != 0 ? prefix_text_color_ : text_color);
    CControl::UpdateVisualState();
    if (prefix_applies && prefix_fill_color_ != 0) {
        SetFillColor(prefix_fill_color_);
    }
    const std::optional<IMAGE_REF> arrow = GetStateImage(state);
    ShowImage(arrow_node_, arrow ? arrow : GetStateImage(VISUAL_NORMAL));
}

void CDropDown::Open() {
    if (GetList().GetOptionCount() == 0) {
        return;
    }
    open_ = true;
    gPageTransitionIdle = false;
    PlaceList();
    list_->GetNode()->SetVisible(true);
    list_->SetFocusable(true);
    list_->ShowSelection();
    // The list covers what follows it, in its own row and in the rows below.
    GetNode()->BringToFront();
    if (CViewNode* row = GetNode()->GetElementAncestor(); row && row->GetElementAncestor()) {
        row->BringToFront();
    }
}

// Where the whole list fits on neither side it takes the larger one, and shows fewer rows at a time.
void CDropDown::PlaceList() {
    const UI_RECT box = GetNode()->GetBounds();
    const UI_RECT viewport = FindViewport(GetNode());
    const int room_below = viewport.Bottom - box.Bottom - ScaleY(kGapBelow);
    const int room_above = box.Top - viewport.Top - ScaleY(kGapAbove);
    const bool upward = open_upward_ && list_->GetPreferredHeight() > room_below && room_above > room_below;
    const int height = list_->GetPreferredHeight(upward ? room_above : room_below);
    list_->GetNode()->SetHeight(height);
    list_->GetNode()->SetY(upward ? -height - ScaleY(kGapAbove) : box.Height() + ScaleY(kGapBelow));
}

void CDropDown::Close() {
    if (!std::exchange(open_, false)) {
        return;
    }
    gPageTransitionIdle = true;
    list_->HideSelection();
    list_->SetFocusable(false);
    list_->GetNode()->SetVisible(false);

    CViewNode* node = GetNode();
    if (CViewNode* parent = node->GetParent(); parent && parent->GetLayout()) {
        parent->GetLayout()->ApplyItemOrder(*parent);
    }
    node->SendMessageToAncestors(UI_MSG_LAYOUT_CHANGED);
    node->SendMessageToAncestors(UI_MSG_POPUP_CLOSED);
}

void CDropDown::OnListEvent(CONTROL_EVENT& event) {
    Close();
    if (event.Action == CONTROL_ACTION_ACTIVATE) {
        Report(event);
    }
}

void CDropDown::OnClick(const UI_POINTER_EVENT&) {
    if (open_) {
        Close();
    } else if (IsOperable()) {
        // A click brings the focus only when something else had it.
        if (!focused_) {
            MoveFocusTo(GetNode());
        }
        Open();
    }
}

void CDropDown::OnClickElsewhere(const UI_POINTER_EVENT& event) {
    if (event.Hit && event.Hit != GetNode() && !event.Hit->IsDescendantOf(GetNode())) {
        Close();
    }
}

bool CDropDown::OnKey(SETUP_ACTION action) {
    if (open_ && (action == SETUP_ACTION_LEFT || action == SETUP_ACTION_RIGHT)) {
        Close();
        return true;
    }
    if (open_ || action == SETUP_ACTION_PLUS || action == SETUP_ACTION_MINUS) {
        return GetList().OnKey(action);
    }
    if (action == SETUP_ACTION_SELECT) {
        Open();
        return true;
    }
    return CControl::OnKey(action);
}

void CDropDown::OnFocusLost() {
    CStatefulControl::OnFocusLost();
    Close();
}

void CDropDown::OnRemoved() {
    CControl::OnRemoved();
    if (std::exchange(open_, false)) {
        gPageTransitionIdle = true;
    }
}
