#include "platform/color_escape.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::u16string_view kSpelledOutPrefix = u"\\x1b[";
constexpr char16_t kTerminator = u'm';
constexpr size_t kMaxEscapeLength = 11;

}  // namespace

std::optional<TEXT_ATTRIBUTE_ESCAPE> ParseColorEscape(std::u16string_view text) {
    if (!text.starts_with(kColorEscapePrefix)) {
        return std::nullopt;
    }
    TEXT_ATTRIBUTE_ESCAPE escape;
    std::optional<unsigned> number;
    size_t separators = 0;
    for (size_t i = kColorEscapePrefix.size(); i < std::min(text.size(), kMaxEscapeLength); ++i) {
        const char16_t character = text[i];
        if (character == kTerminator) {
            escape.Background = number;
            escape.Length = i + 1;
            return escape;
        }
        if (character != u';') {
            // Whatever stands between the separators is read as digits: a stray letter gives a code outside the
            // colour tables, which draws black, rather than leaving the escape on the screen as text.
            number = number.value_or(0) * 10 + static_cast<unsigned>(character - u'0');
        } else if (++separators <= 2) {
            (separators == 1 ? escape.Intensity : escape.Foreground) = std::exchange(number, std::nullopt);
        }
    }
    return std::nullopt;
}

size_t ColorEscapeSpan(std::u16string_view text) {
    if (!text.starts_with(kColorEscapePrefix) && !text.starts_with(kSpelledOutPrefix)) {
        return 0;
    }
    const size_t end = text.find(kTerminator);
    return end == std::u16string_view::npos ? text.size() : end + 1;
}

std::u16string StripColorEscapes(std::u16string_view text) {
    std::u16string plain;
    plain.reserve(text.size());
    while (!text.empty()) {
        const size_t escape_length = ColorEscapeSpan(text);
        if (escape_length == 0) {
            plain += text.front();
        }
        text.remove_prefix(std::max<size_t>(escape_length, 1));
    }
    return plain;
}
