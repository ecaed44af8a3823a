#pragma once

#include <string_view>

// A subtitle with this text stands for a line.
inline constexpr std::u16string_view kSeparatorPrompt = u":--:";
