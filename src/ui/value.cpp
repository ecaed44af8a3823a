#include "ui/value.h"

#include <limits>

#include "platform/print.h"
#include "platform/text.h"

namespace {

constexpr bool IsEditableText(UI_VALUE_KIND kind) {
    return kind == UI_VALUE_STRING || kind == UI_VALUE_OPTION || kind == UI_VALUE_PASSWORD;
}

constexpr bool IsText(UI_VALUE_KIND kind) {
    return IsEditableText(kind) || kind == UI_VALUE_STRING_DISPLAY || kind == UI_VALUE_BOARD_TEXT;
}

constexpr bool IsTime(UI_VALUE_KIND kind) {
    return kind == UI_VALUE_DATE || kind == UI_VALUE_TIME || kind == UI_VALUE_TIME_HM;
}

// Of an integer kind, in bytes.
constexpr size_t WidthOf(UI_VALUE_KIND kind) {
    return size_t{1} << (kind - (IsSignedKind(kind) ? UI_VALUE_INT8 : UI_VALUE_UINT8));
}

std::u16string TimeValueToText(const EFI_TIME& time, UI_VALUE_KIND kind) {
    if (kind == UI_VALUE_DATE) {
        return Format(u"%02d/%02d/%04d", time.Month, time.Day, time.Year);
    }
    return Format(kind == UI_VALUE_TIME ? u"%02d:%02d:%02d" : u"%02d:%02d", time.Hour, time.Minute, time.Second);
}

std::optional<UINT64> ParseDigits(std::u16string_view digits, unsigned base) {
    return digits.empty() ? 0 : ParseUnsigned(digits, base);
}

std::optional<UINT64> DecimalTextToValue(std::u16string_view text, bool is_signed) {
    text.remove_prefix(std::min(text.find_first_not_of(u" \t\r\n"), text.size()));
    const bool negative = text.starts_with(u'-');
    if (negative || text.starts_with(u'+')) {
        text.remove_prefix(1);
    }
    const std::optional<UINT64> magnitude = ParseDigits(text.substr(0, text.find_first_not_of(u"0123456789")), 10);
    const UINT64 unsigned_limit = negative ? 0 : std::numeric_limits<UINT64>::max();
    const UINT64 signed_limit = UINT64{std::numeric_limits<INT64>::max()} + negative;
    if (!magnitude || *magnitude > (is_signed ? signed_limit : unsigned_limit)) {
        return std::nullopt;
    }
    return negative ? 0 - *magnitude : *magnitude;
}

}  // namespace

UI_VALUE& UI_VALUE::operator=(UI_VALUE other) {
    if (auto* text = std::get_if<std::u16string>(&value_)) {
        Wipe(*text);
    }
    value_ = std::move(other.value_);
    return *this;
}

UI_VALUE::~UI_VALUE() {
    if (auto* text = std::get_if<std::u16string>(&value_)) {
        Wipe(*text);
    }
}

UI_VALUE UI_VALUE::FromInteger(UINT64 bits) {
    UI_VALUE value;
    value.value_ = bits;
    return value;
}

UI_VALUE UI_VALUE::FromText(std::u16string_view text) {
    UI_VALUE value;
    value.value_.emplace<std::u16string>(text);
    return value;
}

UI_VALUE UI_VALUE::FromTime(const EFI_TIME& time) {
    UI_VALUE value;
    value.value_ = time;
    return value;
}

UI_VALUE UI_VALUE::FromIds(std::vector<UINT16> ids) {
    UI_VALUE value;
    value.value_ = std::move(ids);
    return value;
}

UI_VALUE UI_VALUE::FromBytes(UI_VALUE_KIND kind, ByteSpan bytes) {
    UI_VALUE value;
    if (IsIntegerKind(kind) || kind == UI_VALUE_BOOLEAN || kind == UI_VALUE_OPTION) {
        value.value_ = LoadUnsigned(bytes);
    } else if (IsText(kind)) {
        value.value_ = LoadString16(bytes);
    } else if (const std::optional<EFI_TIME> time = Load<EFI_TIME>(bytes); time && IsTime(kind)) {
        value.value_ = *time;
    }
    return value;
}

INT64 ReadIntegerValue(UINT64 bits, UI_VALUE_KIND kind) {
    if (!IsIntegerKind(kind)) {
        return static_cast<INT64>(bits);
    }
    const ByteSpan bytes = BytesOf(bits).first(WidthOf(kind));
    return IsSignedKind(kind) ? LoadSigned(bytes) : static_cast<INT64>(LoadUnsigned(bytes));
}

std::optional<INT64> ReadIntegerValue(const UI_VALUE& value, UI_VALUE_KIND kind) {
    return value.AsInteger() ? std::optional(ReadIntegerValue(*value.AsInteger(), kind)) : std::nullopt;
}

std::u16string IntegerValueToText(UINT64 bits, UI_VALUE_KIND kind, UI_DISPLAY_BASE base) {
    const INT64 number = ReadIntegerValue(bits, kind);
    if (base == UI_BASE_HEX) {
        return Format(u"%lx", static_cast<UINT64>(number));
    }
    if (base != UI_BASE_SIGNED && base != UI_BASE_UNSIGNED) {
        return {};
    }
    return IsSignedKind(kind) ? Format(u"%ld", number) : Format(u"%lu", static_cast<UINT64>(number));
}

std::optional<std::u16string> ValueToText(const UI_VALUE& value, UI_VALUE_KIND kind, UI_DISPLAY_BASE base) {
    if (IsIntegerKind(kind) && value.AsInteger()) {
        return IntegerValueToText(*value.AsInteger(), kind, base);
    }
    if (kind == UI_VALUE_BOOLEAN && value.AsInteger()) {
        return value.IsInteger(0) ? u"0" : u"1";
    }
    if (IsText(kind) && value.AsText()) {
        return *value.AsText();
    }
    if (IsTime(kind) && value.AsTime()) {
        return TimeValueToText(*value.AsTime(), kind);
    }
    return std::nullopt;
}

UI_VALUE TextToValue(std::u16string_view text, UI_VALUE_KIND kind, UI_DISPLAY_BASE base) {
    if (IsEditableText(kind)) {
        return UI_VALUE::FromText(text);
    }
    if (!IsIntegerKind(kind)) {
        return {};
    }
    const bool decimal = base == UI_BASE_SIGNED || base == UI_BASE_UNSIGNED;
    const std::optional<UINT64> bits = decimal ? DecimalTextToValue(text, IsSignedKind(kind)) : ParseDigits(text, 16);
    return bits ? UI_VALUE::FromInteger(*bits) : UI_VALUE{};
}

UINT16 GetValueDigitCount(UINT64 bits, UI_DISPLAY_BASE base, UI_VALUE_KIND kind) {
    return ReadIntegerValue(bits, kind) == 0 ? 0 : static_cast<UINT16>(IntegerValueToText(bits, kind, base).size());
}
