#include "boot/launch/shell_notify.h"

#include <array>

#include "boot/post/bgrt.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"
#include "textui/screen.h"

namespace {

constexpr EFI_GUID kShellInterfaceGuid = Guid("47C7B223-C42A-11D2-8E57-00A0C969723B");
constexpr EFI_GUID kShellProtocolGuid = Guid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E");
constexpr UINTN kShellTextMode = 3;

std::array<Event, 2> gShellNotifyEvents;

const StateReset kReset(CloseShellNotify);

void OnShellStarted() {
    InvalidateBgrt();
    ClearGraphicsScreen();
    CloseShellNotify();
    if (EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = gST->ConOut) {
        console->ClearScreen(console);
        console->EnableCursor(console, true);
        console->SetMode(console, kShellTextMode);
    }
}

}  // namespace

void RegisterShellNotify() {
    gShellNotifyEvents = {Event::OnProtocol(kShellInterfaceGuid, OnShellStarted),
                          Event::OnProtocol(kShellProtocolGuid, OnShellStarted)};
}

void CloseShellNotify() {
    gShellNotifyEvents = {};
}
