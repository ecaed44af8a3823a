#pragma once

#include "platform/uefi/types.h"

// The power-on sequence: time-out, hot keys, setup and the boot attempts. The outermost call returns only when another
// module is to do the booting; a nested call runs setup once.
EFI_STATUS RunBootFlow();
