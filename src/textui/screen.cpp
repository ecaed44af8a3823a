#include "textui/screen.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/consoles.h"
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
    return console->SetMode(console, 0);
}

SavedScreen SaveScreen() {
    return std::make_unique<TEXT_SCREEN_BUFFER>(gActiveScreen);
}

void RestoreScreen(SavedScreen saved) {
    if (!saved) {
        return;
    }
    const ScreenLock lock;
    gActiveScreen = *saved;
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
