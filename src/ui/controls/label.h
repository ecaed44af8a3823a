#pragma once

#include "ui/controls/stateful_control.h"

// Shows its value as text. A click reports CONTROL_ACTION_LABEL_CLICK. A label that is given no height follows its
// text.
class CLabel : public CStatefulControl {
public:
    explicit CLabel(CViewNode* parent);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetShownValue(UI_VALUE value) override;
    CViewNode* GetContentNode() override;
    void UpdateVisualState() override;
    CTextElement& GetTextElement() const { return *text_; }

    void OnClick(const UI_POINTER_EVENT& event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    CTextElement* const text_;

private:
    void FitToText();

    bool centered_ = false;
    int least_height_ = 0;
};
