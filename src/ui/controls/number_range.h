#pragma once

#include "ui/value.h"

// The numbers that an edit box accepts. They are held as 64 bits and ordered by the sign of their kind; no step wraps.
class CNumberRange {
public:
    CNumberRange(const UI_DATA_RANGE& range, UI_VALUE_KIND kind);

    bool IsInRange(UINT64 number) const;
    // Rounds a number in the range down to the minimum plus a whole number of steps.
    UINT64 AlignToStep(UINT64 number) const;
    // One step on, unless that passes the end of the range.
    UINT64 StepValue(UINT64 number, bool up) const;
    // The characters that the longer bound needs; at least one.
    size_t GetMaxLength() const;
    UI_DISPLAY_BASE GetBase() const { return base_; }

private:
    bool IsBelow(UINT64 a, UINT64 b) const;

    UI_VALUE_KIND kind_;
    UI_DISPLAY_BASE base_;
    UINT64 minimum_;
    UINT64 maximum_;
    UINT64 step_;
};
