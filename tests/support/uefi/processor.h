#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/uefi/tables.h"
#include "tests/support/uefi/events.h"

// Runs firmware code that waits for the user or never returns, in turns with the test: only one of the two runs at any
// moment, and the firmware gives way only when it waits or polls. A reset, a halt or the end of the test abandons the
// firmware where it stands, as on a real machine.
class FakeProcessor {
public:
    enum class State { kIdle, kRunning, kReset, kHalted };

    FakeProcessor(EFI_RUNTIME_SERVICES& services, FakeEvents& events);
    ~FakeProcessor();

    // Runs `code` until it first waits.
    void Start(std::function<void()> code);

    // Lets virtual time pass until `condition` holds; false when `limit` passes or the machine stops first.
    bool RunUntil(const std::function<bool()>& condition, VirtualTime limit = std::chrono::seconds(60));
    void RunFor(VirtualTime duration);
    // Until the started code has returned, reset the machine or halted it.
    bool RunToEnd(VirtualTime limit = std::chrono::seconds(60));

    [[noreturn]] void Halt();

    State state() const { return state_; }

    // Set by ResetSystem. Code that the test calls directly, not through Start, goes on after that call.
    std::optional<EFI_RESET_TYPE> reset;

private:
    struct Turns;

    bool OnFirmwareThread() const;
    void OnTick();
    [[noreturn]] void Stop(State state);
    void ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, UINTN, const void*);

    FakeEvents& events_;
    State state_ = State::kIdle;
    std::shared_ptr<Turns> turns_;
    std::function<bool()> pause_when_;
    VirtualTime watchdog_;
};
