#pragma once

// Names of entries of the system table's configuration table.

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kAcpi1TableGuid = Guid("EB9D2D30-2D88-11D3-9A16-0090273FC14D");
inline constexpr EFI_GUID kAcpi2TableGuid = Guid("8868E871-E4F1-11D3-BC22-0080C73C8881");
inline constexpr EFI_GUID kSmbiosTableGuid = Guid("EB9D2D31-2D88-11D3-9A16-0090273FC14D");
