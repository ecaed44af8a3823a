#include "setup/setup_run.h"

#include <algorithm>

#include "platform/state_reset.h"
#include "setup/board_info.h"
#include "setup/plugins.h"
#include "ui/controls/option_list.h"

SetupRun gRun;
SETUP_PLUGINS gSetupPlugins;
BOARD_INFO_PROVIDERS gBoardInfo;

namespace {

const StateReset kReset([] {
    gRun.End();
    gSetupPlugins = {};
    gBoardInfo = {};
    gModalDialogActive = false;
    gPopupChosenIndex = 0;
    gPopupChosen = false;
});

}  // namespace

void SetupRun::End() {
    for (ItemRef* page : {&CurrentPage, &ShownPage, &ModalDialog, &AdvancedFrame, &VexoModePage}) {
        *page = nullptr;
    }
    // Newest first; a destructor may still use the older states.
    while (!states_.empty()) {
        const Entry last = std::move(states_.back());
        states_.pop_back();
    }
}

void* SetupRun::Find(const void* key) const {
    const auto entry = std::ranges::find(states_, key, &Entry::Key);
    return entry == states_.end() ? nullptr : entry->State.get();
}

void* SetupRun::Keep(const void* key, void* state, Destroy destroy) {
    states_.push_back({key, {state, destroy}});
    return state;
}
