#include "ui/controls/picker.h"

#include <algorithm>

#include "platform/print.h"
#include "ui/containers/pack_layout.h"
#include "ui/controls/button.h"
#include "ui/controls/look.h"
#include "ui/image_ids.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"

namespace {

constexpr int kFieldWidth = 64;
constexpr int kArrowHeight = 24;
constexpr int kSpacing = 4;

enum BUTTON_GROUP { GROUP_UP, GROUP_DOWN, GROUP_SET, GROUP_CANCEL };

// A picker's attribute for one group of buttons, and the attribute that the buttons get in its place.
struct BUTTON_ATTRIBUTE {
    std::array<UI_ATTR_ID, GROUP_CANCEL + 1> Given;
    UI_ATTR_ID Passed;
};

constexpr BUTTON_ATTRIBUTE kButtonAttributes[] = {
    {{UI_ATTR_UP_FILE, UI_ATTR_DOWN_FILE, UI_ATTR_SET_FILE, UI_ATTR_CANCEL_FILE}, UI_ATTR_IMAGE_FILE},
    {{UI_ATTR_UP_PACKAGE, UI_ATTR_DOWN_PACKAGE, UI_ATTR_SET_PACKAGE, UI_ATTR_CANCEL_PACKAGE}, UI_ATTR_IMAGE_PACKAGE},
    {{UI_ATTR_UP_IMAGE_ID, UI_ATTR_DOWN_IMAGE_ID, UI_ATTR_SET_IMAGE_ID, UI_ATTR_CANCEL_IMAGE_ID}, UI_ATTR_IMAGE_ID},
    {{UI_ATTR_UP_HOVER_FILE, UI_ATTR_DOWN_HOVER_FILE, UI_ATTR_SET_HOVER_FILE, UI_ATTR_CANCEL_HOVER_FILE},
     UI_ATTR_HOVER_IMAGE_FILE},
    {{UI_ATTR_UP_HOVER_PACKAGE, UI_ATTR_DOWN_HOVER_PACKAGE, UI_ATTR_SET_HOVER_PACKAGE, UI_ATTR_CANCEL_HOVER_PACKAGE},
     UI_ATTR_HOVER_IMAGE_PACKAGE},
    {{UI_ATTR_UP_HOVER_IMAGE_ID, UI_ATTR_DOWN_HOVER_IMAGE_ID, UI_ATTR_SET_HOVER_IMAGE_ID,
      UI_ATTR_CANCEL_HOVER_IMAGE_ID},
     UI_ATTR_HOVER_IMAGE_ID},
    {{UI_ATTR_UP_FOCUSED_FILE, UI_ATTR_DOWN_FOCUSED_FILE, UI_ATTR_SET_FOCUSED_FILE, UI_ATTR_CANCEL_FOCUSED_FILE},
     UI_ATTR_FOCUSED_IMAGE_FILE},
    {{UI_ATTR_UP_FOCUSED_PACKAGE, UI_ATTR_DOWN_FOCUSED_PACKAGE, UI_ATTR_SET_FOCUSED_PACKAGE,
      UI_ATTR_CANCEL_FOCUSED_PACKAGE},
     UI_ATTR_FOCUSED_IMAGE_PACKAGE},
    {{UI_ATTR_UP_FOCUSED_IMAGE_ID, UI_ATTR_DOWN_FOCUSED_IMAGE_ID, UI_ATTR_SET_FOCUSED_IMAGE_ID,
      UI_ATTR_CANCEL_FOCUSED_IMAGE_ID},
     UI_ATTR_FOCUSED_IMAGE_ID},
};

}  // namespace

CPicker::CPicker(CViewNode* parent)
    : CStatefulControl(parent),
      value_label_(CreateTextLine(content_node_)),
      popup_node_(CViewNode::Create(content_node_)),
      popup_layout_(popup_node_->SetLayout<CPackLayout>()),
      field_width_(ScaleX(kFieldWidth)),
      field_height_(ScaleY(theme::kFieldHeight)) {
    text_colors_[VISUAL_FOCUSED] = theme::kAccent;
    layout_spacing_x_ = layout_spacing_y_ = kSpacing;
    popup_node_->SetVisible(false);

    // The layout places them in this order.
    for (size_t field = 0; field < kFieldCount; ++field) {
        up_buttons_[field] = CreateButton([this, field] { Step(field, true); });
        up_buttons_[field]->Configure(
            {{UI_ATTR_IMAGE_ID, image::kStepUp}, {UI_ATTR_HOVER_IMAGE_ID, image::kStepUpActive}});
    }
    for (CTextElement*& field : fields_) {
        field = CreateTextLine(popup_node_);
        field->SetHorizontalAlignment(UI_ALIGN_CENTER);
    }
    for (size_t field = 0; field < kFieldCount; ++field) {
        down_buttons_[field] = CreateButton([this, field] { Step(field, false); });
        down_buttons_[field]->Configure(
            {{UI_ATTR_IMAGE_ID, image::kStepDown}, {UI_ATTR_HOVER_IMAGE_ID, image::kStepDownActive}});
    }
    set_button_ = CreateButton([this] { Set(); });
    cancel_button_ = CreateButton([this] { Cancel(); });
    for (CButton* button : {set_button_, cancel_button_}) {
        button->Configure({{UI_ATTR_DRAW_FILL, true}});
    }
}

