// Stands in for an operating system's loader: says from where it was started, and keeps the machine.

#include "platform/hardware.h"
#include "platform/image_main.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"
#include "platform/variables.h"

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    const UINT16 option = ReadVariableAs<UINT16>({u"BootCurrent", kGlobalVariableGuid}).value_or(0xFFFF);
    gST->ConOut->OutputString(gST->ConOut, u"The test loader is running.\r\n");
    Trace("loader: started as Boot%04X", option);
    Halt();
}
