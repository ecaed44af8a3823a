// Prints the glyphs of the platform's text console, from which the harness learns to read text screens.

#include "platform/image_main.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"
#include "platform/uefi/graphics.h"

namespace {

constexpr UINTN kCellWidth = 8;
constexpr UINTN kCellHeight = 19;
// Latin-1, arrows, and box drawing with blocks and triangles.
constexpr std::pair<CHAR16, CHAR16> kRanges[] = {{0x21, 0xFF}, {0x2190, 0x2193}, {0x2500, 0x25C4}};

void PrintGlyph(EFI_GRAPHICS_OUTPUT_PROTOCOL& screen, CHAR16 character) {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console = *gST->ConOut;
    const CHAR16 text[] = {character, 0};
    console.SetCursorPosition(&console, 0, 0);
    if (console.TestString(&console, text) != EFI_SUCCESS || console.OutputString(&console, text) != EFI_SUCCESS) {
        return;
    }
    UINTN columns = 0;
    UINTN rows = 0;
    console.QueryMode(&console, console.Mode->Mode, &columns, &rows);
    const UINTN left = (screen.Mode->Info->HorizontalResolution - columns * kCellWidth) / 2;
    const UINTN top = (screen.Mode->Info->VerticalResolution - rows * kCellHeight) / 2;
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL cell[kCellWidth * kCellHeight];
    screen.Blt(&screen, cell, EfiBltVideoToBltBuffer, left, top, 0, 0, kCellWidth, kCellHeight, 0);
    std::string bits;
    for (const EFI_GRAPHICS_OUTPUT_BLT_PIXEL& pixel : cell) {
        bits += pixel.Green ? '1' : '0';
    }
    Trace("glyph %d %a", UINT16{character}, bits);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    gST->ConOut->EnableCursor(gST->ConOut, false);
    gST->ConOut->SetAttribute(gST->ConOut, EFI_TEXT_ATTR(EFI_WHITE, EFI_BLACK));
    auto* screen = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    for (const auto& [first, last] : kRanges) {
        for (CHAR16 character = first; character <= last; ++character) {
            PrintGlyph(*screen, character);
        }
    }
    Trace("glyphs done");
    return EFI_SUCCESS;
}
