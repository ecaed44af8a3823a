#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/types.h"

// Between ASCII and UTF-16; what ASCII lacks becomes '?'.
std::u16string Widen(std::string_view text);
std::string Narrow(std::u16string_view text);

// A view of a text that another module passed; null reads as empty.
inline std::u16string_view ViewOf(const CHAR16* text) {
    return text ? text : u"";
}
inline std::string_view ViewOf(const CHAR8* text) {
    return text ? text : "";
}

constexpr bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

template <typename Char>
constexpr Char ToUpperAscii(Char c) {
    return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <typename Char>
constexpr Char ToLowerAscii(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

constexpr std::optional<UINT8> HexDigitValue(char32_t c) {
    if (IsDigit(c)) {
        return static_cast<UINT8>(c - '0');
    }
    c = ToUpperAscii(c);
    return c >= 'A' && c <= 'F' ? std::optional(static_cast<UINT8>(c - 'A' + 10)) : std::nullopt;
}

// Upper-cases a to z in place.
void UpcaseAscii(std::span<CHAR16> text);
std::u16string Upcased(std::u16string_view text);

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The whole text as a number in base 10 or 16; nothing when it is empty, has another character or overflows.
std::optional<UINT64> ParseUnsigned(std::u16string_view text, unsigned base = 10);
std::optional<UINT64> ParseUnsigned(std::string_view text, unsigned base = 10);

// Without leading and trailing blanks and tabs.
std::u16string_view Trim(std::u16string_view text);
std::string_view Trim(std::string_view text);

// The pieces between separators, empty ones included. They point into `text`.
std::vector<std::u16string_view> Split(std::u16string_view text, CHAR16 separator);
std::vector<std::string_view> Split(std::string_view text, char separator);

// Copies into a fixed field and zero-fills the rest; returns false when the text had to be cut to stay terminated.
bool CopyToField(std::span<CHAR16> field, std::u16string_view text);
bool CopyToField(std::span<CHAR8> field, std::string_view text);
