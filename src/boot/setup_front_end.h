#pragma once

#include "platform/modules/setup_services.h"

// What the boot manager needs of the graphical setup and the board tools, which are built on top of it.
class SetupFrontEnd {
public:
    virtual ~SetupFrontEnd() = default;

    // Once per boot: the password check before setup or the boot menu, and the switch to setup's video mode.
    virtual void SetSetupVideoMode() = 0;
    // Calls the handler of that row of the exit-action table, if there is one.
    virtual void RunExitAction(UINT8 id) = 0;

    virtual UINT64 GetUiBusyFlags() = 0;
    virtual void EditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID message, CHAR16* buffer,
                         UINTN max_length) = 0;
    virtual EFI_STATUS RunUserProfile(USER_PROFILE_SERIALIZER serializer) = 0;
};

// Null while no front end is plugged in.
extern SetupFrontEnd* gSetupFrontEnd;
