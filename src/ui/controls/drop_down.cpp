#include "ui/controls/drop_down.h"

#include <algorithm>

#include "ui/controls/button.h"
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
constexpr int kValueLabelWidth = 300;
constexpr UINT32 kBorderColor = 0xFFFFFFFF;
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
      value_label_(CreatePlainText(content_node_)),
      button_(CreateElement<CButton>(content_node_)) {
    value_label_->SetMultiLine(false);
    value_label_->SetWordWrap(false);
    value_label_->SetVerticalAlignment(UI_ALIGN_CENTER);
    value_label_->GetNode()->SetAutoHeight(true);
    value_label_->GetNode()->SetWidth(kValueLabelWidth);
    SetBorderColor(kBorderColor);
    content_node_->SetClipChildren(false);
    CViewNode* node = GetNode();
    node->SetDrawFill(true);
    node->SetDrawBorder(true);
    node->SetDrawShadow(true);
    // The box is the focus stop and lights up around the arrow; the arrow has no wash of its own.
    constexpr UI_ATTRIBUTE kArrowLook[] = {{UI_ATTR_FIRE_WHEN_NOT_FOCUSABLE, 1},
                                           {UI_ATTR_BACKGROUND_FOCUSED, 0},
                                           {UI_ATTR_BACKGROUND_HOVER, 0},
                                           {UI_ATTR_BACKGROUND_HOVER_FOCUSED, 0}};
    button_->ApplyAttributes(kArrowLook);
    CViewNode* button_node = button_->GetNode();
    button_node->SetFocusable(false);
    button_node->SetSize(ScaleX(kArrowSize), ScaleY(kArrowSize));
    button_->SetCallbackContext(this);
    button_->SetCallback([this](CONTROL_CONTEXT*, CONTROL_EVENT& event) { OnButtonEvent(event); });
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
    if (list_focusable_) {
        list_->SetFocusable(true);
    }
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
            value_label_->GetNode()->SetX(attribute.Int());
            break;
        case UI_ATTR_TEXT_Y:
            value_label_->SetWidthReduction(attribute.Int());
            break;
        case UI_ATTR_OPEN_UPWARD:
            open_upward_ = attribute.Flag();
            break;
        case UI_ATTR_BUTTON_WIDTH:
            button_->GetNode()->SetWidth(attribute.Int());
            break;
        case UI_ATTR_BUTTON_HEIGHT:
            button_->GetNode()->SetHeight(attribute.Int());
            break;
        case UI_ATTR_FOCUSABLE:
            if (attribute.Flag()) {
                button_->GetNode()->SetFocusable(true);
                list_focusable_ = true;
                if (list_) {
                    list_->SetFocusable(true);
                }
            }
            break;
        default:
            if (IsListAttribute(attribute.Id)) {
                KeepListAttribute(attribute);
            }
        }
    }
    // The theme's arrow, where the page gives none.
    if (!GetStateImage(VISUAL_NORMAL)) {
        image_refs_ = {{{image::kArrowDown},
                        {image::kArrowDownActive},
                        {image::kArrowDownDisabled},
                        {image::kArrowDown},
                        {image::kArrowDownActive}}};
    }
    for (const VISUAL_STATE state :
         {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_DISABLED, VISUAL_HOVER, VISUAL_HOVER_FOCUSED}) {
        if (const std::optional<IMAGE_REF> image = GetStateImage(state)) {
            button_->SetStateImage(state, *image);
        }
    }
    button_->UpdateVisualState();
    ApplyFont(*value_label_);
    if (background_colors_[VISUAL_NORMAL] != 0) {
        value_label_->GetNode()->SetBackgroundColor(background_colors_[VISUAL_NORMAL]);
    }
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

// The node's margins keep the arrow off the edge: three of them at its right, six between it and the start of the text.
// The value's line is as high as its text, at the top of the box.
void CDropDown::PlaceParts() {
    const CViewNode* node = GetNode();
    CViewNode* button_node = button_->GetNode();
    const int arrow_width = button_node->GetWidth();
    button_node->SetPosition({node->GetWidth() - 3 * node->GetMarginX() - arrow_width,
                              (node->GetHeight() - button_node->GetHeight()) / 2 - node->GetMarginY()});
    CViewNode* label_node = value_label_->GetNode();
    label_node->SetWidth(std::max(node->GetWidth() - 6 * node->GetMarginX() - arrow_width, 0));
    ShowText();
}

