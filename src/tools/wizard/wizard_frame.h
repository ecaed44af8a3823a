// What the wizard's panes and dialogs have in common. Everything is placed on the screen's grid, directly in the
// dialog, so that the arrows and Tab reach every button.
#pragma once

#include <span>

#include "setup/style.h"
#include "tools/choice_tile.h"

namespace wizard {

// The room for a pane's contents.
inline constexpr int kLeft = 96;
inline constexpr int kWidth = 832;
inline constexpr int kTop = 304;
inline constexpr int kBottom = 620;
// Without tabs and steps it begins higher up.
inline constexpr int kDialogTop = 152;

inline constexpr int kPictureSize = 72;

enum class Tab { kOc, kRaid };

// The box with its icon and title.
PAGE_ELEMENT Box(TextSource title, UINT16 icon);

// The tab's `steps`, of which `step` is the current one.
void AddSteps(PAGE_ELEMENT& pane, std::span<const UINT16> steps, size_t current);

// The overclocking tab's bar. The RAID tab has no button: only the restart that it asks for leads there.
PAGE_ELEMENT TabBar();
// The RAID tab's bar, which ends each of its panes, so that Tab goes on from Cancel to the overclocking tab.
void AddRaidTabBar(PAGE_ELEMENT& pane);

// Full-screen, so that its parts stand where the dialog's grid puts them, and the arrows and Tab reach from the parts
// of one to the dialog's.
PAGE_ELEMENT Layer();

// A hidden pane that shows the tab's `steps`, of which `step` is the current one, and a heading.
PAGE_ELEMENT Pane(UINT32 key, std::span<const UINT16> steps, size_t step, UINT16 heading);

// The question of a pane and, beneath it, a row of answers.
void AddChoices(PAGE_ELEMENT& pane, UINT16 question, std::initializer_list<ChoiceTile> tiles, int height = 200);

// The tiles last added carry the keys of their answers, in this order.
void KeyChoices(PAGE_ELEMENT& pane, std::initializer_list<UINT32> keys);

// An answer that puts `value` into `variable`, which must outlive it.
template <typename T>
ChoiceTile Choice(UINT16 name, UINT16 picture, T& variable, T value) {
    return {name, picture, kPictureSize, [&variable, value] { return variable == value; },
            [&variable, value] { variable = value; }};
}

// Puts a button into the bottom row; slot 0 is the rightmost.
PAGE_ELEMENT InSlot(PAGE_ELEMENT button, int slot);
PAGE_ELEMENT BackButton(Action action);
PAGE_ELEMENT NextButton(Action action);

}  // namespace wizard
