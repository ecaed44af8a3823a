#include "platform/text.h"

namespace {

constexpr unsigned kLastAscii = 0x7F;

template <typename To, typename From>
std::basic_string<To> ConvertAscii(std::basic_string_view<From> text) {
    std::basic_string<To> result;
    result.reserve(text.size());
    for (From c : text) {
        result += static_cast<std::make_unsigned_t<From>>(c) <= kLastAscii ? static_cast<To>(c) : To{'?'};
    }
    return result;
}

template <typename View>
bool EqualFolded(View a, View b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](auto x, auto y) { return ToUpperAscii(x) == ToUpperAscii(y); });
}

template <typename View>
std::optional<UINT64> ParseDigits(View text, unsigned base) {
    UINT64 value = 0;
    for (auto c : text) {
        const std::optional<UINT8> digit = HexDigitValue(static_cast<char32_t>(c));
        if (!digit || *digit >= base || __builtin_mul_overflow(value, base, &value) ||
            __builtin_add_overflow(value, *digit, &value)) {
            return std::nullopt;
        }
    }
    return text.empty() ? std::nullopt : std::optional(value);
}

template <typename View>
View TrimBlanks(View text) {
    const auto is_blank = [](auto c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <typename View>
std::vector<View> SplitAt(View text, typename View::value_type separator) {
    std::vector<View> pieces;
    for (size_t end = text.find(separator); end != View::npos; end = text.find(separator)) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.push_back(text);
    return pieces;
}

template <typename Char>
bool FillField(std::span<Char> field, std::basic_string_view<Char> text) {
    if (field.empty()) {
        return false;
    }
    const size_t copied = text.copy(field.data(), field.size() - 1);
    std::fill(field.begin() + static_cast<ptrdiff_t>(copied), field.end(), 0);
    return copied == text.size();
}

}  // namespace

std::u16string Widen(std::string_view text) {
    return ConvertAscii<CHAR16>(text);
}

std::string Narrow(std::u16string_view text) {
    return ConvertAscii<CHAR8>(text);
}

void UpcaseAscii(std::span<CHAR16> text) {
    std::transform(text.begin(), text.end(), text.begin(), ToUpperAscii<CHAR16>);
}

std::u16string Upcased(std::u16string_view text) {
    std::u16string result(text);
    UpcaseAscii(result);
    return result;
}

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    return EqualFolded(a, b);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return EqualFolded(a, b);
}

std::optional<UINT64> ParseUnsigned(std::u16string_view text, unsigned base) {
    return ParseDigits(text, base);
}

std::optional<UINT64> ParseUnsigned(std::string_view text, unsigned base) {
    return ParseDigits(text, base);
}

std::u16string_view Trim(std::u16string_view text) {
    return TrimBlanks(text);
}

std::string_view Trim(std::string_view text) {
    return TrimBlanks(text);
}

std::vector<std::u16string_view> Split(std::u16string_view text, CHAR16 separator) {
    return SplitAt(text, separator);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    return SplitAt(text, separator);
}

bool CopyToField(std::span<CHAR16> field, std::u16string_view text) {
    return FillField(field, text);
}

bool CopyToField(std::span<CHAR8> field, std::string_view text) {
    return FillField(field, text);
}
