// The POST manager: the interface through which the platform's boot manager runs the power-on sequence and other
// firmware modules show messages and popups. Every layout here is seen by those modules.
#pragma once

#include <cstddef>

#include "platform/uefi/hii.h"

// The low nibble of a message box's type; the high nibble aligns the text (0 centre, 1 left, 2 right).
enum MSGBOX_TYPE : UINT8 {
    MSGBOX_TYPE_NONE = 0,
    MSGBOX_TYPE_OK = 1,
    MSGBOX_TYPE_OK_CANCEL = 2,
    MSGBOX_TYPE_YES_NO = 3,
    MSGBOX_TYPE_CUSTOM = 4,
    MSGBOX_TYPE_PROGRESS = 5,
};

// Buttons count from 0, so Ok and Yes are the first and Cancel and No the second.
inline constexpr UINT8 kFirstButton = 0;
inline constexpr UINT8 kSecondButton = 1;
inline constexpr UINT8 kNoButton = 0xFF;

enum PROGRESS_BOX_ACTION : UINT8 {
    PROGRESS_BOX_OPEN = 1,
    PROGRESS_BOX_UPDATE = 2,
    PROGRESS_BOX_CLOSE = 3,
};

enum MENU_ITEM_KIND : UINT8 {
    MENU_ITEM_NORMAL = 0,
    MENU_ITEM_DISABLED = 1,
    MENU_ITEM_HIDDEN_HOT_KEY = 2,
    MENU_ITEM_HIDDEN_CLOSE_KEY = 3,
};

// MENU_ITEM::StringId values that are not texts.
inline constexpr UINT16 kMenuSeparatorId = 0;
inline constexpr UINT16 kMenuHideableEntryId = 1;

using MENU_ITEM_CALLBACK = void(EFIAPI*)(void* Context, void* Popup, UINT16* Index);

struct MENU_ITEM {
    UINT16 StringId;
    UINT16 Reserved0;
    UINT16 ScanCode;
    UINT16 UnicodeChar;
    UINT32 ShiftState;
    UINT32 Reserved1;
    MENU_ITEM_CALLBACK Callback;  // Null: choosing the entry closes the menu.
    void* Context;
    MENU_ITEM_KIND Kind;
    UINT8 Reserved2[7];
};
static_assert(sizeof(MENU_ITEM) == 40 && offsetof(MENU_ITEM, Callback) == 16 && offsetof(MENU_ITEM, Kind) == 32);

// Any other value accepts every character.
enum TEXT_BOX_FILTER : UINT8 {
    TEXT_BOX_FILTER_NONE = 0,
    TEXT_BOX_FILTER_DIGITS = 1,
    TEXT_BOX_FILTER_LETTERS = 2,
    TEXT_BOX_FILTER_LETTERS_AND_DIGITS = 3,
    TEXT_BOX_FILTER_CALLER = 4,
};

struct TEXT_BOX_FIELD {
    UINT16 LabelId;
    UINT8 MaxLength;
    TEXT_BOX_FILTER Filter;
    UINT8 Masked;
    UINT8 Reserved[3];
    CHAR16* Text;  // In and out; holds MaxLength + 1 characters.
};
static_assert(sizeof(TEXT_BOX_FIELD) == 16 && offsetof(TEXT_BOX_FIELD, Text) == 8);

using TEXT_BOX_VALIDATE = BOOLEAN(EFIAPI*)(UINT16 FieldIndex, CHAR16 Character, CHAR16* Text);

struct POPUP_HOT_KEY {
    UINT16 ScanCode;
    UINT16 UnicodeChar;
    UINT32 ShiftState;
};
static_assert(sizeof(POPUP_HOT_KEY) == 8);

// The only mode of DisplayPostMessageEx: write at the cursor, over the full width of the screen.
inline constexpr UINTN kPostMessageAtCursor = 1;

