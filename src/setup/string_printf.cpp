#include "setup/string_printf.h"

#include "engine/hii_strings.h"

EFI_STATUS SetPackageString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text) {
    constexpr size_t kLongestText = 1023;
    return SetStringInPackageLanguages(handle, id, text.substr(0, kLongestText));
}
