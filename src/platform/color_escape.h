#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// An in-string colour change: ESC "[" intensity ";" foreground ";" background "m". The last number is always the
// background, and an empty field counts as not given.
struct TEXT_ATTRIBUTE_ESCAPE {
    std::optional<unsigned> Intensity;   // 0 or 1
    std::optional<unsigned> Foreground;  // 30 to 37
    std::optional<unsigned> Background;  // 40 to 47
    size_t Length = 0;                   // Characters from the ESC through the "m".
};

inline constexpr std::u16string_view kColorEscapePrefix = u"\x1b[";

// The escape that `text` starts with, if it starts with a valid one.
std::optional<TEXT_ATTRIBUTE_ESCAPE> ParseColorEscape(std::u16string_view text);

// How many characters StripColorEscapes leaves out at the start of `text`: everything from ESC "[", or from its
// spelled-out form as string tables have it, through the next "m" or to the end. 0 when no escape starts here.
size_t ColorEscapeSpan(std::u16string_view text);

std::u16string StripColorEscapes(std::u16string_view text);
