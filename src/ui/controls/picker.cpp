#include "ui/controls/picker.h"

#include <algorithm>

#include "platform/print.h"
#include "ui/containers/pack_layout.h"
#include "ui/controls/button.h"
#include "ui/controls/look.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"

namespace {

// No attribute sizes the arrows: without a size of their own they could be neither seen nor clicked. Each is as wide as
// the field it steps, so that the columns line up, and as high as its picture.
constexpr int kArrowHeight = 24;
// Nor does any attribute give Set and Cancel a height: they are as high as their captions, with this much to spare.
constexpr int kCaptionMargin = 4;
constexpr int kFontSize = 20;
constexpr UINT32 kFieldTextColor = 0xFF404040;
constexpr int kSetTextX = 30;
constexpr int kCancelTextX = 15;
constexpr int kValueLabelWidth = 300;

// The attributes of one kind of image, by group of buttons.
using GROUP_IDS = std::array<UI_ATTR_ID, CPicker::GROUP_COUNT>;

struct BUTTON_IMAGE_IDS {
    CPicker::BUTTON_IMAGE State;
    GROUP_IDS File;
    GROUP_IDS Package;
    GROUP_IDS Image;
};

constexpr BUTTON_IMAGE_IDS kButtonImageIds[] = {
    {CPicker::BUTTON_IMAGE_NORMAL,
     {UI_ATTR_UP_FILE, UI_ATTR_DOWN_FILE, UI_ATTR_SET_FILE, UI_ATTR_CANCEL_FILE},
     {UI_ATTR_UP_PACKAGE, UI_ATTR_DOWN_PACKAGE, UI_ATTR_SET_PACKAGE, UI_ATTR_CANCEL_PACKAGE},
     {UI_ATTR_UP_IMAGE_ID, UI_ATTR_DOWN_IMAGE_ID, UI_ATTR_SET_IMAGE_ID, UI_ATTR_CANCEL_IMAGE_ID}},
    {CPicker::BUTTON_IMAGE_HOVER,
     {UI_ATTR_UP_HOVER_FILE, UI_ATTR_DOWN_HOVER_FILE, UI_ATTR_SET_HOVER_FILE, UI_ATTR_CANCEL_HOVER_FILE},
     {UI_ATTR_UP_HOVER_PACKAGE, UI_ATTR_DOWN_HOVER_PACKAGE, UI_ATTR_SET_HOVER_PACKAGE, UI_ATTR_CANCEL_HOVER_PACKAGE},
     {UI_ATTR_UP_HOVER_IMAGE_ID, UI_ATTR_DOWN_HOVER_IMAGE_ID, UI_ATTR_SET_HOVER_IMAGE_ID,
      UI_ATTR_CANCEL_HOVER_IMAGE_ID}},
    {CPicker::BUTTON_IMAGE_FOCUSED,
     {UI_ATTR_UP_FOCUSED_FILE, UI_ATTR_DOWN_FOCUSED_FILE, UI_ATTR_SET_FOCUSED_FILE, UI_ATTR_CANCEL_FOCUSED_FILE},
     {UI_ATTR_UP_FOCUSED_PACKAGE, UI_ATTR_DOWN_FOCUSED_PACKAGE, UI_ATTR_SET_FOCUSED_PACKAGE,
      UI_ATTR_CANCEL_FOCUSED_PACKAGE},
     {UI_ATTR_UP_FOCUSED_IMAGE_ID, UI_ATTR_DOWN_FOCUSED_IMAGE_ID, UI_ATTR_SET_FOCUSED_IMAGE_ID,
      UI_ATTR_CANCEL_FOCUSED_IMAGE_ID}},
};

std::optional<size_t> GroupOf(const GROUP_IDS& ids, UI_ATTR_ID id) {
    const auto found = std::ranges::find(ids, id);
    return found != ids.end() ? std::optional<size_t>(found - ids.begin()) : std::nullopt;
}

// Sets the image of one state, as a whole-image file (id 0) or as an image of a package.
void SetButtonImage(CButton& button, CPicker::BUTTON_IMAGE state, const EFI_GUID& guid, UINT16 id) {
    switch (state) {
    case CPicker::BUTTON_IMAGE_NORMAL:
        return button.SetNormalImage(guid, id);
    case CPicker::BUTTON_IMAGE_HOVER:
        return button.SetHoverImage(guid, id);
    case CPicker::BUTTON_IMAGE_FOCUSED:
    case CPicker::BUTTON_IMAGE_COUNT:
        return button.SetFocusedImage(guid, id);
    }
}

}  // namespace

