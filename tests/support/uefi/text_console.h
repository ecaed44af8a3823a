#pragma once

#include <string>
#include <vector>

#include "platform/uefi/console.h"

// Whether the fake font draws a character two columns wide.
constexpr bool IsWideInFakeFont(CHAR16 c) {
    return c >= 0x2E80 && c < 0xFF61;
}

// Simple Text Output over a grid of cells that tests can read.
class FakeTextConsole : public EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
public:
    struct Size {
        size_t columns;
        size_t rows;
    };

    struct Cell {
        CHAR16 character = u' ';
        UINT8 attribute = EFI_LIGHTGRAY;

        friend bool operator==(const Cell&, const Cell&) = default;
    };

    // Offers 80 x 25, 80 x 50 and 100 x 31, and starts in the last.
    FakeTextConsole();

    void SetModes(std::vector<Size> modes, UINTN current);

    Size size() const { return modes_[mode_.Mode]; }
    const std::vector<Cell>& cells() const { return cells_; }
    Cell At(size_t column, size_t row) const { return cells_.at(row * size().columns + column); }
    std::u16string TextAt(size_t column, size_t row, size_t length) const;
    // All rows, each ended by a line feed.
    std::u16string Text() const;
    bool Shows(std::u16string_view text) const { return Text().find(text) != std::u16string::npos; }

    // Calls that change the screen or its cursor.
    size_t calls = 0;

private:
    void LineFeed();

    EFI_STATUS Reset(BOOLEAN);
    EFI_STATUS OutputString(const CHAR16* text);
    EFI_STATUS TestString(const CHAR16*) { return EFI_SUCCESS; }
    EFI_STATUS QueryMode(UINTN mode, UINTN* columns, UINTN* rows);
    EFI_STATUS SetMode(UINTN mode);
    EFI_STATUS SetAttribute(UINTN attribute);
    EFI_STATUS ClearScreen();
    EFI_STATUS SetCursorPosition(UINTN column, UINTN row);
    EFI_STATUS EnableCursor(BOOLEAN visible);

    std::vector<Size> modes_;
    SIMPLE_TEXT_OUTPUT_MODE mode_{.Attribute = EFI_LIGHTGRAY};
    std::vector<Cell> cells_;
};
