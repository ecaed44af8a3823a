#pragma once

#include <array>
#include <memory>

#include "platform/services.h"

// Text pictures are drawn into gActiveScreen; FlushScreen sends the console what differs from gShownScreen.

inline constexpr UINTN kMaxScreenColumns = 100;
inline constexpr UINTN kMaxScreenRows = 31;
inline constexpr UINTN kFallbackScreenColumns = 80;
inline constexpr UINTN kFallbackScreenRows = 24;
inline constexpr UINTN kScreenCellCount = kMaxScreenColumns * kMaxScreenRows;
inline constexpr UINT8 kDefaultTextAttribute = 0x07;  // Light gray on black.

// A cell's index is row * gScreenColumns + column. A wide glyph sits in the first of its two cells.
struct TEXT_SCREEN_BUFFER {
    std::array<UINT8, kScreenCellCount> Attribute;
    std::array<CHAR16, kScreenCellCount> Char;
};

extern TEXT_SCREEN_BUFFER gActiveScreen;
extern TEXT_SCREEN_BUFFER gShownScreen;
extern UINTN gScreenRows;
extern UINTN gScreenColumns;

// Keeps timer callbacks, which may close a box and redraw, away from the screen while it lives.
class ScreenLock {
public:
    ScreenLock();

private:
    ScopedTpl tpl_;
};

// Starts both buffers afresh: a blank picture, and nothing known about what the console shows.
void AllocateScreenBuffers();

// Blanks the active buffer only.
void ClearScreenBuffer();

// Blanks the active buffer and the console; the next flush rewrites every row.
void ClearTextScreen();

// Fills the graphics screen, if there is one, with black. That wipes the console's text too.
void ClearGraphicsScreen();

// For whoever wiped the console behind the flush's back: rows marked dirty from now on are written in full.
void ForgetShownScreen();

// Widens the range of rows that the next flush looks at. `last` is inclusive and may lie beyond the screen.
void MarkRowsDirty(UINTN first, UINTN last);
void FlushScreen();

// Sets the console mode of gScreenColumns x gScreenRows, else mode 0 with that mode's size (80 x 24 when the console
// does not tell it).
EFI_STATUS SelectTextMode();

// Where the console's current mode is smaller than the screen, the screen takes the console's size, so that boxes fit
// and are centred on what the user sees. The buffers start blank then.
void FitScreenToConsole();

// While the graphical setup owns the screen, a text box is drawn over its pictures: saving starts a blank text
// picture, and restoring has the setup repaint instead of writing the old text to the console.
bool GraphicsOwnScreen();

// The picture under a popup. RestoreScreen puts it back and rewrites the whole console; null does nothing.
using SavedScreen = std::unique_ptr<TEXT_SCREEN_BUFFER>;
SavedScreen SaveScreen();
void RestoreScreen(SavedScreen saved);

// Both buffers, for a caller that saves and restores the screen's pixels itself. Restoring makes no console call.
struct TextBuffersSnapshot {
    SavedScreen Active;
    SavedScreen Shown;
};
TextBuffersSnapshot SaveTextBuffers();
void RestoreTextBuffers(const TextBuffersSnapshot& snapshot);
