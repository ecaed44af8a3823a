#pragma once

#include "platform/print.h"
#include "platform/uefi/hii.h"

// Stores the text, cut to 1023 characters, under `id` in every language of the package.
EFI_STATUS SetPackageString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view text);

// For texts that others read by id. A label needs no string: its TextSource can be a function.
template <typename... Arguments>
EFI_STATUS SetStringPrintf(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string_view format,
                           const Arguments&... arguments) {
    return SetPackageString(handle, id, Format(format, arguments...));
}
