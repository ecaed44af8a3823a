#include "driver/entry.h"
#include "platform/image_main.h"

EFI_STATUS ImageMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
    return SetupEngineEntry(image, system_table);
}
