#include "ui/controls/captioned_control.h"

#include <algorithm>

#include "ui/controls/look.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"
#include "ui/theme.h"

namespace {

constexpr int kLeadingMargin = 2;   // Before the first of icon and label.
constexpr int kSecondOffset = 5;    // Added to the width of the first to give the x of the second.
constexpr int kTrailingMargin = 4;  // After the second, when the width follows the label.
constexpr int kGrownTextMargin = 4;
constexpr UINT32 kAlphaMask = 0xFF000000;
constexpr UINT32 kHighlightAlpha = 0x14000000;

}  // namespace

CCaptionedControl::CCaptionedControl(CViewNode* parent)
    : CStatefulControl(parent),
      icon_node_(CViewNode::Create(content_node_)),
      label_node_(CViewNode::Create(content_node_)),
      text_(CreatePlainText(label_node_)) {
    GetNode()->SetFocusable(true);
    icon_node_->SetSize(ScaleX(theme::kIconSize), ScaleX(theme::kIconSize));
    CViewNode* text_node = text_->GetNode();
    text_node->SetAutoSize(true);
    text_node->SetAutoHeight(true);
    text_node->SetVerticalAlignment(UI_ALIGN_CENTER);
    AlignText(UI_ALIGN_CENTER);
}

void CCaptionedControl::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        ApplyLabelAttribute(attribute);
    }
    // A background that the node was given by other means is the one that the normal look returns to. Only the normal
    // look shows it: another state's would stick.
    if (background_colors_[VISUAL_NORMAL] == 0 && GetLatchedVisualState() == VISUAL_NORMAL && !highlighted_) {
        background_colors_[VISUAL_NORMAL] = GetNode()->GetBackgroundColor();
    }
    // Without a label background of its own, the label keeps the one its text had.
    if (label_background_ == 0) {
        label_background_ = text_->GetNode()->GetBackgroundColor();
    }
    ApplyFont(*text_);
    UpdateVisualState();
}

void CCaptionedControl::ApplyLabelAttribute(const UI_ATTRIBUTE& attribute) {
    CViewNode* text_node = text_->GetNode();
    switch (attribute.Id) {
    case UI_ATTR_TEXT_ALIGN:
        AlignText(attribute.Alignment());
        break;
    case UI_ATTR_TEXT_VERTICAL_ALIGN:
        text_node->SetVerticalAlignment(attribute.Alignment());
        break;
    case UI_ATTR_AUTO_SIZE_HEIGHT:
        text_node->SetAutoSize(false);
        label_node_->SetAutoHeight(true);
        break;
    case UI_ATTR_WRAP_LABEL:
        text_node->SetAutoSize(false);
        text_node->SetAutoHeight(true);
        break;
    case UI_ATTR_AUTO_SIZE:
        text_node->SetAutoSize(attribute.Flag());
        break;
    case UI_ATTR_TEXT_X:
        text_x_ = attribute.Int();
        text_node->SetMarginX(text_x_);
        text_node->SetX(text_x_);
        break;
    case UI_ATTR_FIT_TO_LABEL:
        fit_to_label_ = attribute.Flag();
        break;
    case UI_ATTR_ICON_SIZE:
        icon_node_->SetSize(attribute.Int(), attribute.Int());
        break;
    case UI_ATTR_LABEL_WIDTH:
        label_width_ = attribute.Int();
        GetNode()->SetWidth(label_width_);
        break;
    case UI_ATTR_ICON_LAYOUT:
        icon_layout_ = static_cast<ICON_LAYOUT>(attribute.Int());
        break;
    case UI_ATTR_LABEL_BACKGROUND:
        label_background_ = attribute.Color();
        break;
    case UI_ATTR_LABEL_BACKGROUND_FOCUSED:
        focused_label_background_ = attribute.Color();
        break;
    default:
        break;
    }
}

// The node is aligned for a text of one line, the lines inside it for one that wraps.
void CCaptionedControl::AlignText(UI_ALIGNMENT alignment) {
    text_->GetNode()->SetHorizontalAlignment(alignment);
    text_->SetHorizontalAlignment(alignment == UI_ALIGN_NONE ? UI_ALIGN_START : alignment);
}

void CCaptionedControl::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    if (const std::optional<std::u16string> text = ValueToText(shown_value_, value_kind_)) {
        SetText(*text);
    }
}

void CCaptionedControl::SetText(std::u16string_view text) {
    if (icon_layout_ == ICON_ABOVE_LABEL) {
        LayOutBelowIcon(text);
    } else if (HasIcon()) {
        LayOutBesideIcon(text);
    } else {
        LayOutLabelAlone(text);
    }
}

bool CCaptionedControl::HasIcon() const {
    return icon_layout_ != ICON_NONE &&
           std::ranges::any_of(extra_images_, [](const IMAGE_REF& icon) { return icon.Id != 0; });
}

