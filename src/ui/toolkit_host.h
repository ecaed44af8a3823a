#pragma once

#include <optional>

#include "engine/setup_action.h"
#include "platform/modules/key_code.h"
#include "ui/control_event.h"

// What an edit box asks of the on-screen input panel; the values are the panel's modes.
enum UI_INPUT_MODE : UINT32 { UI_INPUT_KEYPAD = 1, UI_INPUT_KEYBOARD = 3 };

// Everything that the toolkit needs from the program that runs it. The defaults do without.
class CToolkitHost {
public:
    virtual ~CToolkitHost() = default;

    virtual SETUP_ACTION MapKeyToAction(const UI_KEY_RECORD& key) = 0;
    // Once in each pass of the main loop and never in a modal one: deferred page switches, queued formset changes.
    virtual void OnMainLoopPass() {}
    // At the start of every pass of every loop, modal ones and single pumped passes too.
    virtual void OnLoopPass() {}

    // An edit box refused a number: say so in a message box, then show the page again with the focus on `context`.
    virtual void ShowInvalidRange(CONTROL_CONTEXT* /*context*/) {}

    // An edit box was clicked. Without a mode the panel keeps the one it has.
    virtual void ShowInputPanelForEdit(std::optional<UI_INPUT_MODE> /*mode*/) {}
    virtual void HideInputPanel() {}
    // A primary press is held on the panel's window.
    virtual bool IsInputPanelPressed() const { return false; }
    // True when the point is the panel's, which then gets the buttons instead of the toolkit.
    virtual bool InputPanelHitTest(int /*x*/, int /*y*/) { return false; }
};

// Null takes the host away; until the next one, keys map to no action.
void SetToolkitHost(CToolkitHost* host);
CToolkitHost& GetToolkitHost();
