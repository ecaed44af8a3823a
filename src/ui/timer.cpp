#include "ui/timer.h"

#include "platform/state_reset.h"
#include "ui/view_node.h"

namespace {

CTimerManager gTimerManager;

const StateReset kReset([] { Reconstruct(gTimerManager); });

}  // namespace

bool CTimer::Start(CViewNode* node, UINT32 period) {
    Stop();
    node_ = node;
    period_ = period;
    remaining_ = period;
    active_ = gTimerManager.AddTimer(this);
    return active_;
}

void CTimer::Stop() {
    if (std::exchange(active_, false)) {
        gTimerManager.timers_.Remove(this);
    }
}

void CTimer::Tick() {
    if (period_ == 0 || --remaining_ != 0) {
        return;
    }
    remaining_ = period_;
    if (CViewNode* node = node_) {
        node->OnTimer();
    }
}

CTimerManager& CTimerManager::GetInstance() {
    return gTimerManager;
}

CTimerManager::~CTimerManager() {
    timers_.ForEach([](CTimer& timer) { timer.active_ = false; });
}

bool CTimerManager::AddTimer(CTimer* timer) {
    return timers_.Add(timer) != timers_.kFull;
}

void CTimerManager::Tick() {
    timers_.ForEach([](CTimer& timer) { timer.Tick(); });
}
