#pragma once

// Other modules, the operating system, the hot keys and setup steer the power-on sequence by writing a number into
// "BootFlow". Its row in the boot-flow table says what happens before the POST wait and when nothing boots.

#include <optional>

#include "platform/uefi/hii.h"

struct BOOT_FLOW;
using BootFlowHandler = EFI_STATUS(EFIAPI*)(const BOOT_FLOW* row);

// Other modules' hot-key handlers receive a row, so its layout is fixed.
struct BOOT_FLOW {
    UINT32 Flow = 0;
    UINT16 PageClass = 0;
    UINT16 PageSubClass = 0;
    UINT16 PageFormId = 0;
    UINT16 Reserved[3] = {};
    EFI_STRING_ID MessageId = 0;
    UINT16 MessageSeconds = 0;
    bool GotoPage = false;
    bool ReturnHandlerResult = true;
    bool NoBootNotStarted = false;
    bool LaunchDefaultOnNoBoot = false;
    UINT32 SkipWait = 0;
    BootFlowHandler Handler = nullptr;
};
static_assert(offsetof(BOOT_FLOW, MessageId) == 16 && offsetof(BOOT_FLOW, Handler) == 32 && sizeof(BOOT_FLOW) == 40);

// The index of the page that setup opens first; 0 when no boot flow asked for one.
extern UINT32 gBootFlowPageIndex;

// The option of the Key#### hot key that was pressed.
extern std::optional<UINT16> gHotKeyBootOption;

// Acts on the stored boot-flow value. EFI_UNSUPPORTED asks for an endless wait, EFI_NOT_STARTED for none at all.
EFI_STATUS ProcessBootFlowEntry();
EFI_STATUS ProcessBootFlowRow(const BOOT_FLOW& row);

// Called when no option could be started. EFI_NOT_STARTED asks the caller to try again.
EFI_STATUS ProcessNoBootDeviceFlow();

// Sets the handler of the BOOT_FLOW_MODULE_HOT_KEY row.
void SetModuleHotKeyHandler(BootFlowHandler handler);
