#pragma once

#include "platform/variables.h"

// The active PCR banks, one bit each in the first byte.
inline constexpr VariableId kPcrBitmapVariable{u"PCRBitmap", Guid("70FFF0FF-A543-45B9-8BE3-1BDB90412080")};

// The TPM module's record of the device's state, from which the TPM page is filled.
struct TPM_INFO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7");

    UINT8 Reserved0[3];
    UINT8 Support;
    UINT8 Enable;
    UINT8 Reserved5[3];
    UINT8 PendingOperation;
    UINT8 Present;
    UINT8 Enabled;
    UINT8 Active;
    UINT8 Owned;
    UINT8 PlatformHierarchy;
    UINT8 StorageHierarchy;
    UINT8 Reserved15[4];
    UINT8 DeviceVersion;
    UINT8 Reserved20[3];
    UINT8 InterfaceType;
    UINT32 SupportedPcrBanks;
};
static_assert(offsetof(TPM_INFO_PROTOCOL, PendingOperation) == 8 && offsetof(TPM_INFO_PROTOCOL, DeviceVersion) == 19);
static_assert(offsetof(TPM_INFO_PROTOCOL, InterfaceType) == 23 && offsetof(TPM_INFO_PROTOCOL, SupportedPcrBanks) == 24);
