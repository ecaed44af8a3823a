#include "ui/controls/button.h"

#include "ui/text/text_element.h"

void CButton::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    for (const UI_ATTRIBUTE& attribute : attributes) {
        switch (attribute.Id) {
        case UI_ATTR_ACTIVATE_ON_FOCUS:
            activate_on_focus_ = attribute.Flag();
            break;
        case UI_ATTR_FIRE_WHEN_NOT_FOCUSABLE:
            fire_when_not_focusable_ = attribute.Flag();
            break;
        case UI_ATTR_REPORT_HOVER:
            report_hover_ = attribute.Flag();
            break;
        default:
            break;
        }
    }
    // Taken before the pass, whose own look update would otherwise put back the one saved before.
    saved_label_alpha_ = label_node_->GetAlpha();
    CCaptionedControl::ApplyAttributes(attributes);
}

void CButton::SetTextColor(UINT32 color) {
    text_colors_ = {color, color, text_colors_[VISUAL_DISABLED], color, color};
    UpdateVisualState();
}

void CButton::SetStateTextColor(VISUAL_STATE state, UINT32 color) {
    text_colors_[state] = color;
    if (state == VISUAL_NORMAL) {
        text_->GetNode()->SetColor(color);
    }
}

void CButton::SetTextFont(const EFI_GUID& font) {
    SetFont(font);
    ApplyFont(*text_);
}

void CButton::SetTextSize(int size) {
    text_size_ = size;
    ApplyFont(*text_);
}

void CButton::FireAction() {
    // The owner's tooltip goes before whatever the button opens.
    ReportHoverIfAsked(false);
    if (IsActionable() || (HasOwner() && fire_when_not_focusable_)) {
        Report(CONTROL_ACTION_ACTIVATE);
    }
    UpdateVisualState();
}

void CButton::UpdateVisualState() {
    const VISUAL_STATE state = GetLatchedVisualState();
    CControl::UpdateVisualState();
    if (HasHighlightedLook(state)) {
        ShowHighlightedLook(alt_text_color_);
    } else {
        label_node_->SetAlpha(saved_label_alpha_);
        ShowLook(state);
        ShowIcon(state);
    }
}

void CButton::OnClick(const UI_POINTER_EVENT&) {
    if (IsOperable() && !activate_on_focus_) {
        FireAction();
    }
}

void CButton::OnPointerOver(const UI_POINTER_EVENT& event) {
    if (AcceptsPointerOver()) {
        CStatefulControl::OnPointerOver(event);
        CElement::OnPointerOver(event);
        ReportHoverIfAsked(true);
    }
}

void CButton::OnPointerLeave(const UI_POINTER_EVENT& event) {
    if (IsOperable()) {
        CStatefulControl::OnPointerLeave(event);
        CElement::OnPointerLeave(event);
        ReportHoverIfAsked(false);
    }
}

void CButton::OnFocusGained() {
    CStatefulControl::OnFocusGained();
    if (!activate_on_focus_) {
        ReportIfActionable(CONTROL_ACTION_FOCUSED, UI_VALUE::FromInteger(1));
    } else if (IsOperable()) {
        FireAction();
    }
}

void CButton::OnFocusLost() {
    hovered_ = false;
    CStatefulControl::OnFocusLost();
    ReportHoverIfAsked(false);
    ReportIfActionable(CONTROL_ACTION_UNFOCUSED, UI_VALUE::FromInteger(0));
}

void CButton::ReportHoverIfAsked(bool entered) {
    if (report_hover_) {
        ReportHover(entered);
    }
}
