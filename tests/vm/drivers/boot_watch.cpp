// Logs the boot manager's signals, each with the variables that a module would look at then.

#include "platform/image_main.h"
#include "platform/modules/boot_notifications.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/variables.h"

namespace {

std::vector<Event> gWatches;

void Log(const char* signal) {
    const auto current = ReadVariableAs<UINT16>({u"BootCurrent", kGlobalVariableGuid});
    const auto access = ReadVariableAs<UINT8>({u"SystemAccess", Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC")});
    Trace("watch: %a current=%d access=%d", signal, current ? *current : -1, access ? *access : -1);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    gWatches.push_back(Event::InGroup(kReadyToBootEventGroup, [] { Log("ready"); }));
    gWatches.push_back(Event::OnProtocol(kBeforeImageStartGuid, [] { Log("before"); }));
    gWatches.push_back(Event::OnProtocol(kAfterBootReturnedGuid, [] { Log("after"); }));
    gWatches.push_back(Event::OnProtocol(kPasswordPromptEndGuid, [] { Log("password"); }));
    return EFI_SUCCESS;
}
