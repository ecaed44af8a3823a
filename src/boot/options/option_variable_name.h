#pragma once

#include <optional>
#include <string_view>

#include "platform/uefi/unicode_collation.h"
#include "platform/variables.h"

// The number of a variable that is named `prefix` and four hexadecimal digits, in either case. Whatever vendor
// enumerated the name, the option is read as the global variable of that name.
std::optional<UINT16> MatchOptionVariable(EFI_UNICODE_COLLATION_PROTOCOL& collation, const VariableName& variable,
                                          std::u16string_view prefix);
