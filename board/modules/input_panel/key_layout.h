// Where the keys of the on-screen keyboard and keypad lie, and what they stand for.
#pragma once

#include <vector>

#include "platform/uefi/console.h"
#include "ui/geometry.h"

// The legends that are no characters. They follow the printable ASCII ones on the sheet of legends.
enum : CHAR16 {
    kLegendEscape = 0x80,
    kLegendTab,
    kLegendCapsLock,
    kLegendShift,
    kLegendBackspace,
    kLegendEnter,
    kLegendDelete,
    kLegendLeft,
    kLegendUp,
    kLegendDown,
    kLegendRight,
};

struct PanelKey {
    UI_RECT Area;  // Within the panel.
    CHAR16 Legend;
    CHAR16 ShiftedLegend;

    bool IsCharacter() const { return Legend < kLegendEscape; }
};

struct KeyLayout {
    int Width = 0;
    int Height = 0;
    std::vector<PanelKey> Keys;
};

KeyLayout MakeKeyboardLayout();
KeyLayout MakeKeypadLayout();

// What the key with that legend types; it must be neither of the two modifiers.
EFI_INPUT_KEY StrokeOf(CHAR16 legend);
