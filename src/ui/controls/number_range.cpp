/*
 * Keeps the bounds as raw 64-bit patterns, so one set of code serves signed and unsigned kinds.
 * Only IsBelow looks at the sign; distances are plain unsigned subtractions, valid once the order
 * is known.
 */
#include "ui/controls/number_range.h"

#include <algorithm>

CNumberRange::CNumberRange(const UI_DATA_RANGE& range, UI_VALUE_KIND kind)
    : kind_(kind),
      base_(range.Base),
      minimum_(static_cast<UINT64>(ReadIntegerValue(range.Minimum, kind))),
      maximum_(static_cast<UINT64>(ReadIntegerValue(range.Maximum, kind))),
      step_(range.Step) {}

bool CNumberRange::IsBelow(UINT64 a, UINT64 b) const {
    return IsSignedKind(kind_) ? static_cast<INT64>(a) < static_cast<INT64>(b) : a < b;
}

bool CNumberRange::IsInRange(UINT64 number) const {
    return !IsBelow(number, minimum_) && !IsBelow(maximum_, number);
}

// The distance from a smaller number to a larger one is their unsigned difference, whatever their signs.
UINT64 CNumberRange::AlignToStep(UINT64 number) const {
    // From a minimum of -5 with step 4, the number 2 lies 7 away, 3 past a step, and becomes -1.
    // Step 0 would divide by zero, so it leaves the number alone.
    return step_ != 0 ? number - (number - minimum_) % step_ : number;
}

UINT64 CNumberRange::StepValue(UINT64 number, bool up) const {
    if (up) {
        // The distance left is compared before adding, so the sum cannot wrap: with maximum 10 and
        // step 4, 7 stays 7.
        return IsBelow(number, maximum_) && maximum_ - number >= step_ ? number + step_ : number;
    }
    return IsBelow(minimum_, number) && number - minimum_ >= step_ ? number - step_ : number;
}

size_t CNumberRange::GetMaxLength() const {
    return std::max(IntegerValueToText(minimum_, kind_, base_).size(),
                    IntegerValueToText(maximum_, kind_, base_).size());
}
