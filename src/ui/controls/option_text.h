#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/uefi/types.h"

// Option texts come from other drivers and may begin with a prefix that is read by position. A text that is too short
// for its prefix is plain text.

// "[:C,nn,AARRGGBB,AARRGGBB]text": the first nn characters of the text, in the first colour on the second.
struct COLORED_OPTION {
    std::u16string_view Text;
    UINT32 TextColor;
    UINT32 BackgroundColor;
};

std::optional<COLORED_OPTION> ParseColoredOptionText(std::u16string_view text);

// "[:m,nn,c,,,,]text" as the third of three options is no choice but a status. Unless m is 'N' it is shown in place of
// the chosen option: its first nn characters, red when c is 'R'.
struct STATUS_OPTION {
    std::u16string_view Text;
    UINT32 Color;
};

bool IsStatusOptionText(std::u16string_view text);
// Nothing unless the text is a status that is to be shown.
std::optional<STATUS_OPTION> ParseStatusOptionText(std::u16string_view text);
bool HasStatusOption(std::span<const std::u16string> options);
