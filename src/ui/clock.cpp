#include "ui/clock.h"

#include <algorithm>
#include <bit>

#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

constexpr UINT64 kMillisecondsPerSecond = 1000;
constexpr UINT64 kNanosecondsPerSecond = 1'000'000'000;

UINT64 gTscFrequency = 0;

const StateReset kReset([] { gTscFrequency = 0; });

UINT64 TicksInOneStall() {
    const UINT64 start = ReadTimeStampCounter();
    Stall(std::chrono::milliseconds(1));
    return ReadTimeStampCounter() - start;
}

UINT64 TscToUnits(UINT64 tsc, UINT64 units_per_second) {
    // The remainder is cut to this many bits, so that its product with the unit cannot overflow.
    constexpr int kRemainderBits = 33;
    const UINT64 frequency = GetTscFrequency();
    const UINT64 remainder = tsc % frequency;
    const int shift = std::max(0, static_cast<int>(std::bit_width(remainder)) - kRemainderBits);
    return tsc / frequency * units_per_second + (remainder >> shift) * units_per_second / (frequency >> shift);
}

}  // namespace

UINT64 GetTscFrequency() {
    if (gTscFrequency == 0) {
        // A stall that is interrupted lasts too long, and would slow every timer down for good.
        const UINT64 ticks = std::min({TicksInOneStall(), TicksInOneStall(), TicksInOneStall()});
        gTscFrequency = std::max<UINT64>(ticks, 1) * kMillisecondsPerSecond;
    }
    return gTscFrequency;
}

UINT64 TscToMilliseconds(UINT64 tsc) {
    return TscToUnits(tsc, kMillisecondsPerSecond);
}

UINT64 TscToNanoseconds(UINT64 tsc) {
    return TscToUnits(tsc, kNanosecondsPerSecond);
}

UINT64 NowMilliseconds() {
    // Measuring takes time, which must not pass between reading the counter and using it.
    GetTscFrequency();
    return TscToMilliseconds(ReadTimeStampCounter());
}
