#include "ui/input/input_manager.h"

#include "platform/hardware.h"
#include "platform/key_reader.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"
#include "ui/animator.h"
#include "ui/clock.h"
#include "ui/event_listener.h"
#include "ui/input/focus_manager.h"
#include "ui/input/mouse_dispatcher.h"
#include "ui/pointer_trackers.h"
#include "ui/render/compositor.h"
#include "ui/root_element.h"
#include "ui/timer.h"
#include "ui/toolkit_host.h"

bool gUiPumpOnce = false;
bool gPageTransitionIdle = true;

namespace {

CInputManager gInputManager;

const StateReset kReset([] {
    Reconstruct(gInputManager);
    gUiPumpOnce = false;
    gPageTransitionIdle = true;
});

}  // namespace

CInputManager& CInputManager::GetInstance() {
    return gInputManager;
}

void CInputManager::RunMainLoop() {
    quit_ = false;
    CEventListenerList::GetInstance().FlushPending();
    do {
        RunPass();
        GetToolkitHost().OnMainLoopPass();
        CEventListenerList::GetInstance().FlushPending();
        if (POINTER_DEVICE_PROTOCOL* device = GetPointerDevice()) {
            device->Service(device);
        }
    } while (!quit_);
}

void CInputManager::RunModalLoop() {
    // The dialog that was just built has layout work waiting, which belongs in its first frame.
    CEventListenerList::GetInstance().FlushPending();
    // A long operation pumps one whole pass, so a key or a click still reaches the screen it shows. The done flag
    // stays as it is: it belongs to the dialog around the operation, which must not end with it.
    if (gUiPumpOnce) {
        RunPass();
        CEventListenerList::GetInstance().FlushPending();
        return;
    }
    modal_done_ = false;
    do {
        RunPass();
        CEventListenerList::GetInstance().FlushPending();
    } while (!modal_done_);
}

CInputManager::CInputManager() {
    AddFrameCallback([](UINT32, UINT32) { CCompositor::GetInstance().DrawFrame(); }, UI_FRAME_RENDER, 0);
    AddFrameCallback([](UINT32, UINT32) { CAnimationManager::GetInstance().Tick(); }, UI_FRAME_ANIMATE, 0);
    periodic_timers_[0] = {[] { CTimerManager::GetInstance().Tick(); }, kTimerTickMs, std::nullopt};
}

void CInputManager::RunPass() {
    GetToolkitHost().OnLoopPass();
    RunFrameCallbacks(UI_FRAME_RENDER);
    RunFrameCallbacks(UI_FRAME_COMPOSITE);
    CpuPause();
    RunFrameCallbacks(UI_FRAME_ANIMATE);
    PollKeyboard();
    PollPointer();
    RunPeriodicTimers();
}

UINT32 CInputManager::AddFrameCallback(FRAME_CALLBACK callback, UI_FRAME_KIND kind, UINT32 argument) {
    for (UINT32 slot = 0; slot < frame_callbacks_.size(); ++slot) {
        if (!frame_callbacks_[slot].Callback) {
            frame_callbacks_[slot] = {std::move(callback), kind, argument};
            return slot;
        }
    }
    return kNoFrameCallback;
}

void CInputManager::RunFrameCallbacks(UI_FRAME_KIND kind) {
    for (const FRAME_ENTRY& entry : frame_callbacks_) {
        if (entry.Callback && entry.Kind == kind) {
            entry.Callback(kind, entry.Argument);
        }
    }
}

