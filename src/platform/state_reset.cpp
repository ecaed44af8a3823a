#include "platform/state_reset.h"

namespace {

constinit const StateReset* gFirst = nullptr;

}  // namespace

StateReset::StateReset(void (*reset)()) : reset_(reset), next_(gFirst) {
    gFirst = this;
}

void StateReset::RunAll() {
    // Twice, because releasing one owner's objects can touch the state of an owner that was already reset.
    for (int round = 0; round < 2; ++round) {
        for (const StateReset* entry = gFirst; entry; entry = entry->next_) {
            entry->reset_();
        }
    }
}
