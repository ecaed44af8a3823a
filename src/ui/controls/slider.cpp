#include "ui/controls/slider.h"

#include "ui/controls/look.h"
#include "ui/image_ids.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"

namespace {

constexpr UINT8 kOtherLabelAlpha = 150;
constexpr int kLabelFontSize = 14;
constexpr UINT32 kLabelColor = 0xFFF2B700;

// All of the on position; the off position has the next id.
struct STATE_PICTURE {
    UI_ATTR_ID File;
    UI_ATTR_ID Package;
    UI_ATTR_ID ImageId;
    UINT16 Switch;
    UINT16 Toggle;
};

constexpr PER_STATE<STATE_PICTURE> kStatePictures{{
    {UI_ATTR_SWITCH_FILE, UI_ATTR_SWITCH_PACKAGE, UI_ATTR_SWITCH_IMAGE_ID, image::kSwitchOn, image::kToggleOn},
    {UI_ATTR_SWITCH_FOCUSED_FILE, UI_ATTR_SWITCH_FOCUSED_PACKAGE, UI_ATTR_SWITCH_FOCUSED_IMAGE_ID,
     image::kSwitchOnFocused, image::kToggleOnFocused},
    {UI_ATTR_SWITCH_DISABLED_FILE, UI_ATTR_SWITCH_DISABLED_PACKAGE, UI_ATTR_SWITCH_DISABLED_IMAGE_ID,
     image::kSwitchOnDisabled, image::kToggleOnDisabled},
    {UI_ATTR_SWITCH_HOVER_FILE, UI_ATTR_SWITCH_HOVER_PACKAGE, UI_ATTR_SWITCH_HOVER_IMAGE_ID, image::kSwitchOnHover,
     image::kToggleOnHover},
    {UI_ATTR_SWITCH_HOVER_FOCUSED_FILE, UI_ATTR_SWITCH_HOVER_FOCUSED_PACKAGE, UI_ATTR_SWITCH_HOVER_FOCUSED_IMAGE_ID,
     image::kSwitchOnHoverFocused, image::kToggleOnHoverFocused},
}};

}  // namespace

CSlider::CSlider(CViewNode* parent)
    : CStatefulControl(parent),
      switch_node_(CViewNode::Create(content_node_)),
      labels_{CreateTextLine(switch_node_), CreateTextLine(switch_node_)} {
    for (CTextElement* label : labels_) {
        label->SetHorizontalAlignment(UI_ALIGN_CENTER);
        label->SetFontSize(ScaleY(kLabelFontSize));
        label->GetNode()->SetColor(kLabelColor);
    }
}

void CSlider::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (attribute.Id == UI_ATTR_SWITCH_LABELS) {
            label_mode_ = static_cast<SWITCH_LABELS>(attribute.Int());
        } else {
            ApplyPictureAttribute(attribute);
        }
    }
    for (CTextElement* label : labels_) {
        ApplyFont(*label);
        label->GetNode()->SetVisible(label_mode_ != SWITCH_LABELS_NONE);
    }
    NameLabels(u"On", u"Off");
    UpdateVisualState();
}

void CSlider::ApplyPictureAttribute(const UI_ATTRIBUTE& attribute) {
    for (size_t state = 0; state < kStatePictures.size(); ++state) {
        const STATE_PICTURE& ids = kStatePictures[state];
        for (const UINT32 position : {POSITION_ON, POSITION_OFF}) {
            PICTURE& picture = pictures_[state][position];
            if (attribute.Id == ids.File + position) {
                picture.File = attribute.GuidValue();
            } else if (attribute.Id == ids.Package + position) {
                picture.Ref.Package = attribute.GuidValue();
            } else if (attribute.Id == ids.ImageId + position) {
                picture.Ref.Id = attribute.ImageId();
            }
            has_own_pictures_ |= picture.IsGiven();
        }
    }
}

