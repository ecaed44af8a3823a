#pragma once

#include <optional>

#include "platform/modules/key_code.h"
#include "ui/input/pointer_source.h"
#include "ui/slot_table.h"

class CPointerTracker;
class CViewNode;

// While set, RunModalLoop runs a single pass: long operations use it to keep the screen fresh.
extern bool gUiPumpOnce;
// Cleared while a page transition plays or a drop-down list is open; periodic refreshes wait for it.
extern bool gRefreshAllowed;

// The event loop. Each pass draws what changed, advances animations, reads one key and one pointer report, runs due
// timers and flushes the deferred listeners.
class CInputManager {
public:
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
};