CButton* CPicker::CreateButton(std::function<void()> action) {
    auto* button = CreateElement<CButton>(popup_node_);
    button->SetCallbackContext(this);
    button->SetCallback([action = std::move(action)](CONTROL_CONTEXT*, CONTROL_EVENT& event) {
        if (event.Action == CONTROL_ACTION_ACTIVATE) {
            action();
        }
    });
    return button;
}

CViewNode* CPicker::GetContentNode() {
    return value_label_->GetNode();
}

void CPicker::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        switch (attribute.Id) {
        case UI_ATTR_COLOR:
        case UI_ATTR_COLOR_FOCUSED:
        case UI_ATTR_COLOR_DISABLED:
        case UI_ATTR_COLOR_HOVER:
        case UI_ATTR_BACKGROUND_COLOR:
        case UI_ATTR_FONT:
        case UI_ATTR_FONT_SIZE:
            set_button_->Configure({attribute});
            cancel_button_->Configure({attribute});
            break;
        case UI_ATTR_TEXT_ALIGN:
            value_label_->SetVerticalAlignment(attribute.Alignment());
            break;
        case UI_ATTR_TEXT_X:
            value_label_->GetNode()->SetX(attribute.Int());
            break;
        case UI_ATTR_TEXT_Y:
            value_label_->SetWidthReduction(attribute.Int());
            break;
        case UI_ATTR_FIELD_WIDTH:
            field_width_ = attribute.Int();
            break;
        case UI_ATTR_FIELD_HEIGHT:
            field_height_ = attribute.Int();
            break;
        default:
            ApplyButtonAttribute(attribute);
        }
    }
    ApplyFont(*value_label_);
    for (CTextElement* field : fields_) {
        ApplyFont(*field);
    }
    UpdateVisualState();
}

std::span<CButton* const> CPicker::GetButtons(size_t group) const {
    const std::span<CButton* const> groups[] = {up_buttons_, down_buttons_, {&set_button_, 1}, {&cancel_button_, 1}};
    return groups[group];
}

void CPicker::ApplyButtonAttribute(const UI_ATTRIBUTE& attribute) {
    for (const auto& [given, passed] : kButtonAttributes) {
        if (const auto* group = std::ranges::find(given, attribute.Id); group != given.end()) {
            UI_ATTRIBUTE renamed = attribute;
            renamed.Id = passed;
            for (CButton* button : GetButtons(static_cast<size_t>(group - given.begin()))) {
                button->Configure({renamed});
            }
        }
    }
}

// Three columns of arrows and fields, with Set and Cancel sharing the row beneath.
void CPicker::LayOutPopup() {
    const int gap = ScaleX(layout_spacing_x_);
    const int width = static_cast<int>(kFieldCount) * (field_width_ + gap) - gap;
    for (size_t field = 0; field < kFieldCount; ++field) {
        up_buttons_[field]->GetNode()->SetSize(field_width_, ScaleY(kArrowHeight));
        fields_[field]->GetNode()->SetSize(field_width_, field_height_);
        down_buttons_[field]->GetNode()->SetSize(field_width_, ScaleY(kArrowHeight));
    }
    set_button_->GetNode()->SetSize((width - gap) / 2, field_height_);
    cancel_button_->GetNode()->SetSize((width - gap) / 2, field_height_);
    set_button_->SetText(u"Set");
    cancel_button_->SetText(u"Cancel");

    ApplyLayoutMargins(*popup_layout_);
    popup_node_->SetWidth(width + ScaleX(layout_margin_x_));
    popup_node_->Relayout();
    popup_node_->SetHeight(popup_layout_->GetContentHeight());
}

void CPicker::OnWidthChanged() {
    CControl::OnWidthChanged();
    value_label_->GetNode()->SetWidth(content_node_->GetWidth());
}

void CPicker::OnHeightChanged() {
    CControl::OnHeightChanged();
    value_label_->GetNode()->SetHeight(content_node_->GetHeight());
}

void CPicker::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    value_label_->SetText(ValueToText(shown_value_, value_kind_).value_or(u""));
    if (GetNode()->GetHeight() == 0) {
        GetNode()->SetHeight(field_height_);
    }
}

void CPicker::SetState(CONTROL_STATE state) {
    if (open_ && state != CONTROL_STATE_NORMAL) {
        Close();
    }
    CStatefulControl::SetState(state);
}

void CPicker::UpdateVisualState() {
    const UINT32 color = text_colors_[GetVisualState()];
    ApplyColor(value_label_->GetNode(), color != 0 ? color : text_colors_[VISUAL_NORMAL]);
}

