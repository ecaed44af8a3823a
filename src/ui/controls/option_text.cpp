/*
 * Recognises options that carry their look in a fixed-width prefix before the text. Fields are
 * found by position alone, so each parser checks the text's length before it reads them. A
 * coloured option gives its text and two colours, a status option its text and one of two theme
 * colours; text without a valid prefix gives no result.
 */
#include "ui/controls/option_text.h"

#include "ui/theme.h"

namespace {

constexpr size_t kModeAt = 2;
constexpr size_t kLengthAt = 4;
constexpr size_t kLengthDigits = 2;
constexpr size_t kColorAt = 7;
constexpr size_t kBackgroundAt = 16;
constexpr size_t kColorDigits = 8;
constexpr size_t kColorPrefixLength = 25;
constexpr size_t kStatusPrefixLength = 13;
constexpr size_t kLongestStatus = 128;
constexpr size_t kOptionsWithStatus = 3;

// Anything but an upper-case hexadecimal digit counts as 0.
UINT32 ReadHex(std::u16string_view text, size_t position, size_t digits) {
    constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
    UINT32 value = 0;
    for (const CHAR16 character : text.substr(position, digits)) {
        const size_t digit = kDigits.find(character);
        // Each digit shifts the value by four bits, so "1G" reads as 16, and eight digits just
        // fill the 32 bits.
        value = value << 4 | (digit < kDigits.size() ? static_cast<UINT32>(digit) : 0);
    }
    return value;
}

}  // namespace

std::optional<COLORED_OPTION> ParseColoredOptionText(std::u16string_view text) {
    if (text.size() < kColorPrefixLength || !text.starts_with(u"[:C")) {
        return std::nullopt;
    }
    // The length is hexadecimal: "0A" takes ten characters after the prefix. substr stops at the
    // end of a shorter text.
    const size_t length = ReadHex(text, kLengthAt, kLengthDigits);
    if (length == 0) {
        return std::nullopt;
    }
    return COLORED_OPTION{text.substr(kColorPrefixLength, length), ReadHex(text, kColorAt, kColorDigits),
                          ReadHex(text, kBackgroundAt, kColorDigits)};
}

bool IsStatusOptionText(std::u16string_view text) {
    return text.size() >= kStatusPrefixLength && text.starts_with(u"[:") && text[kStatusPrefixLength - 1] == u']';
}

std::optional<STATUS_OPTION> ParseStatusOptionText(std::u16string_view text) {
    // The prefix check must come first, as it guarantees that the mode character exists.
    if (!IsStatusOptionText(text) || text[kModeAt] == u'N') {
        return std::nullopt;
    }
    // Two digits can say up to 255, so "FF" is cut to 128.
    const size_t length = std::min<size_t>(ReadHex(text, kLengthAt, kLengthDigits), kLongestStatus);
    return STATUS_OPTION{text.substr(kStatusPrefixLength, length),
                         text[kColorAt] == u'R' ? theme::kDanger : theme::kText};
}

bool HasStatusOption(std::span<const std::u16string> options) {
    // Only the last of exactly three options counts, which leaves two ordinary rows for the list.
    return options.size() == kOptionsWithStatus && IsStatusOptionText(options.back());
}
