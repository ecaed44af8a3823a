// Where the power-on sequence stands and what has been asked of it. Hot keys, hooks, other modules and both setup
// front ends all read and write this state.
#pragma once

#include "platform/variables.h"

// The board's main variable.
inline constexpr EFI_GUID kSetupGuid = Guid("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9");
inline constexpr VariableId kSetupVariable{u"Setup", kSetupGuid};
inline constexpr size_t kSetupVariableSize = 638;

enum POST_STATE : UINT64 {
    POST_STATE_INIT = 0,
    POST_STATE_TEXT = 1,
    POST_STATE_LOGO = 2,
    POST_STATE_BOOT_MANAGER = 3,
    POST_STATE_SETUP = 4,
    POST_STATE_GRAPHICAL_SETUP = 5,
    POST_STATE_BOOT_MENU = 6,
    POST_STATE_BOOTING = 7,
};

// Values of gBootFlow and of the "BootFlow" variable. Other modules may store any number.
enum BOOT_FLOW_VALUE : UINT32 {
    BOOT_FLOW_NORMAL = 0,
    BOOT_FLOW_PAGE_F00C = 1,
    BOOT_FLOW_PAGE_40 = 2,
    BOOT_FLOW_ENTER_SETUP = 4,
    BOOT_FLOW_NO_WAIT = 5,
    BOOT_FLOW_BOOT_MENU = 6,
    BOOT_FLOW_EXTERNAL_BOOT = 7,
    BOOT_FLOW_PAGE_79 = 9,
    BOOT_FLOW_HOT_KEY = 0xA,
    BOOT_FLOW_OEM_IMAGE = 0xB,
    BOOT_FLOW_MODULE_HOT_KEY = 0x1005,
    BOOT_FLOW_START_PAGE = 0xA001,
    BOOT_FLOW_START_PAGE_2 = 0xA002,
};

// The POST-manager override is given its address.
struct BOOT_FLOW_FLAGS {
    UINT8 Reserved[2];
    bool SetupOnly;  // The boot flow allows no boot: setup opens again each time it ends.
    bool OverrideOwnsPostState;
};
static_assert(sizeof(BOOT_FLOW_FLAGS) == 4);

extern POST_STATE gPostState;
extern bool gEnterSetup;  // Setup or the boot menu has been requested.
extern UINT32 gBootFlow;  // A BOOT_FLOW_VALUE.
extern BOOT_FLOW_FLAGS gBootFlowFlags;
extern UINT64 gBootFlowDepth;     // Calls of RunBootFlow in progress.
extern bool gPostOutputEnabled;   // POST messages are refused while setup runs.
extern bool gSetupRunning;        // The graphical setup runs.
extern UINT8 gQuietBoot;          // Non-zero while the logo is the POST screen; 2 scales it.
extern UINT32 gCurrentPageIndex;  // The engine page that setup shows.

// A driver may call BrowserCallback only while one of these is set.
extern bool gInDriverCallback;
extern bool gInFormBroadcast;
// The browser action of the driver callback that runs, 0 between callbacks.
extern UINTN gBrowserAction;

// The "BootFlow" variable, BOOT_FLOW_NORMAL when it is absent.
UINT32 ReadStoredBootFlow();
EFI_STATUS WriteStoredBootFlow(UINT32 flow);

// Polls the POST hot keys twice a second until the power-on flow takes over. Both may be called repeatedly.
void StartPostKeyTimer();
void ClosePostKeyTimer();
