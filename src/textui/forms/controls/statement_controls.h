#pragma once

#include "textui/forms/controls/form_control.h"

// The controls that have no value to edit.

// A control whose refresh is nothing but a redraw.
class STATEMENT_CONTROL : public FORM_CONTROL {
public:
    using FORM_CONTROL::FORM_CONTROL;

protected:
    bool HandleTick() override { return CountDownRefresh(); }
};

class SUBTITLE_CONTROL : public STATEMENT_CONTROL {
public:
    using STATEMENT_CONTROL::STATEMENT_CONTROL;

    bool SetFocus(bool) override { return false; }

private:
    void DrawShown() override;
};

// A prompt and a second text, side by side.
class STATIC_TEXT_CONTROL : public STATEMENT_CONTROL {
public:
    using STATEMENT_CONTROL::STATEMENT_CONTROL;

    UINTN GetControlHeight() override;
    bool SetFocus(bool) override { return false; }

private:
    void DrawShown() override;
    UINTN PromptColumns() const override { return ColumnsBeforeValue(); }
    UINTN SecondTextColumns() const { return ValueColumns() + 1; }
    std::u16string SecondText() const;
};

// Leads to another page, or carries out what a special control stands for.
class SUBMENU_CONTROL : public STATEMENT_CONTROL {
public:
    using STATEMENT_CONTROL::STATEMENT_CONTROL;

private:
    void DrawShown() override;
    UINT8 LinkBackground() const;
    bool HandleInput(const TextAction& action) override;
    void RunSpecialControlAction();
};

// An exit item of the root page. It takes Enter, and does nothing with it.
class PROMPT_ITEM_CONTROL : public STATEMENT_CONTROL {
public:
    using STATEMENT_CONTROL::STATEMENT_CONTROL;

private:
    bool HandleInput(const TextAction& action) override { return action.KeyCommand() == SETUP_ACTION_SELECT; }
};

class RESET_BUTTON_CONTROL : public STATEMENT_CONTROL {
public:
    using STATEMENT_CONTROL::STATEMENT_CONTROL;

private:
    bool HandleInput(const TextAction& action) override;
};

// Routes its configuration string and calls its driver: on Enter, and periodically when it is marked for that.
class ACTION_CONTROL : public FORM_CONTROL {
public:
    using FORM_CONTROL::FORM_CONTROL;

private:
    bool HandleInput(const TextAction& action) override;
    bool HandleTick() override;
};
