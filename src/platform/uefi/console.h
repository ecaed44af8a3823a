#pragma once

#include "platform/uefi/types.h"

enum : UINT16 {
    SCAN_NULL,
    SCAN_UP,
    SCAN_DOWN,
    SCAN_RIGHT,
    SCAN_LEFT,
    SCAN_HOME,
    SCAN_END,
    SCAN_INSERT,
    SCAN_DELETE,
    SCAN_PAGE_UP,
    SCAN_PAGE_DOWN,
    SCAN_F1,
    SCAN_F2,
    SCAN_F3,
    SCAN_F4,
    SCAN_F5,
    SCAN_F6,
    SCAN_F7,
    SCAN_F8,
    SCAN_F9,
    SCAN_F10,
    SCAN_F11,
    SCAN_F12,
    SCAN_ESC,
};
static_assert(SCAN_ESC == 0x17);

inline constexpr CHAR16 CHAR_NULL = 0x00;
inline constexpr CHAR16 CHAR_BACKSPACE = 0x08;
inline constexpr CHAR16 CHAR_TAB = 0x09;
inline constexpr CHAR16 CHAR_LINEFEED = 0x0A;
inline constexpr CHAR16 CHAR_CARRIAGE_RETURN = 0x0D;

inline constexpr UINT32 EFI_SHIFT_STATE_VALID = 0x80000000;
inline constexpr UINT32 EFI_RIGHT_SHIFT_PRESSED = 0x001;
inline constexpr UINT32 EFI_LEFT_SHIFT_PRESSED = 0x002;
inline constexpr UINT32 EFI_RIGHT_CONTROL_PRESSED = 0x004;
inline constexpr UINT32 EFI_LEFT_CONTROL_PRESSED = 0x008;
inline constexpr UINT32 EFI_RIGHT_ALT_PRESSED = 0x010;
inline constexpr UINT32 EFI_LEFT_ALT_PRESSED = 0x020;
inline constexpr UINT32 EFI_RIGHT_LOGO_PRESSED = 0x040;
inline constexpr UINT32 EFI_LEFT_LOGO_PRESSED = 0x080;
inline constexpr UINT32 EFI_MENU_KEY_PRESSED = 0x100;
inline constexpr UINT32 EFI_SYS_REQ_PRESSED = 0x200;

inline constexpr UINT8 EFI_TOGGLE_STATE_VALID = 0x80;
inline constexpr UINT8 EFI_KEY_STATE_EXPOSED = 0x40;
inline constexpr UINT8 EFI_SCROLL_LOCK_ACTIVE = 0x01;
inline constexpr UINT8 EFI_NUM_LOCK_ACTIVE = 0x02;
inline constexpr UINT8 EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_INPUT_KEY {
    UINT16 ScanCode;
    CHAR16 UnicodeChar;

    friend constexpr bool operator==(const EFI_INPUT_KEY&, const EFI_INPUT_KEY&) = default;
};

struct EFI_KEY_STATE {
    UINT32 KeyShiftState;
    UINT8 KeyToggleState;
};

struct EFI_KEY_DATA {
    EFI_INPUT_KEY Key;
    EFI_KEY_STATE KeyState;
};
static_assert(sizeof(EFI_KEY_DATA) == 12);

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("387477C1-69C7-11D2-8E39-00A0C969723B");
    using Self = EFI_SIMPLE_TEXT_INPUT_PROTOCOL;

    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN ExtendedVerification);
    EFI_STATUS(EFIAPI* ReadKeyStroke)(Self*, EFI_INPUT_KEY* Key);
    EFI_EVENT WaitForKey;
};

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("DD9E7534-7762-4698-8C14-F58517A625AA");
    using Self = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN ExtendedVerification);
    EFI_STATUS(EFIAPI* ReadKeyStrokeEx)(Self*, EFI_KEY_DATA* KeyData);
    EFI_EVENT WaitForKeyEx;
    EFI_STATUS(EFIAPI* SetState)(Self*, UINT8* ToggleState);
    EFI_STATUS(EFIAPI* RegisterKeyNotify)(Self*, EFI_KEY_DATA*, EFI_STATUS(EFIAPI* Notify)(EFI_KEY_DATA*),
                                          void** Handle);
    EFI_STATUS(EFIAPI* UnregisterKeyNotify)(Self*, void* Handle);
};

enum : UINT8 {
    EFI_BLACK,
    EFI_BLUE,
    EFI_GREEN,
    EFI_CYAN,
    EFI_RED,
    EFI_MAGENTA,
    EFI_BROWN,
    EFI_LIGHTGRAY,
    EFI_DARKGRAY,
    EFI_LIGHTBLUE,
    EFI_LIGHTGREEN,
    EFI_LIGHTCYAN,
    EFI_LIGHTRED,
    EFI_LIGHTMAGENTA,
    EFI_YELLOW,
    EFI_WHITE,
};

constexpr UINT8 EFI_TEXT_ATTR(UINT8 foreground, UINT8 background) {
    return static_cast<UINT8>(foreground | background << 4);
}

struct SIMPLE_TEXT_OUTPUT_MODE {
    INT32 MaxMode;
    INT32 Mode;
    INT32 Attribute;
    INT32 CursorColumn;
    INT32 CursorRow;
    BOOLEAN CursorVisible;
};

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("387477C2-69C7-11D2-8E39-00A0C969723B");
    using Self = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN ExtendedVerification);
    EFI_STATUS(EFIAPI* OutputString)(Self*, const CHAR16* String);
    EFI_STATUS(EFIAPI* TestString)(Self*, const CHAR16* String);
    EFI_STATUS(EFIAPI* QueryMode)(Self*, UINTN Mode, UINTN* Columns, UINTN* Rows);
    EFI_STATUS(EFIAPI* SetMode)(Self*, UINTN Mode);
    EFI_STATUS(EFIAPI* SetAttribute)(Self*, UINTN Attribute);
    EFI_STATUS(EFIAPI* ClearScreen)(Self*);
    EFI_STATUS(EFIAPI* SetCursorPosition)(Self*, UINTN Column, UINTN Row);
    EFI_STATUS(EFIAPI* EnableCursor)(Self*, BOOLEAN Visible);
    SIMPLE_TEXT_OUTPUT_MODE* Mode;
};

struct EFI_SIMPLE_POINTER_STATE {
    INT32 RelativeMovementX;
    INT32 RelativeMovementY;
    INT32 RelativeMovementZ;
    BOOLEAN LeftButton;
    BOOLEAN RightButton;
};

struct EFI_SIMPLE_POINTER_MODE {
    UINT64 ResolutionX;
    UINT64 ResolutionY;
    UINT64 ResolutionZ;
    BOOLEAN LeftButton;
    BOOLEAN RightButton;
};

struct EFI_SIMPLE_POINTER_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("31878C87-0B75-11D5-9A4F-0090273FC14D");
    using Self = EFI_SIMPLE_POINTER_PROTOCOL;

    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN ExtendedVerification);
    EFI_STATUS(EFIAPI* GetState)(Self*, EFI_SIMPLE_POINTER_STATE* State);
    EFI_EVENT WaitForInput;
    EFI_SIMPLE_POINTER_MODE* Mode;
};
