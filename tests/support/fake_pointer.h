#pragma once

#include <deque>

#include "platform/modules/pointer_device.h"

// The pointer module, scripted. Each update takes one of the reports that the test has queued.
class FakePointer : public POINTER_DEVICE_PROTOCOL {
public:
    // Installs itself.
    FakePointer();

    void Report(int x, int y, UINT32 code = POINTER_CODE_NONE) { reports_.push_back({x, y, code}); }
    // These go on from the last report.
    void MoveTo(int x, int y) { Report(x, y, Last().code); }
    void SetButton(UINT32 code) { Report(Last().x, Last().y, code); }
    void Click(int x, int y, UINT32 code = POINTER_CODE_PRIMARY);

    bool drained() const { return reports_.empty(); }

    bool started = false;
    bool suspended = false;
    UINT32 speed = kPointerSpeedNormal;

private:
    struct State {
        int x;
        int y;
        UINT32 code;
    };

    const State& Last() const { return reports_.empty() ? state_ : reports_.back(); }

    EFI_STATUS Update();
    EFI_STATUS SetScreenArea(INT32, INT32, INT32, INT32) { return EFI_SUCCESS; }
    EFI_STATUS Resume() { return Set(suspended, false); }
    EFI_STATUS Suspend() { return Set(suspended, true); }
    EFI_STATUS GetPosition(INT32* x, INT32* y, INT32* z);
    EFI_STATUS Start(UINT32) { return Set(started, true); }
    EFI_STATUS GetButtonCode(UINT32* code) { return Set(*code, state_.code); }
    EFI_STATUS Stop() { return Set(started, false); }
    EFI_STATUS SetSpeed(UINT32 value) { return Set(speed, value); }
    BOOLEAN IsBusy() { return state_.code == POINTER_CODE_PRIMARY; }
    EFI_STATUS Service() { return EFI_SUCCESS; }

    template <typename T>
    static EFI_STATUS Set(T& variable, T value) {
        variable = value;
        return EFI_SUCCESS;
    }

    State state_{512, 384, POINTER_CODE_NONE};
    std::deque<State> reports_;
};
