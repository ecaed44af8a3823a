// The expression operators that take or make strings.
#include "engine/forms/ifr_value.h"
#include "platform/collation.h"
#include "platform/print.h"
#include "platform/text.h"

namespace {

enum : UINT8 { kFormatUnsigned, kFormatSigned, kFormatLowerHex, kFormatUpperHex };  // TO_STRING
enum : UINT8 { kFindExactCase, kFindAnyCase };                                      // FIND
constexpr UINT8 kSpanFirstOutside = 0x01;

EFI_STATUS Unpack(IFR_VALUE& value, std::u16string& text) {
    if (!value.Text) {
        return value.IsString() ? EFI_NOT_FOUND : EFI_UNSUPPORTED;
    }
    text = std::move(*value.Text);
    return EFI_SUCCESS;
}

EFI_STATUS Unpack(IFR_VALUE& value, UINT64& number) {
    number = value.Number;
    return value.IsUnsigned() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

// Pops texts and unsigned numbers, named in the order in which they were pushed.
template <typename First, typename... Rest>
EFI_STATUS PopOperands(OperandStack& stack, First& first, Rest&... rest) {
    if constexpr (sizeof...(rest) > 0) {
        if (const EFI_STATUS status = PopOperands(stack, rest...); EFI_ERROR(status)) {
            return status;
        }
    }
    IFR_VALUE value;
    const EFI_STATUS status = stack.Pop(value);
    return EFI_ERROR(status) ? status : Unpack(value, first);
}

EFI_STATUS ChangeCase(OperandStack& stack, bool upper) {
    std::u16string text;
    if (const EFI_STATUS status = PopOperands(stack, text); EFI_ERROR(status)) {
        return status;
    }
    EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
    if (!collation) {
        return EFI_NOT_FOUND;
    }
    (upper ? collation->StrUpr : collation->StrLwr)(collation, text.data());
    return stack.Push(IFR_VALUE::String(std::move(text)));
}

EFI_STATUS Match(OperandStack& stack) {
    std::u16string pattern, text;
    if (const EFI_STATUS status = PopOperands(stack, pattern, text); EFI_ERROR(status)) {
        return status;
    }
    EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
    if (!collation) {
        return EFI_NOT_FOUND;
    }
    return stack.Push(IFR_VALUE::Boolean(collation->MetaiMatch(collation, text.data(), pattern.data())));
}

// The hexadecimal digits after the first "0x"; a text without one is 0.
UINT64 ParseNumber(std::u16string_view text) {
    constexpr std::u16string_view kHexPrefix = u"0X";
    const size_t prefix = Upcased(text).find(kHexPrefix);
    UINT64 number = 0;
    for (CHAR16 character : prefix != text.npos ? text.substr(prefix + kHexPrefix.size()) : std::u16string_view()) {
        const std::optional<UINT8> digit = HexDigitValue(character);
        if (!digit) {
            break;
        }
        number = number * 16 + *digit;
    }
    return number;
}

EFI_STATUS ToUnsigned(OperandStack& stack) {
    IFR_VALUE value;
    if (const EFI_STATUS status = stack.Pop(value); EFI_ERROR(status)) {
        return status;
    }
    if (value.IsScalar()) {
        return stack.Push(IFR_VALUE::Unsigned(value.Number));
    }
    std::u16string text;
    const EFI_STATUS status = Unpack(value, text);
    return EFI_ERROR(status) ? status : stack.Push(IFR_VALUE::Unsigned(ParseNumber(text)));
}

std::optional<std::u16string> FormatNumber(UINT64 number, UINT8 format) {
    std::u16string hex = Format(u"%x", number);
    switch (format) {
    case kFormatUnsigned:
    case kFormatSigned:
        return Format(u"%d", static_cast<INT64>(number));
    case kFormatLowerHex:
        std::ranges::transform(hex, hex.begin(), ToLowerAscii<CHAR16>);
        return hex;
    case kFormatUpperHex:
        return hex;
    default:
        return std::nullopt;
    }
}

EFI_STATUS ToString(OperandStack& stack, UINT8 format) {
    IFR_VALUE value;
    if (const EFI_STATUS status = stack.Pop(value); EFI_ERROR(status)) {
        return status;
    }
    if (value.IsString()) {
        return stack.Push(std::move(value));
    }
    if (value.IsBoolean()) {
        return stack.Push(IFR_VALUE::String(value.IsTrue() ? u"True" : u"False"));
    }
    std::optional<std::u16string> text = value.IsUnsigned() ? FormatNumber(value.Number, format) : std::nullopt;
    return text ? stack.Push(IFR_VALUE::String(std::move(text))) : EFI_UNSUPPORTED;
}

EFI_STATUS ToBoolean(OperandStack& stack) {
    IFR_VALUE value;
    if (const EFI_STATUS status = stack.Pop(value); EFI_ERROR(status)) {
        return status;
    }
    if (!value.IsString()) {
        return stack.Push(value.IsScalar() ? IFR_VALUE::Boolean(value.Number != 0) : value);
    }
    if (!value.Text) {
        return EFI_INVALID_PARAMETER;
    }
    if (*value.Text != u"true" && *value.Text != u"false") {
        return stack.Push(IFR_VALUE::Unsigned(0, EFI_IFR_TYPE_OTHER));
    }
    return stack.Push(IFR_VALUE::Boolean(*value.Text == u"true"));
}

EFI_STATUS Mid(OperandStack& stack) {
    std::u16string text;
    UINT64 index = 0, length = 0;
    if (const EFI_STATUS status = PopOperands(stack, text, index, length); EFI_ERROR(status)) {
        return status;
    }
    return stack.Push(IFR_VALUE::String(text.substr(std::min<UINT64>(index, text.size()), length)));
}

EFI_STATUS Find(OperandStack& stack, UINT8 format) {
    std::u16string text, wanted;
    UINT64 index = 0;
    if (const EFI_STATUS status = PopOperands(stack, text, wanted, index); EFI_ERROR(status)) {
        return status;
    }
    if (format == kFindAnyCase) {
        UpcaseAscii(text);
        UpcaseAscii(wanted);
    } else if (format != kFindExactCase) {
        return EFI_UNSUPPORTED;
    }
    static_assert(std::u16string::npos == ~UINT64{0}, "all ones stands for not found");
    return stack.Push(IFR_VALUE::Unsigned(text.find(wanted, index)));
}

EFI_STATUS Token(OperandStack& stack) {
    std::u16string text, delimiter;
    UINT64 index = 0;
    if (const EFI_STATUS status = PopOperands(stack, text, delimiter, index); EFI_ERROR(status)) {
        return status;
    }
    const auto piece_length = [&](std::u16string_view rest) {
        return delimiter.empty() ? rest.size() : std::min(rest.find(delimiter), rest.size());
    };
    std::u16string_view rest = text;
    for (; index > 0 && !rest.empty(); --index) {
        rest.remove_prefix(std::min(piece_length(rest) + delimiter.size(), rest.size()));
    }
    return stack.Push(IFR_VALUE::String(std::u16string(rest.substr(0, piece_length(rest)))));
}

bool IsInRanges(CHAR16 character, std::u16string_view ranges) {
    for (size_t i = 0; i + 1 < ranges.size(); i += 2) {
        if (character >= ranges[i] && character <= ranges[i + 1]) {
            return true;
        }
    }
    return false;
}

EFI_STATUS Span(OperandStack& stack, UINT8 flags) {
    std::u16string text, ranges;
    UINT64 index = 0;
    if (const EFI_STATUS status = PopOperands(stack, text, ranges, index); EFI_ERROR(status)) {
        return status;
    }
    if (index >= text.size()) {
        return EFI_UNSUPPORTED;
    }
    const bool skip_inside = (flags & kSpanFirstOutside) != 0;
    while (index < text.size() && IsInRanges(text[index], ranges) == skip_inside) {
        ++index;
    }
    return stack.Push(IFR_VALUE::Unsigned(index));
}

EFI_STATUS Length(OperandStack& stack) {
    IFR_VALUE value;
    if (const EFI_STATUS status = stack.Pop(value); EFI_ERROR(status)) {
        return status;
    }
    return value.Text ? stack.Push(IFR_VALUE::Unsigned(value.Text->size())) : EFI_INVALID_PARAMETER;
}

EFI_STATUS Catenate(OperandStack& stack) {
    std::u16string first, second;
    const EFI_STATUS status = PopOperands(stack, first, second);
    return EFI_ERROR(status) ? status : stack.Push(IFR_VALUE::String(first + second));
}

}  // namespace

std::optional<EFI_STATUS> ApplyStringOperator(const IfrOpcode& opcode, OperandStack& stack) {
    switch (opcode.Code()) {
    case EFI_IFR_TO_LOWER_OP:
    case EFI_IFR_TO_UPPER_OP:
        return ChangeCase(stack, opcode.Code() == EFI_IFR_TO_UPPER_OP);
    case EFI_IFR_MATCH_OP:
        return Match(stack);
    case EFI_IFR_TO_UINT_OP:
        return ToUnsigned(stack);
    case EFI_IFR_TO_STRING_OP:
        return ToString(stack, opcode.Operand<UINT8>());
    case EFI_IFR_TO_BOOLEAN_OP:
        return ToBoolean(stack);
    case EFI_IFR_MID_OP:
        return Mid(stack);
    case EFI_IFR_FIND_OP:
        return Find(stack, opcode.Operand<UINT8>());
    case EFI_IFR_TOKEN_OP:
        return Token(stack);
    case EFI_IFR_SPAN_OP:
        return Span(stack, opcode.Operand<UINT8>());
    case EFI_IFR_LENGTH_OP:
        return Length(stack);
    case EFI_IFR_CATENATE_OP:
        return Catenate(stack);
    default:
        return std::nullopt;
    }
}