// The operations that the POST manager and its override have in common.
using POST_DISPLAY_MSG_BOX = EFI_STATUS(EFIAPI*)(const CHAR16* Title, const CHAR16* Message, UINT8 Type,
                                                 UINT8* Selection);
using POST_INIT_PROGRESS_BAR = EFI_STATUS(EFIAPI*)(UINTN X, UINTN Y, UINTN Width, UINTN Height, UINTN Steps);
using POST_SET_PROGRESS_BAR_POSITION = EFI_STATUS(EFIAPI*)();
using POST_GET_POST_STATUS = UINTN(EFIAPI*)(UINTN, UINTN, UINTN, UINTN);
using POST_DISPLAY_INFO_BOX = EFI_STATUS(EFIAPI*)(const CHAR16* Title, const CHAR16* Message, UINTN Seconds,
                                                  EFI_EVENT* Event);
using POST_DISPLAY_POPUP_MENU = EFI_STATUS(EFIAPI*)(EFI_HII_HANDLE Handle, UINT16 TitleId, UINT16 HelpId,
                                                    MENU_ITEM* Items, UINT16 Count, UINT16* Selection);
using POST_DISPLAY_MSG_BOX_EX = EFI_STATUS(EFIAPI*)(const CHAR16* Title, const CHAR16* Message, const CHAR16* Legend,
                                                    UINT32 Category, UINT8 Type, const UINT16* ButtonIds,
                                                    UINT16 ButtonCount, const POPUP_HOT_KEY* HotKeys,
                                                    UINT16 HotKeyCount, UINT8* Selection, POPUP_HOT_KEY* Key);
using POST_DISPLAY_PROGRESS = EFI_STATUS(EFIAPI*)(UINT8 Action, const CHAR16* Title, const CHAR16* Message,
                                                  const CHAR16* Legend, UINTN Percent, void** Box, POPUP_HOT_KEY* Key);
using POST_DISPLAY_TEXT_BOX = EFI_STATUS(EFIAPI*)(EFI_HII_HANDLE Handle, UINT16 TitleId, TEXT_BOX_FIELD* Fields,
                                                  UINT16 Count, TEXT_BOX_VALIDATE Validate);

struct POST_MANAGER_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF");

    EFI_STATUS(EFIAPI* RunBootFlow)();
    EFI_STATUS(EFIAPI* DisplayPostMessage)(const CHAR16* Message);
    EFI_STATUS(EFIAPI* DisplayPostMessageEx)(const CHAR16* Message, UINTN Mode);
    EFI_STATUS(EFIAPI* DisplayGraphicText)(const CHAR16* String, UINTN X, UINTN Y, UINT32 Placement, UINT32 Foreground,
                                           UINT32 Background);
    POST_DISPLAY_MSG_BOX DisplayMsgBox;
    EFI_STATUS(EFIAPI* SwitchToPostScreen)();
    EFI_STATUS(EFIAPI* SetCursorPosition)(UINTN Column, UINTN Row);
    EFI_STATUS(EFIAPI* GetCursorPosition)(UINTN* Column, UINTN* Row);
    POST_INIT_PROGRESS_BAR InitProgressBar;
    POST_SET_PROGRESS_BAR_POSITION SetProgressBarPosition;
    POST_GET_POST_STATUS GetPostStatus;
    POST_DISPLAY_INFO_BOX DisplayInfoBox;
    EFI_STATUS(EFIAPI* SetPostTextAttribute)(UINT8 Attribute);
    POST_DISPLAY_POPUP_MENU DisplayPopupMenu;
    POST_DISPLAY_MSG_BOX_EX DisplayMsgBoxEx;
    POST_DISPLAY_PROGRESS DisplayProgress;
    EFI_STATUS(EFIAPI* GetPostTextAttribute)(UINT8* Attribute);
    POST_DISPLAY_TEXT_BOX DisplayTextBox;
};
static_assert(sizeof(POST_MANAGER_PROTOCOL) == 18 * sizeof(void*));