CPicker::CPicker(CViewNode* parent, UINT32 label_color)
    : CStatefulControl(parent),
      value_label_(CreateTextLine(content_node_)),
      popup_node_(CViewNode::Create(content_node_)),
      popup_layout_(popup_node_->SetLayout<CPackLayout>()) {
    value_label_->SetFontSize(ScaleY(kFontSize));
    value_label_->SetVerticalAlignment(UI_ALIGN_CENTER);
    value_label_->GetNode()->SetColor(label_color);
    value_label_->GetNode()->SetAutoHeight(true);
    value_label_->GetNode()->SetWidth(kValueLabelWidth);
    popup_node_->SetVisible(false);

    // The layout places them in this order. The arrows show only the images that the page gives them.
    for (size_t field = 0; field < kFieldCount; ++field) {
        up_buttons_[field] = CreateButton([this, field] { Step(field, true); }, false);
    }
    for (CTextElement*& field : fields_) {
        field = CreateTextLine(popup_node_);
        field->SetFontSize(ScaleY(kFontSize));
        field->SetVerticalAlignment(UI_ALIGN_CENTER);
        field->GetNode()->SetColor(kFieldTextColor);
    }
    for (size_t field = 0; field < kFieldCount; ++field) {
        down_buttons_[field] = CreateButton([this, field] { Step(field, false); }, false);
    }
    set_button_ = CreateButton([this] { Set(); }, true);
    cancel_button_ = CreateButton([this] { Cancel(); }, true);
    for (CButton* button : {set_button_, cancel_button_}) {
        button->Configure({{UI_ATTR_FIT_TO_LABEL, true}});
    }
    set_button_->Configure({{UI_ATTR_TEXT_X, kSetTextX}});
    cancel_button_->Configure({{UI_ATTR_TEXT_X, kCancelTextX}});
    // A fitted button is as wide as its caption's node, so the room on both sides of the caption is the caption's.
    set_button_->GetTextElement().SetInset(kSetTextX, 0);
    cancel_button_->GetTextElement().SetInset(kCancelTextX, 0);
    for (CButton* button : GetAllButtons()) {
        button->SetState(CONTROL_STATE_HIDDEN);
    }
}

std::array<CButton*, CPicker::kButtonCount> CPicker::GetAllButtons() const {
    return {up_buttons_[0],   up_buttons_[1],   up_buttons_[2], down_buttons_[0],
            down_buttons_[1], down_buttons_[2], set_button_,    cancel_button_};
}

// Only Set and Cancel close the pop-up when asked to; the arrows just step.
CButton* CPicker::CreateButton(std::function<void()> action, bool closes) {
    auto* button = CreateElement<CButton>(popup_node_);
    button->SetCallbackContext(this);
    button->SetCallback([this, action = std::move(action), closes](CONTROL_CONTEXT*, CONTROL_EVENT& event) {
        if (event.Action == CONTROL_ACTION_ACTIVATE) {
            action();
        } else if (event.Action == CONTROL_ACTION_CLOSE && closes) {
            Close();
        }
    });
    return button;
}

CViewNode* CPicker::GetContentNode() {
    return value_label_->GetNode();
}

