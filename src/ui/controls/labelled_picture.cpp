/*
 * Lays a text over a picture and places it anew for each shown value. The label hangs under the
 * image node and takes its font size and background from the attributes. This class moves the
 * label only in SetShownValue, so coordinates stored by ApplyAttributes show once a value follows.
 */
#include "ui/controls/labelled_picture.h"

#include "ui/controls/look.h"
#include "ui/scale.h"
#include "ui/text/text_element.h"

namespace {

constexpr int kDefaultFontSize = 9;
constexpr int kCenterBias = 3;

}  // namespace

CLabelledPicture::CLabelledPicture(CViewNode* parent) : CPicture(parent), label_(CreateBodyText(image_node_)) {
    label_->GetNode()->SetAutoSize(true);
}

void CLabelledPicture::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CPicture::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (attribute.Id == UI_ATTR_LABEL_X) {
            label_position_.X = attribute.Int();
        } else if (attribute.Id == UI_ATTR_LABEL_Y) {
            label_position_.Y = attribute.Int();
        }
    }
    label_->SetFontSize(ScaleY(text_size_ != 0 ? text_size_ : kDefaultFontSize));
    if (background_colors_[VISUAL_NORMAL] != 0) {
        label_->GetNode()->SetBackgroundColor(background_colors_[VISUAL_NORMAL]);
    }
}

void CLabelledPicture::SetShownValue(UI_VALUE value) {
    CControl::SetShownValue(std::move(value));
    const std::u16string* text = shown_value_.AsText();
    label_->SetText(text ? *text : u"");

    // The label's node sizes itself to its text, so its size is read only after SetText.
    CViewNode* label = label_->GetNode();
    // With a content width of 103 and a label 40 wide, X is (103 - 3) / 2 - 20 = 30.
    const UI_POINT centered{(content_node_->GetWidth() - kCenterBias) / 2 - label->GetWidth() / 2,
                            content_node_->GetHeight() / 2 - label->GetHeight() / 2};
    label->SetPosition(label_position_ == kCentered ? centered : label_position_);
}
