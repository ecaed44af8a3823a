#pragma once

#include <functional>
#include <vector>

#include "platform/ref_ptr.h"
#include "platform/uefi/types.h"
#include "ui/watch.h"

// A listener runs for every event that shares a bit with its mask. The last two events are not single bits: they also
// wake the listeners of the x, y and changed events, and the drag layouts depend on that.
enum UI_NODE_EVENT : UINT32 {
    UI_EVENT_X = 1,
    UI_EVENT_Y = 2,
    UI_EVENT_WIDTH = 4,
    UI_EVENT_HEIGHT = 8,
    UI_EVENT_CHANGED = 16,
    UI_EVENT_TO_FRONT = 17,
    UI_EVENT_RELAYOUT = 18,
};

// A deferred reaction to changes of one node; CViewNode::AddListener makes it.
class CEventListener : public RefCounted {
public:
    CEventListener(CViewNode* node, UINT32 mask, std::function<void()> action);

    // Queues the listener for the next flush when `event` matches its mask.
    void MarkPending(UI_NODE_EVENT event);
    // It never runs again.
    void Cancel() { node_ = nullptr; }

private:
    friend class CEventListenerList;

    void Invoke();

    NodeWatch node_;
    UINT32 mask_;
    std::function<void()> action_;
    UINT64 serial_;
    bool pending_ = false;
};

class CEventListenerList {
public:
    static CEventListenerList& GetInstance();

    // Runs the pending listeners, the newest first, until none is left. The loops call it at the end of each pass.
    void FlushPending();

private:
    friend class CEventListener;

    RefPtr<CEventListener> TakeNewestBefore(UINT64 serial);

    std::vector<RefPtr<CEventListener>> pending_;
    UINT64 next_serial_ = 0;
};