void CPicker::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    // The buttons take each attribute through a setter of its own, so that one does not undo another.
    const std::array<CButton*, 2> captioned{set_button_, cancel_button_};
    std::optional<UINT32> background;
    for (const UI_ATTRIBUTE& attribute : attributes) {
        switch (attribute.Id) {
        case UI_ATTR_COLOR:
        case UI_ATTR_COLOR_FOCUSED:
        case UI_ATTR_COLOR_DISABLED:
        case UI_ATTR_COLOR_HOVER: {
            const VISUAL_STATE state = attribute.Id == UI_ATTR_COLOR           ? VISUAL_NORMAL
                                       : attribute.Id == UI_ATTR_COLOR_FOCUSED ? VISUAL_FOCUSED
                                       : attribute.Id == UI_ATTR_COLOR_HOVER   ? VISUAL_HOVER
                                                                               : VISUAL_DISABLED;
            for (CButton* button : captioned) {
                button->SetStateTextColor(state, attribute.Color());
            }
            break;
        }
        case UI_ATTR_BACKGROUND_COLOR:
            background = attribute.Color();
            for (CButton* button : captioned) {
                button->SetNormalBackground(attribute.Color());
            }
            break;
        case UI_ATTR_FONT:
            for (CButton* button : captioned) {
                button->SetTextFont(attribute.GuidValue());
            }
            break;
        case UI_ATTR_FONT_SIZE:
            for (CButton* button : captioned) {
                button->SetTextSize(attribute.Int());
            }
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
            for (CTextElement* field : fields_) {
                field->GetNode()->SetWidth(attribute.Int());
            }
            break;
        case UI_ATTR_FIELD_HEIGHT:
            for (CTextElement* field : fields_) {
                field->GetNode()->SetHeight(attribute.Int());
            }
            break;
        default:
            ApplyButtonImage(attribute);
        }
    }
    for (CButton* button : GetAllButtons()) {
        button->UpdateVisualState();
    }
    // The fields keep their own size: only the closed line follows the row's font.
    ApplyFont(*value_label_);
    if (background) {
        value_label_->GetNode()->SetBackgroundColor(*background);
        for (CTextElement* field : fields_) {
            field->GetNode()->SetBackgroundColor(*background);
        }
    }
    value_label_->GetNode()->SetWidth(GetNode()->GetWidth());
    ApplyLayoutMargins(*popup_layout_);
    popup_node_->Relayout();
    if (GetNode()->GetAutoHeight()) {
        popup_node_->SetAutoHeight(true);
        if (!popup_listener_) {
            popup_listener_ = popup_node_->AddListener(UI_EVENT_RELAYOUT, [this] { OnHeightChanged(); });
        }
        OnHeightChanged();
    } else {
        content_node_->SetHeight(GetNode()->GetHeight());
        popup_node_->SetHeight(GetNode()->GetHeight());
    }
    UpdateVisualState();
}

std::span<CButton* const> CPicker::GetButtons(BUTTON_GROUP group) const {
    const std::span<CButton* const> groups[] = {up_buttons_, down_buttons_, {&set_button_, 1}, {&cancel_button_, 1}};
    return groups[group];
}

// A file is used at once; a package and an image id wait for each other.
void CPicker::ApplyButtonImage(const UI_ATTRIBUTE& attribute) {
    for (const BUTTON_IMAGE_IDS& ids : kButtonImageIds) {
        if (const std::optional<size_t> group = GroupOf(ids.File, attribute.Id)) {
            for (CButton* button : GetButtons(static_cast<BUTTON_GROUP>(*group))) {
                SetButtonImage(*button, ids.State, attribute.GuidValue(), 0);
            }
            return;
        }
        std::optional<size_t> group = GroupOf(ids.Package, attribute.Id);
        IMAGE_REF* image = group ? &button_images_[*group][ids.State] : nullptr;
        if (image) {
            image->Package = attribute.GuidValue();
        } else if ((group = GroupOf(ids.Image, attribute.Id))) {
            image = &button_images_[*group][ids.State];
            image->Id = attribute.ImageId();
        }
        if (image) {
            if (image->Id != 0) {
                for (CButton* button : GetButtons(static_cast<BUTTON_GROUP>(*group))) {
                    SetButtonImage(*button, ids.State, image->Package, image->Id);
                }
            }
            return;
        }
    }
}

// The layout flows the arrows, the fields and Set and Cancel along the pop-up's width, which the fields' width and the
// spacing that the page gives turn into three columns.
void CPicker::LayOutPopup() {
    const int field_width = fields_[0]->GetNode()->GetWidth();
    for (size_t field = 0; field < kFieldCount; ++field) {
        up_buttons_[field]->GetNode()->SetSize(field_width, ScaleY(kArrowHeight));
        down_buttons_[field]->GetNode()->SetSize(field_width, ScaleY(kArrowHeight));
    }
    set_button_->SetText(u"Set");
    cancel_button_->SetText(u"Cancel");
    for (CButton* button : {set_button_, cancel_button_}) {
        button->GetNode()->SetHeight(button->GetTextElement().GetNode()->GetHeight() + kCaptionMargin);
    }
    ApplyLayoutMargins(*popup_layout_);
    popup_node_->Relayout();
}

