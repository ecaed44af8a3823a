#include <span>

#include "platform/image_main.h"
#include "platform/services.h"

using Constructor = void (*)();

// From cmake/image.ld.
extern "C" const Constructor kConstructorsBegin[], kConstructorsEnd[];

extern "C" EFI_STATUS EFIAPI ImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
    InitializeServices(image, system_table);
    for (const Constructor constructor : std::span(kConstructorsBegin, kConstructorsEnd)) {
        constructor();
    }
    return ImageMain(image, system_table);
}
