#include "platform/print.h"

#include <algorithm>
#include <optional>

#include "platform/text.h"

namespace {

using Integer = FormatArgument::Integer;

// Formats can come from other drivers; this keeps "%999999999d" from exhausting the pool.
constexpr size_t kMaxFieldWidth = 1024;

constexpr const char* kErrorNames[] = {
    nullptr,
    "Load Error",
    "Invalid Parameter",
    "Unsupported",
    "Bad Buffer Size",
    "Buffer Too Small",
    "Not Ready",
    "Device Error",
    "Write Protected",
    "Out of Resources",
    "Volume Corrupt",
    "Volume Full",
    "No Media",
    "Media changed",
    "Not Found",
    "Access Denied",
    "No Response",
    "No mapping",
    "Time out",
    "Not started",
    "Already started",
    "Aborted",
    "ICMP Error",
    "TFTP Error",
    "Protocol Error",
    "Incompatible Version",
    "Security Violation",
    "CRC Error",
    "End of Media",
    nullptr,
    nullptr,
    "End of File",
    "Invalid Language",
    "Compromised Data",
};

struct Conversion {
    bool left_aligned = false;
    bool zero_padded = false;
    CHAR16 positive_sign = 0;
    size_t width = 0;
    std::optional<size_t> precision;
    CHAR16 type = 0;
};

UINT64 UnsignedValue(Integer value) {
    return value.size < sizeof(UINT64) ? value.bits & ((UINT64{1} << 8 * value.size) - 1) : value.bits;
}

std::u16string Digits(UINT64 value, unsigned base, size_t minimum) {
    std::u16string digits;
    do {
        digits += u"0123456789ABCDEF"[value % base];
        value /= base;
    } while (value != 0 || digits.size() < minimum);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::u16string StatusText(EFI_STATUS status) {
    const UINTN code = status & ~kErrorBit;
    if (status == EFI_SUCCESS) {
        return u"Success";
    }
    const bool named = EFI_ERROR(status) && code < std::size(kErrorNames) && kErrorNames[code];
    return named ? Widen(kErrorNames[code]) : Digits(status, 16, 8);
}

std::u16string ToText(Integer value, const Conversion& conversion) {
    if (conversion.type == u'c') {
        return {static_cast<CHAR16>(UnsignedValue(value))};
    }
    if (conversion.type == u'r') {
        return StatusText(value.bits);
    }
    const bool hexadecimal = conversion.type == u'x' || conversion.type == u'X';
    const bool has_sign = !hexadecimal && conversion.type != u'u';
    const bool negative = has_sign && value.is_signed && static_cast<INT64>(value.bits) < 0;
    std::u16string sign;
    if (negative || (has_sign && conversion.positive_sign)) {
        sign += negative ? u'-' : conversion.positive_sign;
    }
    size_t minimum = conversion.precision.value_or(0);
    if ((conversion.zero_padded || conversion.type == u'X') && !conversion.left_aligned && conversion.width > 0) {
        minimum = std::max(minimum, conversion.width - sign.size());
    }
    return sign + Digits(negative ? 0 - value.bits : UnsignedValue(value), hexadecimal ? 16 : 10, minimum);
}

std::u16string ToText(std::u16string_view text, const Conversion& conversion) {
    return std::u16string(text.substr(0, conversion.precision.value_or(text.size())));
}

std::u16string ToText(std::string_view text, const Conversion& conversion) {
    return ToText(std::u16string_view(Widen(text)), conversion);
}

std::u16string ToText(EFI_GUID guid, const Conversion&) {
    std::u16string text =
        Digits(guid.Data1, 16, 8) + u'-' + Digits(guid.Data2, 16, 4) + u'-' + Digits(guid.Data3, 16, 4);
    for (size_t i = 0; i < sizeof(guid.Data4); ++i) {
        text += (i == 0 || i == 2 ? u"-" : u"") + Digits(guid.Data4[i], 16, 2);
    }
    return text;
}

class Formatter {
public:
    Formatter(std::u16string_view format, std::span<const FormatArgument> arguments)
        : format_(format), arguments_(arguments) {}

    std::u16string Run() {
        std::u16string output;
        while (!format_.empty()) {
            const CHAR16 c = Next();
            if (c == u'%') {
                output += Convert(ParseConversion());
            } else {
                output += c;
            }
        }
        return output;
    }

private:
    CHAR16 Peek() const { return format_.empty() ? 0 : format_.front(); }

    CHAR16 Next() {
        const CHAR16 c = Peek();
        format_.remove_prefix(format_.empty() ? 0 : 1);
        return c;
    }

    bool Accept(CHAR16 c) { return Peek() == c && Next(); }

    const FormatArgument::Value* NextArgument() {
        return next_argument_ < arguments_.size() ? &arguments_[next_argument_++].value() : nullptr;
    }

    size_t ParseCount() {
        if (Accept(u'*')) {
            const Integer* count = std::get_if<Integer>(NextArgument());
            return count ? std::min<size_t>(count->bits, kMaxFieldWidth) : 0;
        }
        size_t count = 0;
        while (IsDigit(Peek())) {
            count = std::min(count * 10 + (Next() - u'0'), kMaxFieldWidth);
        }
        return count;
    }

    Conversion ParseConversion() {
        Conversion conversion;
        while (true) {
            if (Accept(u'-')) {
                conversion.left_aligned = true;
            } else if (Accept(u'0')) {
                conversion.zero_padded = true;
            } else if (Peek() == u'+' || Peek() == u' ') {
                conversion.positive_sign = Next();
            } else {
                break;
            }
        }
        conversion.width = ParseCount();
        if (Accept(u'.')) {
            conversion.precision = ParseCount();
        }
        while (Accept(u'l') || Accept(u'L')) {
        }
        conversion.type = Next();
        return conversion;
    }

    std::u16string Convert(const Conversion& conversion) {
        if (conversion.type == 0) {
            return {};
        }
        if (std::u16string_view(u"diuxXcsSagr").find(conversion.type) == std::u16string_view::npos) {
            return {conversion.type};
        }
        const FormatArgument::Value* argument = NextArgument();
        if (!argument) {
            return {};
        }
        std::u16string text = std::visit([&](auto value) { return ToText(value, conversion); }, *argument);
        if (text.size() < conversion.width) {
            text.insert(conversion.left_aligned ? text.size() : 0, conversion.width - text.size(), u' ');
        }
        return text;
    }

    std::u16string_view format_;
    std::span<const FormatArgument> arguments_;
    size_t next_argument_ = 0;
};

}  // namespace

std::u16string FormatList(std::u16string_view format, std::initializer_list<FormatArgument> arguments) {
    return Formatter(format, {arguments.begin(), arguments.size()}).Run();
}

std::string FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    return Narrow(FormatList(Widen(format), arguments));
}
