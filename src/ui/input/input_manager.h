#pragma once

#include <array>
#include <functional>
#include <optional>

#include "platform/modules/key_code.h"
#include "ui/input/pointer_source.h"
#include "ui/slot_table.h"

class CPointerTracker;
class CViewNode;

// While set, RunModalLoop runs a single pass: long operations use it to keep the screen fresh.
extern bool gUiPumpOnce;
// Cleared while a page transition plays or a drop-down list is open; periodic refreshes wait for it.
extern bool gPageTransitionIdle;

enum UI_FRAME_KIND : UINT32 { UI_FRAME_RENDER = 1, UI_FRAME_COMPOSITE = 2, UI_FRAME_ANIMATE = 3 };

inline constexpr UINT32 kNoFrameCallback = 0xFFFFFFFF;

// The event loop. Each pass draws what changed, advances animations, reads one key and one pointer report, runs due
// timers and flushes the deferred listeners.
class CInputManager {
public:
    CInputManager();
    static CInputManager& GetInstance();

    // Until the pass in which Quit is called.
    void RunMainLoop();
    // Until the pass in which EndModalLoop is called. There is one flag for all: it ends the enclosing modal loops too.
    void RunModalLoop();
    void Quit() { quit_ = true; }
    void ClearQuit() { quit_ = false; }
    bool IsQuitting() const { return quit_; }
    void EndModalLoop() { modal_done_ = true; }
    // Lets the enclosing modal loop go on after a nested one has ended.
    void ClearModalDone() { modal_done_ = false; }

    // Null takes the pointer away.
    void SetPointerDevice(POINTER_DEVICE_PROTOCOL* device);
    POINTER_DEVICE_PROTOCOL* GetPointerDevice() const;
    // A press or drag is in progress.
    bool IsPointerBusy() const;
    UI_POINT GetPointerPosition() const { return pointer_; }
    // Ends any press and drag without a click.
    void CancelPointerPress();
    // The next report of a held primary button is a fresh press.
    void ForgetHeldButton() { held_ = UI_BUTTON_NONE; }
    void ResetPointerHover();

    // The key being handled, or the last one.
    const UI_KEY_RECORD& GetLastKey() const { return key_; }

    // Short for the focus manager's operations.
    void SetFocus(CViewNode* node);
    void FocusFirst();
    void ClearFocusLists();

    // A registered tracker gets every pointer move. False when all four places are taken.
    bool AddTracker(CPointerTracker* tracker) { return trackers_.Add(tracker) != trackers_.kFull; }
    void RemoveTracker(CPointerTracker* tracker) { trackers_.Remove(tracker); }

    // The first free slot of the ten, or kNoFrameCallback when all are taken. Each pass runs the render, composite
    // and animate callbacks, each kind in slot order.
    using FRAME_CALLBACK = std::function<void(UINT32 kind, UINT32 argument)>;
    UINT32 AddFrameCallback(FRAME_CALLBACK callback, UI_FRAME_KIND kind, UINT32 argument);
    void RunFrameCallbacks(UI_FRAME_KIND kind);

    // Called once for each whole interval (milliseconds, at least 1) that has passed, so a slow pass is caught up.
    // The first free slot of the twenty, or -1 when all are taken.
    int AddPeriodicTimer(std::function<void()> tick, UINT32 interval);
    void RemovePeriodicTimer(int slot);
    void RunPeriodicTimers();

private:
    void RunPass();
    void PollKeyboard();
    void DispatchKey(const UI_KEY_RECORD& key);
    void PollPointer();
    void DispatchButton(UI_POINTER_BUTTON button);
    void DispatchMove();
    void DispatchRelease(UI_POINTER_BUTTON button);
    void EndTrackers();

    bool quit_ = false;
    bool modal_done_ = false;
    UI_KEY_RECORD key_{};
    std::optional<CPointerSource> pointer_source_;
    UI_POINT pointer_;
    UI_POINTER_BUTTON held_ = UI_BUTTON_NONE;
    // The pointer dispatcher holds the first of the five mouse-listener slots.
    SlotTable<CPointerTracker, 4> trackers_;
    struct FRAME_ENTRY {
        FRAME_CALLBACK Callback;
        UI_FRAME_KIND Kind = UI_FRAME_RENDER;
        UINT32 Argument = 0;
    };
    struct PERIODIC_TIMER {
        std::function<void()> Tick;
        UINT32 Interval = 0;
        std::optional<UINT32> LastRun;  // Empty until the first pass, for what is registered before the clock runs.
    };

    std::array<FRAME_ENTRY, 10> frame_callbacks_;
    std::array<PERIODIC_TIMER, 20> periodic_timers_;
};
