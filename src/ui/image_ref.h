#pragma once

#include "platform/modules/image_resources.h"

// Names an image of an image package or, with id 0, the firmware-volume file that the GUID names.
struct IMAGE_REF {
    UINT16 Id = 0;
    EFI_GUID Package = gImagePackageGuid;
};
