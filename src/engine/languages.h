// The languages that the platform offers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/hii.h"
#include "platform/variables.h"

struct LANGUAGE_RECORD {
    std::string AsciiCode;  // "en-US"
    std::u16string Code;
    // Filled by NameLanguages when first read.
    std::u16string Name;       // In the language itself.
    EFI_STRING_ID NameId = 0;  // Of that name, among the driver's own strings.
    bool Named = false;
};

inline constexpr VariableId kPlatformLang{u"PlatformLang", kGlobalVariableGuid};
inline constexpr std::string_view kEnglish = "en-US";

// Filled by the boot manager when the POST screen starts. The language question's value is an index into it.
extern std::vector<LANGUAGE_RECORD> gLanguages;

std::optional<UINT16> FindLanguage(std::string_view ascii_code);

// The entry of the ";"-separated list `supported` that fits `wanted` best, dropping subtags from its end as RFC 4646
// lookup does. Empty when none fits.
std::string_view MatchLanguage(std::string_view supported, std::string_view wanted);
