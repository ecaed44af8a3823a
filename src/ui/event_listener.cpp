#include "ui/event_listener.h"

#include <algorithm>
#include <limits>

#include "platform/state_reset.h"

namespace {

CEventListenerList gListeners;

const StateReset kReset([] { gListeners = {}; });

}  // namespace

CEventListener::CEventListener(CViewNode* node, UINT32 mask, std::function<void()> action)
    : node_(node), mask_(mask), action_(std::move(action)), serial_(gListeners.next_serial_++) {}

void CEventListener::MarkPending(UI_NODE_EVENT event) {
    if ((mask_ & event) && !std::exchange(pending_, true)) {
        gListeners.pending_.emplace_back(this);
    }
}

void CEventListener::Invoke() {
    pending_ = false;
    if (node_) {
        const KeepAlive keep_alive(node_);
        action_();
    }
}

CEventListenerList& CEventListenerList::GetInstance() {
    return gListeners;
}

void CEventListenerList::FlushPending() {
    // A listener that is marked during a walk runs in that walk when it is older than the running one, else in the
    // next.
    while (!pending_.empty()) {
        UINT64 serial = std::numeric_limits<UINT64>::max();
        while (const RefPtr<CEventListener> listener = TakeNewestBefore(serial)) {
            serial = listener->serial_;
            listener->Invoke();
        }
    }
}

RefPtr<CEventListener> CEventListenerList::TakeNewestBefore(UINT64 serial) {
    RefPtr<CEventListener>* newest = nullptr;
    for (RefPtr<CEventListener>& listener : pending_) {
        if (listener->serial_ < serial && (!newest || listener->serial_ > (*newest)->serial_)) {
            newest = &listener;
        }
    }
    if (!newest) {
        return nullptr;
    }
    RefPtr<CEventListener> taken = std::exchange(*newest, pending_.back());
    pending_.pop_back();
    return taken;
}
