#include "engine/forms/refresh_events.h"

#include <map>

#include "engine/forms/driver_callback.h"
#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

std::multimap<EFI_HII_HANDLE, Event> gRefreshEvents;

const StateReset kReset([] { CloseRefreshEvents(); });

}  // namespace

EFI_STATUS CreateRefreshEvent(const CONTROL_INFO& control) {
    const auto group = control.Question.FindInScope(EFI_IFR_REFRESH_ID_OP).Operand<EFI_GUID>();
    Event event = Event::InGroup(group, [control] { InvokeRefreshCallback(control); });
    if (!event) {
        return EFI_UNSUPPORTED;
    }
    gRefreshEvents.emplace(control.HiiHandle, std::move(event));
    return EFI_SUCCESS;
}

void CloseRefreshEvents(EFI_HII_HANDLE handle) {
    gRefreshEvents.erase(handle);
}

void CloseRefreshEvents() {
    gRefreshEvents.clear();
}
