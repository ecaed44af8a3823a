#include "tests/support/uefi/processor.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/support/uefi/binding.h"

namespace {

// Code that the test calls directly and that waits longer than this is taken to wait for ever.
constexpr VirtualTime kLongestDirectWait = std::chrono::minutes(30);
constexpr VirtualTime kIdleStep = std::chrono::milliseconds(1);

}  // namespace

// Shared with the firmware's thread, which keeps it for good when it is abandoned.
struct FakeProcessor::Turns {
    enum Side { kTest, kFirmware };

    void Give(Side side) {
        const std::lock_guard lock(mutex);
        turn = side;
        changed.notify_all();
    }

    void Await(Side side) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return turn == side; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    Side turn = kTest;
    std::thread thread;
    std::thread::id firmware_thread;
};

FakeProcessor::FakeProcessor(EFI_RUNTIME_SERVICES& services, FakeEvents& events)
    : events_(events), watchdog_(kLongestDirectWait) {
    BIND_SERVICE(services, ResetSystem);
    events.on_tick = [this] { OnTick(); };
}

FakeProcessor::~FakeProcessor() {
    if (turns_ && turns_->thread.joinable()) {
        turns_->thread.detach();
    }
}

void FakeProcessor::Start(std::function<void()> code) {
    if (state_ != State::kIdle) {
        Violation("the test started firmware code on a machine that is not idle");
    }
    state_ = State::kRunning;
    turns_ = std::make_shared<Turns>();
    turns_->thread = std::thread([this, turns = turns_, code = std::move(code)] {
        turns->Await(Turns::kFirmware);
        code();
        state_ = State::kIdle;
        turns->Give(Turns::kTest);
    });
    turns_->firmware_thread = turns_->thread.get_id();
    RunFor(VirtualTime(1));
}

bool FakeProcessor::RunUntil(const std::function<bool()>& condition, VirtualTime limit) {
    const VirtualTime deadline = events_.now() + limit;
    watchdog_ = deadline + kLongestDirectWait;
    pause_when_ = [&] { return events_.now() >= deadline || condition(); };
    if (state_ == State::kRunning && !pause_when_()) {
        turns_->Give(Turns::kFirmware);
        turns_->Await(Turns::kTest);
        if (state_ == State::kIdle) {
            turns_->thread.join();
            turns_.reset();
            return condition();
        }
    }
    while (state_ == State::kIdle && !pause_when_()) {
        events_.Advance(std::min(kIdleStep, deadline - events_.now()));
    }
    return condition();
}

void FakeProcessor::RunFor(VirtualTime duration) {
    RunUntil([] { return false; }, duration);
}

bool FakeProcessor::RunToEnd(VirtualTime limit) {
    return RunUntil([this] { return state_ != State::kRunning; }, limit);
}

void FakeProcessor::Halt() {
    if (!OnFirmwareThread()) {
        Violation("the machine was halted; run such code through FakeProcessor::Start");
    }
    Stop(State::kHalted);
}

bool FakeProcessor::OnFirmwareThread() const {
    return turns_ && turns_->firmware_thread == std::this_thread::get_id();
}

void FakeProcessor::OnTick() {
    if (!OnFirmwareThread()) {
        if (events_.now() > watchdog_) {
            Violation("the code under test waits for ever");
        }
    } else if (pause_when_()) {
        const std::shared_ptr<Turns> turns = turns_;
        turns->Give(Turns::kTest);
        turns->Await(Turns::kFirmware);
    }
}

void FakeProcessor::Stop(State state) {
    state_ = state;
    const std::shared_ptr<Turns> turns = turns_;
    turns->Give(Turns::kTest);
    while (true) {
        turns->Await(Turns::kFirmware);
    }
}

void FakeProcessor::ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, UINTN, const void*) {
    reset = type;
    if (OnFirmwareThread()) {
        Stop(State::kReset);
    }
}
