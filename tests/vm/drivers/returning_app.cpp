// A boot option that reports what it finds and hands the machine back.

#include "platform/image_main.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/hii.h"
#include "platform/variables.h"

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    Trace("application: started as Boot%04X, form browsers: %d",
          ReadVariableAs<UINT16>({u"BootCurrent", kGlobalVariableGuid}).value_or(0xFFFF),
          LocateHandles(EFI_FORM_BROWSER2_PROTOCOL::kGuid).size());
    return EFI_SUCCESS;
}
