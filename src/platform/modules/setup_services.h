#pragma once

#include "platform/uefi/hii.h"

// The setup variables as other modules see them: one entry for each variable of the setup database.
struct VARIABLE_CACHE_ENTRY {
    UINT8* Data;
    UINT64 Size;
};

// Both hold until the number of variables changes or setup ends.
struct SETUP_VARIABLE_TABLES {
    VARIABLE_CACHE_ENTRY* Values;
    void* VariableList;  // A count, that many offsets from the list's start, then the VARIABLE_INFO records.
};

struct MSGBOX_REQUEST {
    UINT16 Reserved;
    EFI_STRING_ID TitleId;
    EFI_HII_HANDLE HiiHandle;
    EFI_STRING_ID MessageId;
};
static_assert(offsetof(MSGBOX_REQUEST, HiiHandle) == 8 && offsetof(MSGBOX_REQUEST, MessageId) == 16);

inline constexpr UINT8 kMessageBoxFailed = 255;

// Applies a loaded profile, or hands out the bytes of the profile to save.
inline constexpr UINTN kUserProfileApply = 0;
inline constexpr UINTN kUserProfileExport = 1;
using USER_PROFILE_SERIALIZER = INTN(EFIAPI*)(UINTN operation, UINTN* size, void** buffer);

// The setup engine's variables and dialogs for board and platform code.
struct SETUP_SERVICES_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("451175CF-377B-4BBC-B0C3-F592C4920871");

    EFI_STATUS(EFIAPI* GetVariableTables)(SETUP_VARIABLE_TABLES* tables);
    EFI_STATUS(EFIAPI* WriteVariableByIndex)(UINT32 index, const void* data, UINTN size);
    // A pool copy that the caller frees, or null.
    void*(EFIAPI* ReadVariableByIndex)(UINT32 index, UINTN* size);
    UINT8(EFIAPI* MessageBox)(const MSGBOX_REQUEST* request, UINT8 type);
    // Lends the cached value: what the caller changes in it is stored at the next save.
    EFI_STATUS(EFIAPI* FindCachedVariable)(const CHAR16* name, const EFI_GUID* guid, void** data, UINTN* size);
    UINT64(EFIAPI* GetUiBusyFlags)();
    UINT64(EFIAPI* Reserved)();
    EFI_STATUS(EFIAPI* EditBox)(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID message, CHAR16* buffer,
                                UINTN max_length);
    EFI_STATUS(EFIAPI* RunUserProfile)(USER_PROFILE_SERIALIZER serializer);
    EFI_STATUS(EFIAPI* LoadStandardDefaults)();
};

// Signalled each time setup has offered the protocol.
inline constexpr EFI_GUID kSetupServicesReadyGuid = Guid("56A12F31-1AE8-47E8-AB28-4AAF6BDAA834");