void CPicker::OnWidthChanged() {
    CControl::OnWidthChanged();
    if (!value_label_->GetNode()->GetAutoWidth()) {
        value_label_->GetNode()->SetWidth(content_node_->GetWidth());
        popup_node_->SetWidth(content_node_->GetWidth());
    }
}

void CPicker::OnHeightChanged() {
    if (open_ && popup_node_->GetAutoHeight()) {
        if (const int height = popup_layout_->GetContentHeight(); height != last_popup_height_) {
            last_popup_height_ = height;
            content_node_->SetHeight(std::max(height, 0));
            popup_node_->SetHeight(std::max(height, 0));
        }
        return;
    }
    CControl::OnHeightChanged();
    if (open_) {
        value_label_->GetNode()->SetHeight(content_node_->GetHeight());
        popup_node_->SetHeight(content_node_->GetHeight());
    } else if (!value_label_->GetNode()->GetAutoHeight()) {
        value_label_->GetNode()->SetHeight(content_node_->GetHeight());
    }
}

void CPicker::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    // A value that has no text clears the line: the last date shown would otherwise stand for one that is gone.
    const std::u16string text = ValueToText(shown_value_, value_kind_).value_or(u"");
    value_label_->SetText(text);
    CViewNode* label = value_label_->GetNode();
    if (label->GetAutoHeight()) {
        GetNode()->SetHeight(text.empty() ? 0 : label->GetHeight() + 2 * padding_y_);
    }
    if (label->GetAutoWidth()) {
        GetNode()->SetWidth(text.empty() ? 0 : label->GetWidth() + 2 * padding_x_);
    }
}

// An open pop-up stays open. The node is enabled with the state all the same: the arrows reach only enabled nodes, and
// a picker whose node stayed disabled could never be reached from the keyboard.
void CPicker::SetState(CONTROL_STATE state) {
    state_ = state;
    GetNode()->SetEnabled(IsOperable());
    GetNode()->SetVisible(state != CONTROL_STATE_HIDDEN);
    UpdateVisualState();
}

void CPicker::UpdateVisualState() {
    if (open_) {
        return;
    }
    const auto given = [this](VISUAL_STATE state) { return text_colors_[state] != 0; };
    const VISUAL_STATE state = state_ == CONTROL_STATE_DISABLED && given(VISUAL_DISABLED) ? VISUAL_DISABLED
                               : hovered_ && given(VISUAL_HOVER)                          ? VISUAL_HOVER
                               : focused_ && given(VISUAL_FOCUSED)                        ? VISUAL_FOCUSED
                                                                                          : VISUAL_NORMAL;
    const UINT32 color = text_colors_[state];
    ApplyColor(value_label_->GetNode(), color);
    for (CTextElement* field : fields_) {
        ApplyColor(field->GetNode(), color);
    }
}

std::array<CViewNode*, CPicker::kFieldCount> CPicker::GetFieldNodes() const {
    return {fields_[0]->GetNode(), fields_[1]->GetNode(), fields_[2]->GetNode()};
}

void CPicker::Open() {
    UpdateVisualState();
    open_ = true;
    edited_ = *shown_value_.AsTime();
    Report(CONTROL_ACTION_TIMER, UI_VALUE::FromInteger(PICKER_OPENED));

    closed_height_ = GetNode()->GetHeight();
    value_label_->GetNode()->SetVisible(false);
    LayOutPopup();
    OnHeightChanged();
    GetNode()->SetHeight(popup_node_->GetHeight());
    for (CButton* button : GetAllButtons()) {
        button->SetState(CONTROL_STATE_NORMAL);
    }
    for (CViewNode* field : GetFieldNodes()) {
        field->SetVisible(true);
    }
    popup_node_->SetVisible(true);
    ShowFields();
    InsertFocusNodesAfter(GetNode(), GetFieldNodes());
    Emphasize(0);

    // Its row has grown, maybe out of view.
    CEventListenerList::GetInstance().FlushPending();
    gLastFocusedNode = GetNode();
    GetNode()->SendMessageToAncestors(UI_MSG_REVEAL_FOCUSED);
}

