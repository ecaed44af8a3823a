// A module that installs this takes over the POST manager's popups, progress bar and password prompts.
#pragma once

#include "platform/modules/post_manager.h"
#include "platform/uefi/tables.h"

// The engine's data that the override is told the addresses of.
enum OVERRIDE_DATA_ID : UINT32 {
    OVERRIDE_DATA_HII_HANDLE = 0,
    OVERRIDE_DATA_LANGUAGES = 3,
    OVERRIDE_DATA_GRAPHICS_OUTPUT = 4,
    OVERRIDE_DATA_POST_STATE = 5,
    OVERRIDE_DATA_QUIET_BOOT = 6,
    OVERRIDE_DATA_BOOT_FLOW_FLAGS = 7,
    OVERRIDE_DATA_BOOT_DISABLED_NUMBER = 8,
    OVERRIDE_DATA_DRIVER_DISABLED_NUMBER = 9,
    OVERRIDE_DATA_BGRT_TABLE = 12,
    OVERRIDE_DATA_BGRT_TABLE_KEY = 13,
};

// A row of the table behind OVERRIDE_DATA_LANGUAGES.
struct OVERRIDE_LANGUAGE {
    const char* AsciiCode;
    const CHAR16* Code;
    const CHAR16* Name;
    UINT16 NameId;
};

enum PASSWORD_PROMPT_KIND : UINT32 {
    PASSWORD_PROMPT_POWER_ON = 0,
    PASSWORD_PROMPT_SETUP = 1,
};

struct POST_MANAGER_OVERRIDE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("113FD31A-BE8B-418B-B034-7EAFE5C60C99");

    POST_DISPLAY_MSG_BOX DisplayMsgBox;
    POST_INIT_PROGRESS_BAR InitProgressBar;
    POST_SET_PROGRESS_BAR_POSITION SetProgressBarPosition;
    POST_GET_POST_STATUS GetPostStatus;
    POST_DISPLAY_INFO_BOX DisplayInfoBox;
    POST_DISPLAY_POPUP_MENU DisplayPopupMenu;
    POST_DISPLAY_MSG_BOX_EX DisplayMsgBoxEx;
    POST_DISPLAY_PROGRESS DisplayProgress;
    POST_DISPLAY_TEXT_BOX DisplayTextBox;
    EFI_STATUS(EFIAPI* ReadPasswordText)(CHAR16* Buffer, UINTN MaxLength, UINTN Column, UINTN Row);
    EFI_STATUS(EFIAPI* DrawPasswordBox)(UINT16 TitleId, UINTN Width, UINTN* Column, UINTN* Row);
    void(EFIAPI* ShowInvalidPassword)(UINTN Width, UINTN Height, UINTN Column, UINTN Row, BOOLEAN WaitForEnter);
    EFI_STATUS(EFIAPI* Init)(EFI_HANDLE ImageHandle, EFI_SYSTEM_TABLE* SystemTable);
    void* Reserved;
    EFI_STATUS(EFIAPI* SetData)(OVERRIDE_DATA_ID Id, BOOLEAN Set, void* Pointer, void* Value);
    UINT32(EFIAPI* PromptPassword)(PASSWORD_PROMPT_KIND Kind, UINTN* Tries, UINTN Reserved);
};
static_assert(sizeof(POST_MANAGER_OVERRIDE_PROTOCOL) == 16 * sizeof(void*));
