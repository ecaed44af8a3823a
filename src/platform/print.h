#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/uefi/types.h"

// One argument of Format. It keeps its own type, so a format that does not match (one from a translation or another
// driver) prints something wrong but can never read anything wrong.
class FormatArgument {
public:
    struct Integer {
        UINT64 bits;
        UINT8 size;
        bool is_signed;
    };
    using Value = std::variant<Integer, std::u16string_view, std::string_view, EFI_GUID>;

    template <typename T>
        requires std::is_integral_v<T>
    FormatArgument(T value) : value_(Integer{static_cast<UINT64>(value), sizeof(T), std::is_signed_v<T>}) {}
    template <typename T>
        requires std::is_enum_v<T>
    FormatArgument(T value) : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}
    FormatArgument(const CHAR16* text) : value_(std::u16string_view(text ? text : u"")) {}
    FormatArgument(const CHAR8* text) : value_(std::string_view(text ? text : "")) {}
    FormatArgument(std::u16string_view text) : value_(text) {}
    FormatArgument(std::string_view text) : value_(text) {}
    FormatArgument(const std::u16string& text) : value_(std::u16string_view(text)) {}
    FormatArgument(const std::string& text) : value_(std::string_view(text)) {}
    FormatArgument(const EFI_GUID& guid) : value_(guid) {}

    const Value& value() const { return value_; }

private:
    Value value_;
};

std::u16string FormatList(std::u16string_view format, std::initializer_list<FormatArgument> arguments);
std::string FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments);

// The firmware print service: %[-+ 0][width][.precision][l]conversion with
//   d, i  decimal, signed when the argument's type is      u     unsigned decimal
//   x, X  upper-case hexadecimal; X pads with zeroes       c     character
//   s, S, a  text (either width)     g  GUID               r     status name
// Width and precision may be '*'. A conversion without an argument prints nothing.
template <typename... Arguments>
std::u16string Format(std::u16string_view format, const Arguments&... arguments) {
    return FormatList(format, {FormatArgument(arguments)...});
}

template <typename... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
    return FormatList(format, {FormatArgument(arguments)...});
}
