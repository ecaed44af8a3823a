#pragma once

#include <functional>

#include "textui/text_control.h"

// Runs its handler on one unmodified function key, and clears the action.
class TEXT_HOTKEY : public TEXT_OBJECT {
public:
    TEXT_HOTKEY(UINT16 scan_code, std::function<void()> handler);

    bool Matches(const TextAction& action) const;
    bool HandleAction(TextAction& action) override;

private:
    UINT16 scan_code_;
    std::function<void()> handler_;
};

// Takes every pointer event inside its rectangle, and clears the action.
class TEXT_CLICK_AREA : public TEXT_OBJECT {
public:
    // All four edges belong to it.
    struct Bounds {
        UINT32 Left;
        UINT32 Top;
        UINT32 Right;
        UINT32 Bottom;
    };
    // `line` counts from the area's top.
    using Handler = std::function<void(SETUP_ACTION command, UINT32 line)>;

    TEXT_CLICK_AREA(Bounds bounds, Handler handler);

    bool HandleAction(TextAction& action) override;

private:
    Bounds bounds_;
    Handler handler_;
};
