#pragma once

#include "platform/uefi/tables.h"

// Each firmware image defines this. It runs with the service tables set and the static constructors done.
EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
