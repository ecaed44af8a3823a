#pragma once

#include <string>

#include "engine/database/records.h"
#include "textui/text_control.h"

class TEXT_APPLICATION;

struct ControlSetup {
    const CONTROL_INFO& Record;
    TEXT_APPLICATION& Application;
    const CONTROL_COLORS& Colors;
};

// One statement or question of a page. Strings, conditions and values are read afresh on every draw.
class FORM_CONTROL : public TEXT_CONTROL {
public:
    explicit FORM_CONTROL(const ControlSetup& setup);

    const CONTROL_INFO& Record() const { return record_; }
    std::u16string HelpText() const { return Text(record_.HelpId); }

    // Normal or grayed out.
    bool IsShown() const;

    // The control holds input that is not committed yet, or has its popup open.
    virtual bool IsEditing() const { return false; }

    // The rows that it needs at its current width.
    virtual UINTN GetControlHeight();

    // Only a control under no condition takes the focus.
    bool SetFocus(bool focus) override;

    void Draw() final;
    bool HandleAction(TextAction& action) final;

protected:
    virtual void DrawShown();
    virtual bool HandleInput(const TextAction&) { return false; }

    // Re-reads the value each time the refresh interval has passed, unless anything on the page is being edited.
    virtual bool HandleTick();
    bool CountDownRefresh();

    // The columns in which the prompt is drawn: those before the value, or all of them.
    virtual UINTN PromptColumns() const { return Width; }
    UINTN ColumnsBeforeValue() const;
    UINTN ValueColumn() const;
    UINTN ValueColumns() const;

    std::u16string Text(EFI_STRING_ID id) const;
    std::u16string Prompt() const { return Text(record_.PromptId); }

    // Wrapped into those columns of the control's rows.
    void DrawText(UINTN column, UINTN columns, std::u16string_view text, UINT8 attribute) const;
    void DrawPrompt(UINT8 attribute) const { DrawText(Column, PromptColumns(), Prompt(), attribute); }

    UINT8 PromptAttribute() const;
    UINT8 ValueAttribute(bool selected) const;

    // What a key means, or a pointer event inside the control.
    SETUP_ACTION CommandInside(const TextAction& action) const;
    bool IsReadOnly() const { return record_.Has(kControlReadOnly); }

    // Writes the question's value into the cache, having kept the old one for a driver that refuses the new.
    void OnValueChanged(ByteSpan value);
    void OnValueChanged(UINT64 number);
    void NoteResetRequired() const;

    // Tells the driver of an interactive question of the change.
    EFI_STATUS NotifyDriver() const;

    CONTROL_INFO record_;
    TEXT_APPLICATION& application_;
    const CONTROL_COLORS colors_;
    bool has_focus_ = false;
    bool grayed_ = false;  // As of the last draw.
    UINT8 refresh_countdown_;
};

// "Invalid Input Range" under "ERROR".
void ShowInvalidRange();