// The row goes back to its closed height: left as tall as the pop-up, it would stand empty.
void CPicker::Close() {
    if (!std::exchange(open_, false)) {
        return;
    }
    for (CButton* button : GetAllButtons()) {
        button->SetState(CONTROL_STATE_HIDDEN);
    }
    for (CViewNode* field : GetFieldNodes()) {
        field->SetVisible(false);
    }
    popup_node_->SetVisible(false);
    MoveFocusTo(GetNode());
    RemoveFocusNodes(GetNode(), GetFieldNodes());
    value_label_->GetNode()->SetVisible(true);
    last_popup_height_ = -1;
    GetNode()->SetHeight(closed_height_);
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
    // Only an end value wraps: a part that came in out of range steps by one like any other.
    if (up) {
        part.Value = part.Value == part.Maximum ? part.Minimum : part.Value + 1;
    } else {
        part.Value = part.Value == part.Minimum ? part.Maximum : part.Value - 1;
    }
    WriteFields(fields, edited_);
    ShowFields();
}

// The first two parts stand between blanks, so that the three read evenly.
void CPicker::ShowFields() {
    const FIELDS fields = ReadFields(edited_);
    for (size_t field = 0; field < kFieldCount; ++field) {
        const FIELD& part = fields[field];
        fields_[field]->SetText(field + 1 < kFieldCount ? Format(u" %0*d ", part.Digits, part.Value)
                                                        : Format(u"%0*d", part.Digits, part.Value));
    }
}

void CPicker::Emphasize(size_t field) {
    for (const CTextElement* other : fields_) {
        const bool current = other == fields_[field];
        other->GetNode()->SetDrawShadow(current);
        ApplyColor(other->GetNode(), text_colors_[current ? VISUAL_FOCUSED : VISUAL_NORMAL]);
    }
    MoveFocusTo(fields_[field]->GetNode());
}

bool CPicker::OnKey(SETUP_ACTION action) {
    if (open_) {
        return OnKeyWhileOpen(action);
    }
    if (action == SETUP_ACTION_SELECT) {
        // Without a time there is nothing to edit.
        if (!IsOperable() || !shown_value_.AsTime()) {
            return false;
        }
        Open();
        return true;
    }
    if (action == SETUP_ACTION_ESCAPE) {
        return false;
    }
    return CControl::OnKey(action);
}

bool CPicker::OnKeyWhileOpen(SETUP_ACTION action) {
    CViewNode* current = FindFocusCandidate(FOCUS_CURRENT);
    if (!current) {
        return false;
    }
    const auto nodes = GetFieldNodes();
    const auto field = static_cast<size_t>(std::ranges::find(nodes, current) - nodes.begin());
    const bool on_a_button = current == set_button_->GetNode() || current == cancel_button_->GetNode();
    switch (action) {
    case SETUP_ACTION_LEFT:
    case SETUP_ACTION_RIGHT:
    case SETUP_ACTION_UP:
    case SETUP_ACTION_DOWN:
        if (on_a_button) {
            MoveFocusTo((current == set_button_->GetNode() ? cancel_button_ : set_button_)->GetNode());
        } else if (field < kFieldCount && (action == SETUP_ACTION_LEFT || action == SETUP_ACTION_RIGHT)) {
            Emphasize((field + (action == SETUP_ACTION_RIGHT ? 1 : kFieldCount - 1)) % kFieldCount);
        } else if (field < kFieldCount) {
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
        return false;
    }
}

void CPicker::OnClickElsewhere(const UI_POINTER_EVENT& event) {
    if (state_ != CONTROL_STATE_NORMAL || !open_) {
        return;
    }
    const CViewNode* hit = event.Hit;
    if (!hit || (hit != GetNode() && hit != popup_node_ && !hit->IsDescendantOf(popup_node_))) {
        Close();
    }
}
