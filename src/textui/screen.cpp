#include "textui/screen.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/consoles.h"
#include "engine/delegates.h"
#include "engine/engine_state.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "textui/screen_flush.h"

TEXT_SCREEN_BUFFER gActiveScreen;
TEXT_SCREEN_BUFFER gShownScreen;
UINTN gScreenRows = kMaxScreenRows;
UINTN gScreenColumns = kMaxScreenColumns;

namespace {

struct RowRange {
    UINTN First;
    UINTN Last;
};

std::optional<RowRange> gDirtyRows;

const StateReset kReset([] {
    gScreenRows = kMaxScreenRows;
    gScreenColumns = kMaxScreenColumns;
    gDirtyRows.reset();
    AllocateScreenBuffers();
});

bool HasScreenSize(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, UINTN mode) {
    UINTN columns = 0;
    UINTN rows = 0;
    return !EFI_ERROR(console.QueryMode(&console, mode, &columns, &rows)) && columns == gScreenColumns &&
           rows == gScreenRows;
}

// A console size that the screen buffers can hold, with the rows cut to what fits at its width.
struct ConsoleSize {
    UINTN Columns;
    UINTN Rows;
};

std::optional<ConsoleSize> QueryConsoleSize(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, UINTN mode) {
    UINTN columns = 0;
    UINTN rows = 0;
    if (EFI_ERROR(console.QueryMode(&console, mode, &columns, &rows)) || columns == 0 || rows == 0 ||
        columns > kMaxScreenColumns) {
        return std::nullopt;
    }
    return ConsoleSize{columns, std::min(rows, kScreenCellCount / columns)};
}

}  // namespace

ScreenLock::ScreenLock() : tpl_(std::max<EFI_TPL>(CurrentTpl(), TPL_CALLBACK)) {}

void AllocateScreenBuffers() {
    ClearScreenBuffer();
    ForgetShownScreen();
}

void ClearScreenBuffer() {
    gActiveScreen.Attribute.fill(kDefaultTextAttribute);
    gActiveScreen.Char.fill(u' ');
}

void ClearTextScreen() {
    const ScreenLock lock;
    AllocateScreenBuffers();
    if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
        console->EnableCursor(console, false);
        console->SetAttribute(console, kDefaultTextAttribute);
        console->ClearScreen(console);
    }
    MarkRowsDirty(0, gScreenRows - 1);
}

void ClearGraphicsScreen() {
    if (!gGop) {
        return;
    }
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
    const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *gGop->Mode->Info;
    gGop->Blt(gGop, &black, EfiBltVideoFill, 0, 0, 0, 0, mode.HorizontalResolution, mode.VerticalResolution, 0);
    ForgetShownScreen();
}

// Nothing is ever drawn with the character 0, so every cell differs from this.
void ForgetShownScreen() {
    gShownScreen.Attribute.fill(0);
    gShownScreen.Char.fill(CHAR_NULL);
}

void MarkRowsDirty(UINTN first, UINTN last) {
    const RowRange known = gDirtyRows.value_or(RowRange{first, last});
    gDirtyRows = {std::min({known.First, first, last}), std::max({known.Last, first, last})};
}

void FlushScreen() {
    const ScreenLock lock;
    const UINTN rows = std::min(gScreenRows, kScreenCellCount / gScreenColumns);
    if (!gDirtyRows || !gST->ConOut || gDirtyRows->First >= rows) {
        return;
    }
    const auto [first, last] = *std::exchange(gDirtyRows, std::nullopt);
    FlushRows(*gST->ConOut, first, std::min(last, rows - 1));
}

EFI_STATUS SelectTextMode() {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
    if (!console) {
        return EFI_SUCCESS;
    }
    console->Reset(console, false);
    ForgetShownScreen();

    const auto mode_count = static_cast<UINTN>(console->Mode->MaxMode);
    UINTN mode = 0;
    while (mode < mode_count && !HasScreenSize(*console, mode)) {
        ++mode;
    }
    if (mode < mode_count && !EFI_ERROR(console->SetMode(console, mode))) {
        return EFI_SUCCESS;
    }
    gScreenRows = kFallbackScreenRows;
    gScreenColumns = kFallbackScreenColumns;
    const EFI_STATUS status = console->SetMode(console, 0);
    // Mode 0 is 80 x 25 on most consoles: laid out for 24 rows, every box would sit half a row above the middle and
    // the last row would stay unused.
    if (const std::optional<ConsoleSize> size = QueryConsoleSize(*console, 0)) {
        gScreenColumns = size->Columns;
        gScreenRows = size->Rows;
    }
    return status;
}

void FitScreenToConsole() {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut;
    if (!console || !console->Mode) {
        return;
    }
    const std::optional<ConsoleSize> size = QueryConsoleSize(*console, static_cast<UINTN>(console->Mode->Mode));
    if (!size || (size->Columns >= gScreenColumns && size->Rows >= gScreenRows)) {
        return;
    }
    const ScreenLock lock;
    gScreenColumns = size->Columns;
    gScreenRows = size->Rows;
    // What was drawn at the old row stride would come out torn; the console shows something else by now anyway.
    AllocateScreenBuffers();
    gDirtyRows.reset();
}

bool GraphicsOwnScreen() {
    return gPostState == POST_STATE_GRAPHICAL_SETUP;
}

SavedScreen SaveScreen() {
    auto saved = std::make_unique<TEXT_SCREEN_BUFFER>(gActiveScreen);
    if (GraphicsOwnScreen()) {
        // The console shows the setup's pictures, not what the buffers hold from before it. A box drawn now writes
        // its own cells alone: an old row that differs would come out as a band of stale text over the pages. The
        // copy keeps that text all the same, for the text screens after the setup.
        const ScreenLock lock;
        ClearScreenBuffer();
        gShownScreen = gActiveScreen;
        gDirtyRows.reset();
    }
    return saved;
}

void RestoreScreen(SavedScreen saved) {
    if (!saved) {
        return;
    }
    const ScreenLock lock;
    gActiveScreen = *saved;
    if (GraphicsOwnScreen()) {
        // What lay under the box are the setup's pixels, which only the setup can draw again.
        gShownScreen = gActiveScreen;
        gDirtyRows.reset();
        if (gGraphicalSetup) {
            gGraphicalSetup->RepaintScreen();
        }
        return;
    }
    ForgetShownScreen();
    MarkRowsDirty(0, gScreenRows - 1);
    FlushScreen();
}

TextBuffersSnapshot SaveTextBuffers() {
    return {SaveScreen(), std::make_unique<TEXT_SCREEN_BUFFER>(gShownScreen)};
}

void RestoreTextBuffers(const TextBuffersSnapshot& snapshot) {
    gActiveScreen = *snapshot.Active;
    gShownScreen = *snapshot.Shown;
}
