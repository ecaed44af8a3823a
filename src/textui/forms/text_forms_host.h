#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/database/records.h"

// What the text-mode forms need of the boot manager and of the graphical setup.
class TextFormsHost {
public:
    struct HotKey {
        UINT16 ScanCode;
        std::function<void()> Handler;
    };

    struct SpecialActionOutcome {
        bool CarriedOut = false;   // False: go on to the control's destination page.
        bool ConsoleUsed = false;  // Something else has written to the screen.
        std::optional<bool> ExitRequest;
    };

    virtual std::vector<HotKey> HotKeys() = 0;

    // May change the control's destination page.
    virtual SpecialActionOutcome RunSpecialControlAction(CONTROL_INFO& control) = 0;

    // For a question that shows one slot of the boot, driver or legacy order: the value to store in that slot to move
    // its option one place up or down. Nothing when the order has no such slot.
    virtual std::optional<UINT16> GetOrderNeighbourValue(const CONTROL_INFO& control, bool up) = 0;

protected:
    ~TextFormsHost() = default;
};

extern TextFormsHost* gTextFormsHost;
