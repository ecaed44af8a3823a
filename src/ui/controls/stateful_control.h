#pragma once

#include "ui/control.h"

// A control whose look follows the pointer, the focus and its state. Its text colours start as every control's: dark
// grey at rest and none of their own in the other states, until a page gives its own.
class CStatefulControl : public CControl {
public:
    void SetState(CONTROL_STATE state) override;

    void OnPointerOver(const UI_POINTER_EVENT& event) override;
    void OnPointerLeave(const UI_POINTER_EVENT& event) override;
    void OnFocusGained() override;
    void OnFocusLost() override;

protected:
    explicit CStatefulControl(CViewNode* parent);

    bool AcceptsPointerOver() const { return IsOperable() && !hovered_; }
    VISUAL_STATE GetLatchedVisualState() const { return latched_ ? VISUAL_DISABLED : GetVisualState(); }

    // Reports under the usual condition, IsActionable.
    void ReportIfActionable(UINT32 action, UI_VALUE value = {});
    void ReportHover(bool entered);
    // The keys of a button: Enter fires, the others navigate.
    bool FireOnSelect(SETUP_ACTION action);

    // The box of an edit box or a drop-down, which fills the node.
    void UseFieldLook();
    // The state's background; the normal one applies even when it is 0, which takes the others away again.
    void ApplyStateBackground(VISUAL_STATE state);
};
