#include "ui/controls/action_item.h"

#include "platform/uefi/console.h"
#include "ui/controls/look.h"
#include "ui/text/text_element.h"

namespace {

constexpr int kActionZoneWidth = 23;
constexpr int kIndicatorSize = 10;
constexpr int kIndicatorMargin = 5;
constexpr UINT8 kHighlightedLabelAlpha = 100;
constexpr size_t kHoverIcon = 2;

}  // namespace

CActionItem::CActionItem(CViewNode* parent)
    : CCaptionedControl(parent), indicator_node_(CViewNode::Create(content_node_)) {}

void CActionItem::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (attribute.Id == UI_ATTR_INDICATOR_IMAGE_ID) {
            indicator_id_ = attribute.ImageId();
        } else if (attribute.Id == UI_ATTR_INDICATOR_HOT_IMAGE_ID) {
            hot_indicator_id_ = attribute.ImageId();
            indicator_node_->SetSize(kIndicatorSize, kIndicatorSize);
        }
    }
    // Taken before the pass, whose own look update would otherwise put back the one saved before.
    saved_label_alpha_ = label_node_->GetAlpha();
    CCaptionedControl::ApplyAttributes(attributes);
}

// A row's label does not wrap, and its background in the plain looks is the one its text had.
void CActionItem::ApplyLabelAttribute(const UI_ATTRIBUTE& attribute) {
    switch (attribute.Id) {
    case UI_ATTR_AUTO_SIZE_HEIGHT:
        text_->GetNode()->SetAutoHeight(attribute.Flag());
        break;
    case UI_ATTR_WRAP_LABEL:
    case UI_ATTR_LABEL_BACKGROUND:
        break;
    default:
        CCaptionedControl::ApplyLabelAttribute(attribute);
    }
}

// A row of its own width keeps its text on one line, as high as the row, where the end of a long one is cut.
void CActionItem::SetText(std::u16string_view text) {
    if (FitsToLabel()) {
        CCaptionedControl::SetText(text);
    } else {
        text_->SetText(text);
    }
    indicator_node_->SetPosition({content_node_->GetWidth() - indicator_node_->GetWidth() - kIndicatorMargin,
                                  content_node_->GetHeight() / 2 - indicator_node_->GetHeight() / 2});
}

void CActionItem::FireAction() {
    ReportIfActionable(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromInteger(kRowAction));
    UpdateVisualState();
}

void CActionItem::UpdateVisualState() {
    const VISUAL_STATE state = GetVisualState();
    const bool hovered = state == VISUAL_HOVER || state == VISUAL_HOVER_FOCUSED;
    const bool highlighted = HasHighlightedLook(state);
    CControl::UpdateVisualState();
    if (highlighted) {
        ShowHighlightedLook(text_colors_[VISUAL_FOCUSED]);
    } else {
        ShowLook(state);
        ShowIcon(hovered ? VISUAL_HOVER : state);
    }
    label_node_->SetAlpha(highlighted ? kHighlightedLabelAlpha : saved_label_alpha_);

    // A disabled row leaves its indicator as it was.
    if (state == VISUAL_DISABLED) {
        return;
    }
    const IMAGE_REF indicator{indicator_hot_ ? hot_indicator_id_ : indicator_id_, extra_images_[kHoverIcon].Package};
    const bool shown = hovered && indicator_id_ != 0 && hot_indicator_id_ != 0;
    ShowImage(indicator_node_, shown ? std::optional(indicator) : std::nullopt);
}

bool CActionItem::InActionZone(const UI_POINTER_EVENT& event) const {
    const int right = content_node_->GetWidth();
    return event.X > right - kActionZoneWidth && event.X <= right && event.Y > 0 &&
           event.Y <= content_node_->GetHeight();
}

bool CActionItem::InIndicatorZone(const UI_POINTER_EVENT& event) const {
    const int right = content_node_->GetWidth() - kIndicatorMargin;
    const int middle = content_node_->GetHeight() / 2;
    return event.X > right - kIndicatorSize && event.X <= right && event.Y > middle - kIndicatorSize / 2 &&
           event.Y <= middle + kIndicatorSize;
}

void CActionItem::OnClick(const UI_POINTER_EVENT& event) {
    if (IsOperable() && InActionZone(event)) {
        ReportIfActionable(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromInteger(kZoneAction));
    }
}

void CActionItem::OnThirdButton(const UI_POINTER_EVENT& event) {
    if (!IsOperable()) {
        return;
    }
    if (InActionZone(event)) {
        UpdateVisualState();
    } else {
        FireAction();
    }
}

void CActionItem::OnPointerOver(const UI_POINTER_EVENT& event) {
    const bool hot = InIndicatorZone(event);
    if (IsOperable() && (hot != indicator_hot_ || !hovered_)) {
        indicator_hot_ = hot;
        CControl::OnPointerOver(event);
        UpdateVisualState();
        CElement::OnPointerOver(event);
    }
}

void CActionItem::OnPointerLeave(const UI_POINTER_EVENT& event) {
    if (IsOperable()) {
        indicator_hot_ = false;
        CStatefulControl::OnPointerLeave(event);
        CElement::OnPointerLeave(event);
    }
}

void CActionItem::OnFocusLost() {
    indicator_hot_ = false;
    CStatefulControl::OnFocusLost();
}

bool CActionItem::OnKey(SETUP_ACTION action) {
    if (action == SETUP_ACTION_SELECT) {
        return true;
    }
    switch (GetLastScanCode()) {
    case SCAN_F4:
        FireAction();
        return true;
    case SCAN_DELETE:
        ReportIfActionable(CONTROL_ACTION_ACTIVATE, UI_VALUE::FromInteger(kZoneAction));
        return true;
    default:
        return CControl::OnKey(action);
    }
}
