#include "engine/consoles.h"

#include <algorithm>

#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/device_path.h"

EFI_GRAPHICS_OUTPUT_PROTOCOL* gGop = nullptr;
EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl = nullptr;

namespace {

const StateReset kReset([] {
    gGop = nullptr;
    gConsoleControl = nullptr;
});

}  // namespace

void FindGraphicsOutput() {
    const bool has_device =
        std::ranges::any_of(LocateHandles(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid),
                            [](EFI_HANDLE handle) { return HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid); });
    gGop = has_device ? LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr;
}

void SetConsoleMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
    if (gConsoleControl) {
        gConsoleControl->SetMode(gConsoleControl, mode);
    }
}