// An option wider than its line measures as more than one line high, while only one is drawn: grown past the box, the
// line would set its text below the box's middle, where the box's edge cuts through its letters. It is held to the box.
void CDropDown::ShowText() {
    value_label_->SetText(shown_text_);
    if (CViewNode* label_node = value_label_->GetNode(); label_node->GetHeight() > content_node_->GetHeight()) {
        label_node->SetHeight(content_node_->GetHeight());
    }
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
    // An option's index is the value's low 16 bits.
    const size_t index = chosen ? static_cast<UINT16>(*chosen) : 0;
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
    status_mode_ = status.has_value();
    ShowStatusMode();
    // An option of no text is shown as such: keeping the last text would show an option that is not the chosen one.
    ShowText();
    UpdateVisualState();
}

void CDropDown::SetState(CONTROL_STATE state) {
    CStatefulControl::SetState(state);
    if (!IsOperable()) {
        Close();
    }
    if (state != CONTROL_STATE_HIDDEN) {
        ShowStatusMode();
    }
}

// A status is a coloured text alone, without the box's edge, its shadow or the arrow.
void CDropDown::ShowStatusMode() {
    GetNode()->SetDrawShadow(!status_mode_);
    GetNode()->SetDrawBorder(!status_mode_);
    button_->SetState(status_mode_ ? CONTROL_STATE_HIDDEN : GetState());
}

// A state shows its look only where it has a text colour of its own; otherwise the next one in the order does.
void CDropDown::UpdateVisualState() {
    PER_STATE<UINT32> text = text_colors_;
    PER_STATE<UINT32> fill = fill_colors_;
    if (prefix_text_color_ != 0) {
        text[VISUAL_NORMAL] = text[VISUAL_FOCUSED] = text[VISUAL_HOVER] = prefix_text_color_;
        if (!status_mode_) {
            text[VISUAL_HOVER_FOCUSED] = prefix_text_color_;
        }
    }
    if (prefix_fill_color_ != 0) {
        fill[VISUAL_NORMAL] = fill[VISUAL_FOCUSED] = fill[VISUAL_HOVER_FOCUSED] = prefix_fill_color_;
    }
    VISUAL_STATE look = VISUAL_NORMAL;
    UINT32 color = text[VISUAL_NORMAL];
    if (state_ == CONTROL_STATE_DISABLED && text[VISUAL_DISABLED] != 0) {
        look = VISUAL_DISABLED;
        color = text[VISUAL_DISABLED];
    } else if (hovered_ && text[VISUAL_HOVER] != 0) {
        look = focused_ ? VISUAL_HOVER_FOCUSED : VISUAL_HOVER;
        color = focused_ && text[VISUAL_HOVER_FOCUSED] != 0 ? text[VISUAL_HOVER_FOCUSED] : text[VISUAL_HOVER];
    } else if (focused_ && text[VISUAL_FOCUSED] != 0) {
        look = VISUAL_FOCUSED;
        color = text[VISUAL_FOCUSED];
    }
    ApplyColor(value_label_->GetNode(), color);
    if (border_colors_[look] != 0) {
        SetBorderColor(border_colors_[look]);
    }
    if (fill[look] != 0) {
        SetFillColor(fill[look]);
    }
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

void CDropDown::OnButtonEvent(const CONTROL_EVENT& event) {
    if (event.Action != CONTROL_ACTION_ACTIVATE) {
        return;
    }
    if (open_) {
        Close();
    } else if (IsOperable()) {
        MoveFocusTo(GetNode());
        Open();
    }
}

void CDropDown::OnListEvent(CONTROL_EVENT& event) {
    if (event.Action == CONTROL_ACTION_ACTIVATE) {
        Close();
        Report(event);
    } else if (event.Action == CONTROL_ACTION_CLOSE) {
        Close();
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
