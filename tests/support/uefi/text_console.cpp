#include "tests/support/uefi/text_console.h"

#include "tests/support/uefi/binding.h"

namespace {

// Width directives take no cell.
constexpr CHAR16 kNarrowDirective = 0xFFF0;
constexpr CHAR16 kWideDirective = 0xFFF1;

}  // namespace

FakeTextConsole::FakeTextConsole() {
    using Protocol = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;
    BIND_METHOD(Protocol, Reset);
    BIND_METHOD(Protocol, OutputString);
    BIND_METHOD(Protocol, TestString);
    BIND_METHOD(Protocol, QueryMode);
    BIND_METHOD(Protocol, SetMode);
    BIND_METHOD(Protocol, SetAttribute);
    BIND_METHOD(Protocol, ClearScreen);
    BIND_METHOD(Protocol, SetCursorPosition);
    BIND_METHOD(Protocol, EnableCursor);
    Mode = &mode_;
    SetModes({{80, 25}, {80, 50}, {100, 31}}, 2);
}

void FakeTextConsole::SetModes(std::vector<Size> modes, UINTN current) {
    modes_ = std::move(modes);
    mode_.MaxMode = static_cast<INT32>(modes_.size());
    SetMode(current);
}

std::u16string FakeTextConsole::TextAt(size_t column, size_t row, size_t length) const {
    std::u16string text;
    for (size_t i = 0; i < length; ++i) {
        if (const CHAR16 c = At(column + i, row).character) {
            text += c;
        }
    }
    return text;
}

std::u16string FakeTextConsole::Text() const {
    std::u16string text;
    for (size_t row = 0; row < size().rows; ++row) {
        text += TextAt(0, row, size().columns) + u'\n';
    }
    return text;
}

void FakeTextConsole::LineFeed() {
    if (static_cast<size_t>(mode_.CursorRow) + 1 < size().rows) {
        ++mode_.CursorRow;
        return;
    }
    cells_.erase(cells_.begin(), cells_.begin() + static_cast<ptrdiff_t>(size().columns));
    cells_.resize(size().columns * size().rows);
}

EFI_STATUS FakeTextConsole::Reset(BOOLEAN) {
    mode_.Attribute = EFI_LIGHTGRAY;
    return ClearScreen();
}

EFI_STATUS FakeTextConsole::OutputString(const CHAR16* text) {
    ++calls;
    const auto put = [&](CHAR16 c) {
        cells_[mode_.CursorRow * size().columns + mode_.CursorColumn] = {c, static_cast<UINT8>(mode_.Attribute)};
        if (static_cast<size_t>(++mode_.CursorColumn) == size().columns) {
            mode_.CursorColumn = 0;
            LineFeed();
        }
    };
    for (CHAR16 c : std::u16string_view(text)) {
        if (c == CHAR_CARRIAGE_RETURN) {
            mode_.CursorColumn = 0;
        } else if (c == CHAR_LINEFEED) {
            LineFeed();
        } else if (c == CHAR_BACKSPACE) {
            mode_.CursorColumn -= mode_.CursorColumn > 0;
        } else if (c != kNarrowDirective && c != kWideDirective) {
            put(c);
            if (IsWideInFakeFont(c)) {
                put(0);
            }
        }
    }
    return EFI_SUCCESS;
}

EFI_STATUS FakeTextConsole::QueryMode(UINTN mode, UINTN* columns, UINTN* rows) {
    if (mode >= modes_.size()) {
        return EFI_UNSUPPORTED;
    }
    *columns = modes_[mode].columns;
    *rows = modes_[mode].rows;
    return EFI_SUCCESS;
}

EFI_STATUS FakeTextConsole::SetMode(UINTN mode) {
    if (mode >= modes_.size()) {
        return EFI_UNSUPPORTED;
    }
    mode_.Mode = static_cast<INT32>(mode);
    return ClearScreen();
}

EFI_STATUS FakeTextConsole::SetAttribute(UINTN attribute) {
    ++calls;
    mode_.Attribute = static_cast<INT32>(attribute);
    return EFI_SUCCESS;
}

EFI_STATUS FakeTextConsole::ClearScreen() {
    cells_.assign(size().columns * size().rows, {u' ', static_cast<UINT8>(mode_.Attribute)});
    return SetCursorPosition(0, 0);
}

EFI_STATUS FakeTextConsole::SetCursorPosition(UINTN column, UINTN row) {
    ++calls;
    if (column >= size().columns || row >= size().rows) {
        return EFI_UNSUPPORTED;
    }
    mode_.CursorColumn = static_cast<INT32>(column);
    mode_.CursorRow = static_cast<INT32>(row);
    return EFI_SUCCESS;
}

EFI_STATUS FakeTextConsole::EnableCursor(BOOLEAN visible) {
    ++calls;
    mode_.CursorVisible = visible;
    return EFI_SUCCESS;
}
