#pragma once

#include <optional>

#include "engine/database/records.h"

// What the text-mode forms have to do after a special control was chosen.
struct SpecialActionResult {
    bool CarriedOut = false;            // False: go on to the control's destination page.
    bool ConsoleUsed = false;           // Something was started on the console: redraw everything.
    std::optional<bool> ExitRequest{};  // The user's answer when a pending reset turned a launch into Save & reset.
};

// Boots an entry, runs an exit action, starts a file, or prepares the page that the control leads to.
SpecialActionResult RunSpecialControlAction(CONTROL_INFO& control);

// The kinds that start nothing, which the graphical setup treats alike: a formset entry, a legacy group, the drive
// password and the driver-health items. `entry` is the value that the control's condition tests.
void PrepareSpecialControlTarget(CONTROL_INFO& control, const CONDITION_VARIABLE& variable, UINT16 entry);

// Starts the firmware file that the variable names, or else the first of its file paths that starts.
EFI_STATUS LaunchSpecialControlFile(const CONDITION_VARIABLE& variable);
