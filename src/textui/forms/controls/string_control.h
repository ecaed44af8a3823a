#pragma once

#include "textui/forms/controls/form_control.h"

// A text that is edited in a popup.
class STRING_CONTROL : public FORM_CONTROL {
public:
    using FORM_CONTROL::FORM_CONTROL;

    UINTN GetControlHeight() override;

private:
    UINTN PromptColumns() const override { return ColumnsBeforeValue(); }
    void DrawShown() override;
    bool HandleInput(const TextAction& action) override;

    std::u16string CurrentText() const;
};
