#pragma once

#include <memory>

#include "engine/forms/question.h"
#include "textui/forms/controls/form_control.h"
#include "textui/popups/popup_select.h"

// A question whose options are shown in brackets, and in a popup list on Enter.
class OPTION_CONTROL : public FORM_CONTROL {
public:
    using FORM_CONTROL::FORM_CONTROL;

    bool IsEditing() const override { return popup_ != nullptr; }

protected:
    UINTN PromptColumns() const override { return ColumnsBeforeValue(); }
    std::u16string OptionText(size_t index) const;
    void OpenPopup();

    // The width that the popup takes, from the one that it laid itself out in and its widest entry.
    virtual UINTN FitPopupWidth(UINTN width, UINTN widest_entry) const = 0;

    // Offers the action to the open popup; when that ends it, closes it and returns how it ended.
    POPUP_SELECT::Outcome RunPopup(TextAction action);

    QuestionOptions options_;
    size_t selection_ = 0;
    std::unique_ptr<POPUP_SELECT> popup_;
};

// One of several options, or a checkbox. '+' and '-' step through them; in a slot of a boot order they move the option.
class ONE_OF_CONTROL : public OPTION_CONTROL {
public:
    using OPTION_CONTROL::OPTION_CONTROL;

    UINTN GetControlHeight() override;

protected:
    UINTN FitPopupWidth(UINTN width, UINTN widest_entry) const override;

private:
    void DrawShown() override;
    bool HandleInput(const TextAction& action) override;

    std::u16string ValueText() const;
    bool SelectValue(UINT64 value);
    bool FindSelectedOption();
    void SyncOneOfValue();
    void ChangeOneOfValue();
    void StepSelection(bool forward);
};
