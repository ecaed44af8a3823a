#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/types.h"

// How a control's value is stored and written.
enum UI_VALUE_KIND : UINT32 {
    UI_VALUE_NONE = 0,
    UI_VALUE_UINT8 = 101,
    UI_VALUE_UINT16 = 102,
    UI_VALUE_UINT32 = 103,
    UI_VALUE_UINT64 = 104,
    UI_VALUE_STRING = 105,
    UI_VALUE_OPTION = 106,  // An index into the control's options; a text is shown as it is.
    UI_VALUE_BOOLEAN = 107,
    UI_VALUE_DATE = 108,
    UI_VALUE_TIME = 109,
    UI_VALUE_INT8 = 110,
    UI_VALUE_INT16 = 111,
    UI_VALUE_INT32 = 112,
    UI_VALUE_INT64 = 113,
    UI_VALUE_PASSWORD = 114,
    UI_VALUE_STRING_DISPLAY = 115,
    UI_VALUE_TIME_HM = 116,
    UI_VALUE_BOARD_TEXT = 117,  // A text from a board-information provider; shown, never edited.
};

// The values are a numeric question's display flags.
enum UI_DISPLAY_BASE : UINT8 { UI_BASE_SIGNED = 0x00, UI_BASE_UNSIGNED = 0x10, UI_BASE_HEX = 0x20 };

constexpr bool IsSignedKind(UI_VALUE_KIND kind) {
    return kind >= UI_VALUE_INT8 && kind <= UI_VALUE_INT64;
}
constexpr bool IsIntegerKind(UI_VALUE_KIND kind) {
    return IsSignedKind(kind) || (kind >= UI_VALUE_UINT8 && kind <= UI_VALUE_UINT64);
}

// What a control shows or reports: nothing, an integer (also an index, a flag or a character), a text, a time or a
// list of tile ids. A text is wiped when the value goes, since it may be a password.
class UI_VALUE {
public:
    UI_VALUE() = default;
    UI_VALUE(const UI_VALUE&) = default;
    UI_VALUE(UI_VALUE&&) = default;
    UI_VALUE& operator=(UI_VALUE other);
    ~UI_VALUE();

    static UI_VALUE FromInteger(UINT64 bits);
    static UI_VALUE FromText(std::u16string_view text);
    static UI_VALUE FromTime(const EFI_TIME& time);
    static UI_VALUE FromIds(std::vector<UINT16> ids);
    // A value of `kind` in its storage form. Nothing beyond `bytes` is read: a text need not be terminated, and a short
    // integer is zero-extended.
    static UI_VALUE FromBytes(UI_VALUE_KIND kind, ByteSpan bytes);

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    // Each is null unless the value has that form.
    const UINT64* AsInteger() const { return std::get_if<UINT64>(&value_); }
    const std::u16string* AsText() const { return std::get_if<std::u16string>(&value_); }
    const EFI_TIME* AsTime() const { return std::get_if<EFI_TIME>(&value_); }
    const std::vector<UINT16>* AsIds() const { return std::get_if<std::vector<UINT16>>(&value_); }
    bool operator==(const UI_VALUE&) const = default;
    bool IsInteger(UINT64 bits) const { return AsInteger() && *AsInteger() == bits; }

private:
    std::variant<std::monostate, UINT64, std::u16string, EFI_TIME, std::vector<UINT16>> value_;
};

// In characters.
struct UI_DATA_TEXT_LIMITS {
    UINT16 Minimum = 0;
    UINT16 Maximum = 0;

    bool operator==(const UI_DATA_TEXT_LIMITS&) const = default;
};

struct UI_DATA_OPTIONS {
    std::vector<std::u16string> Rows;
    std::optional<std::u16string> OverrideText;  // A drop-down shows it instead of the selected row.

    bool operator==(const UI_DATA_OPTIONS&) const = default;
};

// The bounds are read by the control's value kind, as ReadIntegerValue does.
struct UI_DATA_RANGE {
    UINT64 Minimum = 0;
    UINT64 Maximum = 0;
    UINT64 Step = 0;
    UI_DISPLAY_BASE Base = UI_BASE_SIGNED;

    bool operator==(const UI_DATA_RANGE&) const = default;
};

using UI_DATA = std::variant<std::monostate, UI_DATA_TEXT_LIMITS, UI_DATA_OPTIONS, UI_DATA_RANGE>;

// Cuts the bits to the width of an integer kind and extends them by its sign. Other kinds leave them as they are.
INT64 ReadIntegerValue(UINT64 bits, UI_VALUE_KIND kind);
// The same for a value; nothing when it is no integer.
std::optional<INT64> ReadIntegerValue(const UI_VALUE& value, UI_VALUE_KIND kind);

// Nothing when the value is empty or does not have the form of its kind.
std::optional<std::u16string> ValueToText(const UI_VALUE& value, UI_VALUE_KIND kind,
                                          UI_DISPLAY_BASE base = UI_BASE_SIGNED);
std::u16string IntegerValueToText(UINT64 bits, UI_VALUE_KIND kind, UI_DISPLAY_BASE base);

// Integers come back in 64 bits, not cut to their kind. Empty for a kind that cannot be edited, for a bad hexadecimal
// digit and for a number that 64 bits of the kind's sign cannot hold. Decimal text ends at its first non-digit.
UI_VALUE TextToValue(std::u16string_view text, UI_VALUE_KIND kind, UI_DISPLAY_BASE base);

// Counts a minus sign too. Zero has no digits.
UINT16 GetValueDigitCount(UINT64 bits, UI_DISPLAY_BASE base, UI_VALUE_KIND kind);
