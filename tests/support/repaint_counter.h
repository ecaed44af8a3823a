#pragma once

#include "engine/delegates.h"

// Stands in for the graphical setup, which paints what lay under a text box or a driver's own popup again.
class RepaintCounter final : public GraphicalSetupDelegate {
public:
    int repaints = 0;

private:
    void FormatVersionStrings() override {}
    EFI_STATUS EnterGraphicalSetup() override { return EFI_SUCCESS; }
    void RepaintScreen() override { ++repaints; }
};
