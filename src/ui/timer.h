#pragma once

#include "platform/uefi/types.h"
#include "ui/slot_table.h"
#include "ui/watch.h"

inline constexpr UINT32 kTimerTickMs = 100;
inline constexpr UINT32 kTimerTicksPerSecond = 10;
// Timers that can run at once. One more is never registered and never fires.
inline constexpr size_t kMaxTimers = 64;

// Calls OnTimer of a node's element every `period` ticks, until it is stopped or destroyed. While its node is out of
// the tree nothing is called.
class CTimer {
public:
    CTimer() = default;
    ~CTimer() { Stop(); }
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    // A period of 0 never fires. False, and inactive, when all timers are taken.
    bool Start(CViewNode* node, UINT32 period);
    void Stop();
    bool IsActive() const { return active_; }
    // Changes the receiver and keeps the count.
    void SetNode(CViewNode* node) { node_ = node; }

private:
    friend class CTimerManager;

    void Tick();

    NodeWatch node_;
    UINT32 period_ = 0;
    UINT32 remaining_ = 0;
    bool active_ = false;
};

class CTimerManager {
public:
    static CTimerManager& GetInstance();
    ~CTimerManager();

    // One tick of every running timer. The input manager's periodic timer calls it every 100 ms, and catches up.
    void Tick();

private:
    friend class CTimer;

    bool AddTimer(CTimer* timer);

    SlotTable<CTimer, kMaxTimers> timers_;
};
