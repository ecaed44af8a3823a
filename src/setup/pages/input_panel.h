// The on-screen keyboard of another module, shown in a window above the pages. Without that module nothing happens.
#pragma once

#include <optional>

#include "setup/items/item.h"
#include "ui/toolkit_host.h"

// The keyboard button: a panel that is shown this way stays until the button is pressed again.
void ToggleInputPanel();

// An edit box was clicked. HideInputPanel takes the panel away again, unless the keyboard button had shown it.
void ShowInputPanelForEdit(std::optional<UI_INPUT_MODE> mode);
void HideInputPanel();

bool IsInputPanelPressed();
// Hands the pointer to the panel while the point lies over it.
bool InputPanelHitTest(int x, int y);

// Keeps the panel above a page that has just been shown, or out of the way of a dialog.
void ArrangeInputPanel(const SETUP_ITEM& shown);

// Lets go of the module until the panel is next needed.
void CloseInputPanel();
