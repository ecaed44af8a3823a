// The engine as the platform's form browser.
#pragma once

#include "platform/uefi/hii.h"

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2;

// Puts gFormBrowser2 on `handle` in place of the browser that another driver installed.
EFI_STATUS InstallFormBrowser(EFI_HANDLE handle);

// Undoes that, and gives the other driver its place back.
void UninstallFormBrowser(EFI_HANDLE handle);
