#pragma once

#include "platform/modules/setup_services.h"

// What a USER_PROFILE_SERIALIZER says of a profile that it was asked to apply.
enum USER_PROFILE_RESULT : INTN {
    USER_PROFILE_APPLIED = 0,
    USER_PROFILE_DAMAGED = -1,
    USER_PROFILE_OTHER_PLATFORM = -2,
    USER_PROFILE_OTHER_CPU_FAMILY = -3,
    USER_PROFILE_OTHER_VERSION = -4,
};
