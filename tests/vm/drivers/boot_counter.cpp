// Counts its starts in a variable, and stores the count as the boot time-out too.

#include "platform/hardware.h"
#include "platform/image_main.h"
#include "platform/status_code.h"
#include "platform/variables.h"

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    constexpr VariableId kCount{u"BootCount", Guid("0D0E0A01-0000-4000-8000-000000000003")};
    constexpr VariableId kTimeout{u"Timeout", kGlobalVariableGuid};
    const UINT16 timeout = ReadVariableAs<UINT16>(kTimeout).value_or(0);
    const UINT16 count = ReadVariableAs<UINT16>(kCount).value_or(0) + 1;
    WriteVariableAs(kCount, kPersistentBootOnly, count);
    WriteVariableAs(kTimeout, kPersistentRuntime, count);
    Trace("start %d, time-out was %d.", count, timeout);
    Halt();
}