void CSlider::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    if (const auto position = ReadIntegerValue(shown_value_, UI_VALUE_UINT8)) {
        on_ = *position != 0;
    }
    NameLabels(u"ON", u"OFF");
    UpdateVisualState();
}

// The labels are named once, by whichever comes first of the attributes and the value.
void CSlider::NameLabels(const CHAR16* on, const CHAR16* off) {
    if (label_mode_ != SWITCH_LABELS_NONE && labels_[POSITION_ON]->GetText().empty()) {
        const bool on_off = label_mode_ == SWITCH_LABELS_ON_OFF;
        labels_[POSITION_ON]->SetText(on_off ? on : u"PWM");
        labels_[POSITION_OFF]->SetText(on_off ? off : u"DC");
    }
}

std::optional<IMAGE_REF> CSlider::ChoosePicture(VISUAL_STATE state) const {
    const POSITION position = on_ ? POSITION_ON : POSITION_OFF;
    if (!has_own_pictures_) {
        const STATE_PICTURE& ids = kStatePictures[state];
        return IMAGE_REF{static_cast<UINT16>((label_mode_ == SWITCH_LABELS_NONE ? ids.Toggle : ids.Switch) + position)};
    }
    const auto& [on, off] = pictures_[state];
    const PICTURE& current = pictures_[state][position];
    if (state == VISUAL_NORMAL) {
        // The off file also stands in for a missing on file.
        if (const std::optional<EFI_GUID>& file = current.File ? current.File : off.File) {
            return IMAGE_REF{0, *file};
        }
    } else if (on.File && off.File) {
        return IMAGE_REF{0, *current.File};
    } else if (state == VISUAL_HOVER_FOCUSED ? on.Ref.Id == 0 || off.Ref.Id == 0
                                             : state != VISUAL_FOCUSED && !(on.IsGiven() && off.IsGiven())) {
        // Hovered and focused takes package images only as a pair; the others as soon as both positions have one.
        return std::nullopt;
    }
    return current.Ref.Id != 0 ? std::optional(current.Ref) : std::nullopt;
}

void CSlider::UpdateVisualState() {
    const VISUAL_STATE state = GetLatchedVisualState();
    if (const auto picture = ChoosePicture(state)) {
        ShowImage(switch_node_, picture);
    }
    for (CTextElement* label : labels_) {
        const bool chosen = label == labels_[on_ ? POSITION_ON : POSITION_OFF];
        ApplyColor(label->GetNode(), text_colors_[state]);
        label->GetNode()->SetAlpha(chosen ? kOpaque : kOtherLabelAlpha);
    }
}

void CSlider::FireAction() {
    if (GetNode()->IsFocusable()) {
        Report(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromInteger(on_ ? 0 : 1));
    }
}

void CSlider::OnClick(const UI_POINTER_EVENT& event) {
    const int middle = GetNode()->GetWidth() / 2;
    if (IsOperable() && (on_ ? event.X > middle : event.X < middle)) {
        FireAction();
    }
}

void CSlider::OnPointerOver(const UI_POINTER_EVENT& event) {
    if (AcceptsPointerOver()) {
        CStatefulControl::OnPointerOver(event);
        ReportHover(true);
    }
}

void CSlider::OnPointerLeave(const UI_POINTER_EVENT& event) {
    if (IsOperable()) {
        CStatefulControl::OnPointerLeave(event);
        ReportHover(false);
    }
}

void CSlider::OnWidthChanged() {
    CControl::OnWidthChanged();
    const int width = content_node_->GetWidth();
    switch_node_->SetWidth(width);
    for (CTextElement* label : labels_) {
        label->GetNode()->SetWidth(width / 2);
    }
    labels_[POSITION_OFF]->GetNode()->SetX(width / 2);
}

void CSlider::OnHeightChanged() {
    CControl::OnHeightChanged();
    const int height = content_node_->GetHeight();
    switch_node_->SetHeight(height);
    for (CTextElement* label : labels_) {
        label->GetNode()->SetHeight(height);
    }
}