// A text that sizes itself stays on one line. Only when that is wider than the label does it wrap.
void CCaptionedControl::SetLabelText(std::u16string_view text, int width) {
    CViewNode* text_node = text_->GetNode();
    const int line_width = text_->MeasureWidth(text);
    const bool auto_size = text_node->GetAutoSize();
    if (fit_to_label_ && auto_size) {
        width = std::max(width, text_x_ + line_width + 1);
    }
    label_node_->SetWidth(width);
    text_node->SetAutoSize(auto_size && text_x_ + line_width <= width);
    text_node->SetWidth(width - text_x_);
    text_->SetText(text);
    text_node->SetAutoSize(auto_size);
}

void CCaptionedControl::LayOutLabelAlone(std::u16string_view text) {
    CViewNode* node = GetNode();
    SetLabelText(text, fit_to_label_ ? label_width_ : content_node_->GetWidth());
    if (fit_to_label_) {
        // Room around the caption belongs to the text's inset: the width is the text's.
        const int width = text_->GetNode()->GetWidth();
        label_node_->SetWidth(width);
        node->SetWidth(width);
    } else if (const int height = text_->GetNode()->GetHeight(); node->GetAutoHeight() && node->GetHeight() < height) {
        node->SetHeight(height + kGrownTextMargin);
    }
}

void CCaptionedControl::LayOutBesideIcon(std::u16string_view text) {
    CViewNode* node = GetNode();
    const int icon_width = icon_node_->GetWidth();
    const int room = node->GetWidth() - icon_width - kSecondOffset;
    SetLabelText(text, fit_to_label_ ? label_width_ : room);
    const int label_width = text_->GetNode()->GetWidth();
    if (fit_to_label_) {
        node->SetWidth(icon_width + kSecondOffset + label_width + kTrailingMargin);
    }
    label_node_->SetWidth(label_width);

    const bool icon_first = icon_layout_ == ICON_BEFORE_LABEL;
    label_node_->SetX(icon_first ? icon_width + kSecondOffset : kLeadingMargin);
    icon_node_->SetPosition({icon_first ? kLeadingMargin : label_width + kSecondOffset,
                             std::max((node->GetHeight() - icon_node_->GetHeight()) / 2, 0)});
}

void CCaptionedControl::LayOutBelowIcon(std::u16string_view text) {
    SetLabelText(text, label_width_);
    if (!HasIcon()) {
        return;
    }
    CViewNode* text_node = text_->GetNode();
    GetNode()->SetSize(label_width_, icon_node_->GetHeight() + text_node->GetHeight());
    icon_node_->SetPosition({(label_width_ - icon_node_->GetWidth()) / 2, 0});
    label_node_->SetPosition({0, icon_node_->GetHeight()});
    label_node_->SetHeight(text_node->GetHeight());
    AlignText(UI_ALIGN_CENTER);
}

void CCaptionedControl::ShowLook(VISUAL_STATE state) {
    const std::optional<IMAGE_REF> picture = GetStateImage(state);
    if (picture || state == VISUAL_NORMAL) {
        ShowImage(label_node_, picture);
    }
    if (!picture || state == VISUAL_NORMAL) {
        ApplyStateBackground(state);
    }
    CViewNode* text_node = text_->GetNode();
    ApplyColor(text_node, text_colors_[state]);
    if (state == VISUAL_FOCUSED || state == VISUAL_HOVER_FOCUSED) {
        ApplyBackgroundColor(text_node, focused_label_background_);
    } else if (state != VISUAL_DISABLED) {
        text_node->SetBackgroundColor(label_background_);
    }
}

// The focused look, faded.
void CCaptionedControl::ShowHighlightedLook(UINT32 text_color) {
    const UINT32 focused = background_colors_[VISUAL_FOCUSED];
    if (const auto picture = GetStateImage(VISUAL_FOCUSED)) {
        ShowImage(label_node_, picture);
    } else {
        GetNode()->SetBackgroundColor((focused & ~kAlphaMask) | kHighlightAlpha);
    }
    ApplyColor(text_->GetNode(), text_color);
    ApplyBackgroundColor(text_->GetNode(), focused_label_background_);
    ShowIcon(VISUAL_FOCUSED);
}

void CCaptionedControl::ShowIcon(VISUAL_STATE state) {
    if (icon_layout_ == ICON_NONE) {
        return;
    }
    const std::optional<IMAGE_REF> icon = GetStateIcon(state);
    // A state without an icon keeps the last one. A control that first shows such a state has the normal one, or
    // it would have none until its look changes.
    if (icon || !icon_node_->GetDrawBackgroundImage()) {
        ShowImage(icon_node_, icon ? icon : GetStateIcon(VISUAL_NORMAL));
    }
}

void CCaptionedControl::OnHighlightChanged() {
    CControl::OnHighlightChanged();
    UpdateVisualState();
}

void CCaptionedControl::OnWidthChanged() {
    CControl::OnWidthChanged();
    label_node_->SetWidth(content_node_->GetWidth());
}

void CCaptionedControl::OnHeightChanged() {
    CControl::OnHeightChanged();
    label_node_->SetHeight(content_node_->GetHeight());
}