std::array<CViewNode*, CPicker::kFieldCount> CPicker::GetFieldNodes() const {
    return {fields_[0]->GetNode(), fields_[1]->GetNode(), fields_[2]->GetNode()};
}

void CPicker::Open() {
    open_ = true;
    edited_ = *shown_value_.AsTime();
    Report(CONTROL_ACTION_TIMER, UI_VALUE::FromInteger(PICKER_OPENED));

    LayOutPopup();
    closed_height_ = GetNode()->GetHeight();
    GetNode()->SetHeight(popup_node_->GetHeight());
    value_label_->GetNode()->SetVisible(false);
    popup_node_->SetVisible(true);
    ShowFields();
    CFocusManager::GetInstance().InsertNodesAfter(GetNode(), GetFieldNodes());
    Emphasize(0);

    // Its row has grown, maybe out of view.
    CEventListenerList::GetInstance().FlushPending();
    gLastFocusedNode = GetNode();
    GetNode()->SendMessageToAncestors(UI_MSG_REVEAL_FOCUSED);
}

void CPicker::Close() {
    if (!std::exchange(open_, false)) {
        return;
    }
    popup_node_->SetVisible(false);
    value_label_->GetNode()->SetVisible(true);
    GetNode()->SetHeight(closed_height_);
    MoveFocusTo(GetNode());
    CFocusManager::GetInstance().RemoveNodes(GetFieldNodes());
    Report(CONTROL_ACTION_TIMER, UI_VALUE::FromInteger(PICKER_CLOSED));
}

void CPicker::Set() {
    SetShownValue(UI_VALUE::FromTime(edited_));
    Report(CONTROL_ACTION_ACTIVATE, shown_value_);
    Close();
}

void CPicker::Cancel() {
    Report(CONTROL_ACTION_ACTIVATE);
    Close();
}

void CPicker::Step(size_t field, bool up) {
    FIELDS fields = ReadFields(edited_);
    FIELD& part = fields[field];
    if (up) {
        part.Value = part.Value >= part.Maximum ? part.Minimum : part.Value + 1;
    } else {
        part.Value = part.Value <= part.Minimum ? part.Maximum : part.Value - 1;
    }
    WriteFields(fields, edited_);
    ShowFields();
}

void CPicker::ShowFields() {
    const FIELDS fields = ReadFields(edited_);
    for (size_t field = 0; field < kFieldCount; ++field) {
        fields_[field]->SetText(Format(u"%0*d", fields[field].Digits, fields[field].Value));
    }
}

void CPicker::Emphasize(size_t field) {
    for (const CTextElement* other : fields_) {
        const bool current = other == fields_[field];
        other->GetNode()->SetDrawShadow(current);
        other->GetNode()->SetColor(text_colors_[current ? VISUAL_FOCUSED : VISUAL_NORMAL]);
        other->GetNode()->SetBackgroundColor(current ? theme::kAccentWash : theme::kField);
    }
    MoveFocusTo(fields_[field]->GetNode());
    // The fields are the picker's own, so its row keeps the focus mark and its help.
    gLastFocusedNode = GetNode();
    GetNode()->SendMessageToAncestors(UI_MSG_FOCUS_GAINED);
}

bool CPicker::OnKey(SETUP_ACTION action) {
    if (open_) {
        return OnKeyWhileOpen(action);
    }
    if (action == SETUP_ACTION_SELECT && shown_value_.AsTime()) {
        Open();
        return true;
    }
    return CControl::OnKey(action);
}

bool CPicker::OnKeyWhileOpen(SETUP_ACTION action) {
    const auto nodes = GetFieldNodes();
    const auto field = static_cast<size_t>(std::ranges::find(nodes, FindFocusCandidate(FOCUS_CURRENT)) - nodes.begin());
    switch (action) {
    case SETUP_ACTION_LEFT:
    case SETUP_ACTION_RIGHT:
        Emphasize((field + (action == SETUP_ACTION_RIGHT ? 1 : kFieldCount - 1)) % kFieldCount);
        return true;
    case SETUP_ACTION_UP:
    case SETUP_ACTION_DOWN:
        if (field < kFieldCount) {
            Step(field, action == SETUP_ACTION_UP);
        }
        return true;
    case SETUP_ACTION_SELECT:
        Set();
        return true;
    case SETUP_ACTION_ESCAPE:
        Close();
        return true;
    default:
        // Whatever else the key does, it must not leave the pop-up behind without the focus.
        if (action == SETUP_ACTION_TAB || GetLastScanCode() != 0) {
            Close();
        }
        return false;
    }
}

void CPicker::OnClick(const UI_POINTER_EVENT&) {
    if (focused_ && IsOperable() && !open_) {
        Open();
    }
}

void CPicker::OnClickElsewhere(const UI_POINTER_EVENT& event) {
    if (!event.Hit || (event.Hit != GetNode() && !event.Hit->IsDescendantOf(GetNode()))) {
        Close();
    }
}