int CInputManager::AddPeriodicTimer(std::function<void()> tick, UINT32 interval) {
    for (size_t slot = 0; slot < periodic_timers_.size(); ++slot) {
        if (!periodic_timers_[slot].Tick) {
            periodic_timers_[slot] = {std::move(tick), std::max<UINT32>(interval, 1),
                                      static_cast<UINT32>(NowMilliseconds())};
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void CInputManager::RemovePeriodicTimer(int slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < periodic_timers_.size()) {
        periodic_timers_[slot] = {};
    }
}

void CInputManager::RunPeriodicTimers() {
    // After a long absence, such as a visit to the shell, more calls than these would only repeat the same refreshes
    // and hold the screen for as long.
    constexpr INT32 kLongestCatchUpMs = 5000;
    const auto now = static_cast<UINT32>(NowMilliseconds());
    for (PERIODIC_TIMER& timer : periodic_timers_) {
        if (!timer.Tick) {
            continue;
        }
        const UINT32 interval = timer.Interval;
        UINT32& last_run = timer.LastRun ? *timer.LastRun : timer.LastRun.emplace(now);
        if (static_cast<INT32>(now - last_run) > kLongestCatchUpMs) {
            last_run = now - kLongestCatchUpMs;
        }
        const auto elapsed = static_cast<INT32>(now - last_run);
        if (elapsed < 0 || static_cast<UINT32>(elapsed) < interval) {
            continue;
        }
        const UINT32 due = static_cast<UINT32>(elapsed) / interval;
        last_run += due * interval;
        // A tick may empty or refill the slot.
        const std::function<void()> tick = timer.Tick;
        for (UINT32 i = 0; i < due && timer.Tick; ++i) {
            tick();
        }
    }
}

void CInputManager::PollKeyboard() {
    if (const std::optional<UI_KEY_RECORD> key = KeyReader().Poll()) {
        DispatchKey(*key);
    }
}

void CInputManager::DispatchKey(const UI_KEY_RECORD& key) {
    key_ = key;
    CFocusManager::GetInstance().OnKey(GetToolkitHost().MapKeyToAction(key));
}

void CInputManager::PollPointer() {
    const std::optional<UI_POINTER_STATE> state = pointer_source_ ? pointer_source_->GetState() : std::nullopt;
    if (!state) {
        return;
    }
    if (state->Button == UI_BUTTON_WHEEL_UP || state->Button == UI_BUTTON_WHEEL_DOWN) {
        UI_KEY_RECORD arrow{};
        arrow.ScanCode = state->Button == UI_BUTTON_WHEEL_UP ? SCAN_UP : SCAN_DOWN;
        DispatchKey(arrow);
        return;
    }
    // The cursor goes first: handlers place tooltips by it, and may stay in a dialog for long.
    pointer_ = state->Position;
    if (CRootElement::IsOpen()) {
        CRootElement::GetInstance().GetCursorNode()->SetPosition(pointer_);
    }
    DispatchButton(state->Button);
}

void CInputManager::DispatchButton(UI_POINTER_BUTTON button) {
    CMouseDispatcher& dispatcher = CMouseDispatcher::GetInstance();
    const UI_POINTER_BUTTON previous = std::exchange(held_, button);
    // The third button is no drag: every report while it is held counts as another press of it.
    if (button == previous) {
        button == UI_BUTTON_THIRD ? dispatcher.OnThirdButton(pointer_) : DispatchMove();
        return;
    }
    if (button == UI_BUTTON_THIRD) {
        dispatcher.OnThirdButton(pointer_);
    }
    DispatchRelease(previous);
    if (held_ != button) {
        return;  // The release ran a dialog, and the report is out of date.
    }
    if (button == UI_BUTTON_PRIMARY) {
        dispatcher.OnPrimaryDown(pointer_);
    } else if (button == UI_BUTTON_SECONDARY) {
        dispatcher.OnSecondaryDown(pointer_);
    } else if (button == UI_BUTTON_NONE) {
        DispatchMove();
    }
}

void CInputManager::DispatchMove() {
    CMouseDispatcher::GetInstance().OnPointerMove(pointer_);
    trackers_.ForEach([this](CPointerTracker& tracker) { tracker.OnPointerMove(pointer_); });
}

void CInputManager::DispatchRelease(UI_POINTER_BUTTON button) {
    if (button == UI_BUTTON_PRIMARY) {
        CMouseDispatcher::GetInstance().OnPrimaryUp(pointer_);
        EndTrackers();
    } else if (button == UI_BUTTON_SECONDARY) {
        CMouseDispatcher::GetInstance().OnSecondaryUp(pointer_);
    }
}

// A release does not always reach the widget that began a drag: the pressed node may be gone, or disabled by now.
void CInputManager::EndTrackers() {
    trackers_.ForEach([](CPointerTracker& tracker) { tracker.Cancel(); });
}

void CInputManager::CancelPointerPress() {
    // The release is told at the screen's corner, far from any press.
    CMouseDispatcher::GetInstance().CancelPress({0, 0});
    EndTrackers();
}

void CInputManager::ResetPointerHover() {
    CMouseDispatcher::GetInstance().ResetHover();
}

void CInputManager::SetPointerDevice(POINTER_DEVICE_PROTOCOL* device) {
    pointer_source_.reset();
    held_ = UI_BUTTON_NONE;
    if (device) {
        pointer_source_.emplace(*device);
    }
}

POINTER_DEVICE_PROTOCOL* CInputManager::GetPointerDevice() const {
    return pointer_source_ ? &pointer_source_->GetDevice() : nullptr;
}

bool CInputManager::IsPointerBusy() const {
    POINTER_DEVICE_PROTOCOL* device = GetPointerDevice();
    return device && device->IsBusy(device);
}

void CInputManager::SetFocus(CViewNode* node) {
    CFocusManager::GetInstance().SetFocus(node);
}

void CInputManager::FocusFirst() {
    CFocusManager::GetInstance().FocusFirst();
}

void CInputManager::ClearFocusLists() {
    CFocusManager::GetInstance().Clear();
}
