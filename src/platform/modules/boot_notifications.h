#pragma once

// How other modules follow and steer the boot manager.

#include "platform/uefi/types.h"

// Signalled around a started image; the second also after a legacy or an external boot.
inline constexpr EFI_GUID kBeforeImageStartGuid = Guid("3677770F-EFB2-43B2-B8AE-B302E9604882");
inline constexpr EFI_GUID kAfterBootReturnedGuid = Guid("8C12A959-70BC-4362-B437-B80514A1916E");
// Signalled when nothing booted, between the removable-media file and the shell.
inline constexpr EFI_GUID kBeforeFallbackShellGuid = Guid("06449BC5-4494-4F8C-8773-1D2464C0E7EC");
inline constexpr EFI_GUID kBootOrderChangedGuid = Guid("1B6BC809-C986-4937-934F-1EA58622FE50");
inline constexpr EFI_GUID kConInReadyEventGroupGuid = Guid("1BB13967-8B24-411B-9828-18D285A9CC4D");

inline constexpr EFI_GUID kPasswordPromptStartGuid = Guid("073E7E01-2611-4E85-B896-A3B6767CBA00");
inline constexpr EFI_GUID kUserPasswordAcceptedGuid = Guid("AB1404CA-4801-4208-98BF-30D521DAD4D3");
inline constexpr EFI_GUID kAdminPasswordAcceptedGuid = Guid("541D5A75-95EE-43C7-9E5D-2394DC486249");
inline constexpr EFI_GUID kPasswordPromptFailedGuid = Guid("D69240C0-DD40-4F2D-9863-4848DA6E615F");
inline constexpr EFI_GUID kPasswordPromptEndGuid = Guid("B9B038B0-E2B6-4AAB-9435-4165ECFED032");

// The firmware-volume file of the shell.
inline constexpr EFI_GUID kFirmwareShellFileGuid = Guid("C57AD6B7-0515-40A8-9D21-551652854E37");

// A HOB whose first data byte, when set, asks for setup.
inline constexpr EFI_GUID kSetupRequestHobGuid = Guid("A18C3C9D-2818-463F-9D76-A9A4B67C7984");

struct BOOT_NOTIFICATION_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("A33319B5-8EE1-45E0-8C9F-809F5B0902CC");

    void(EFIAPI* BeforeUefiBoot)();
    void(EFIAPI* AfterUefiBoot)();
};

// Boots in the boot manager's place under BOOT_FLOW_EXTERNAL_BOOT.
struct EXTERNAL_BOOT_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("30CB7768-ECDE-445A-BAAC-665445095522");

    EFI_STATUS(EFIAPI* Boot)();
};

// A reset that its owner wants carried out once the logo is on the screen.
struct PENDING_RESET_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("6CECD5BB-28B5-479A-9532-699B9A0912DE");

    UINT8 Pending;
    UINT8 ResetType;
};

// Called with each poll of the POST hot keys.
struct PLATFORM_KEY_HOOK_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("C7D5F90C-142D-4378-9CEA-50999C883913");

    EFI_STATUS(EFIAPI* Poll)(PLATFORM_KEY_HOOK_PROTOCOL* self, UINTN reserved);
};

// The BMP file that BOOT_FLOW_OEM_IMAGE shows.
struct OEM_BOOT_FLOW_IMAGE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("8FE545E5-DCA9-4D52-BFCD-8F13E717015F");

    EFI_STATUS(EFIAPI* GetImage)(OEM_BOOT_FLOW_IMAGE_PROTOCOL* self, INTN* x, INTN* y, const UINT8** image);
    EFI_STATUS(EFIAPI* Release)(OEM_BOOT_FLOW_IMAGE_PROTOCOL* self);
};
