#pragma once

#include "ui/controls/picture.h"

// A picture with its value as a white text, centred or at UI_ATTR_LABEL_X and UI_ATTR_LABEL_Y.
class CLabelledPicture final : public CPicture {
public:
    explicit CLabelledPicture(CViewNode* parent);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetShownValue(UI_VALUE value) override;
    CTextElement& GetTextElement() const { return *label_; }

private:
    static constexpr UI_POINT kCentered{-1, -1};

    CTextElement* const label_;
    UI_POINT label_position_ = kCentered;
};
