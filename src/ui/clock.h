#pragma once

#include "platform/uefi/types.h"

// Ticks of the time-stamp counter in a second, measured on first use.
UINT64 GetTscFrequency();

UINT64 TscToMilliseconds(UINT64 tsc);
UINT64 TscToNanoseconds(UINT64 tsc);

// The toolkit's only clock.
UINT64 NowMilliseconds();
