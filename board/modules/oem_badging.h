#pragma once

#include "platform/variables.h"

// A picture for the logo screen: the raw section of a firmware file, and where it goes.
struct OEM_BADGE {
    EFI_GUID File;
    UINT32 Placement;
    INT32 X;
    INT32 Y;
};

// A system builder's badges, as an array of OEM_BADGE. The board comes without any.
inline constexpr VariableId kOemBadgesVariable{u"OemBadges", Guid("5E0C1D57-93B4-4F0A-8C62-7A41B0D6E219")};

void InstallOemBadging();
