#include "boot/options/option_variable_name.h"

#include "platform/text.h"

std::optional<UINT16> MatchOptionVariable(EFI_UNICODE_COLLATION_PROTOCOL& collation, const VariableName& variable,
                                          std::u16string_view prefix) {
    constexpr size_t kDigits = 4;
    if (variable.Name.size() != prefix.size() + kDigits) {
        return std::nullopt;
    }
    const std::u16string pattern = std::u16string(prefix) + u"[0-9a-f][0-9a-f][0-9a-f][0-9a-f]";
    if (!collation.MetaiMatch(&collation, variable.Name.c_str(), pattern.c_str())) {
        return std::nullopt;
    }
    return ParseUnsigned(std::u16string_view(variable.Name).substr(prefix.size()), 16);
}
