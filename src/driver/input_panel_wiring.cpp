#include "driver/wiring.h"
#include "setup/pages/input_panel.h"
#include "setup/plugins.h"

void WireInputPanel() {
    gSetupPlugins.ToggleInputPanel = ToggleInputPanel;
    gSetupPlugins.ShowInputPanelForEdit = ShowInputPanelForEdit;
    gSetupPlugins.HideInputPanel = HideInputPanel;
    gSetupPlugins.IsInputPanelPressed = IsInputPanelPressed;
    gSetupPlugins.InputPanelHitTest = InputPanelHitTest;
    gSetupPlugins.ArrangeInputPanel = ArrangeInputPanel;
    gSetupPlugins.CloseInputPanel = CloseInputPanel;
}
