// What every driver with a formset needs.
#pragma once

#include <string>

#include "platform/device_path.h"
#include "platform/uefi/hii.h"

// For a driver whose storage is all NVRAM, which the browser reaches by itself.
EFI_STATUS EFIAPI ExtractNoConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const CHAR16* request,
                                  const CHAR16** progress, CHAR16** results);
EFI_STATUS EFIAPI RouteNoConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self, const CHAR16* configuration,
                                const CHAR16** progress);

// Puts `path` and `access`, which must last, on a new handle that owns the package list. Null on failure, and for a
// null list.
EFI_HII_HANDLE PublishFormSet(const UINT8* package_list, const DevicePath& path,
                              const EFI_HII_CONFIG_ACCESS_PROTOCOL& access);

// For a string that is set at run time. The other languages do not have it, and so show the English one.
void SetText(EFI_HII_HANDLE forms, EFI_STRING_ID id, const std::u16string& text);

// For a text that the package was built with, or that was set before: a read costs the string service far less than
// a write.
void SetTextUnlessHeld(EFI_HII_HANDLE forms, EFI_STRING_ID id, const std::u16string& text);
