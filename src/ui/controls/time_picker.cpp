#include "ui/controls/time_picker.h"

namespace {

// The closed picker's text until the state colours take over.
constexpr UINT32 kLabelColor = 0xFF404040;

constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;

}  // namespace

CTimePicker::CTimePicker(CViewNode* parent) : CPicker(parent, kLabelColor) {}

CPicker::FIELDS CTimePicker::ReadFields(const EFI_TIME& time) const {
    return {{{time.Hour, 0, kLastHour}, {time.Minute, 0, kLastMinute}, {time.Second, 0, kLastSecond}}};
}

void CTimePicker::WriteFields(const FIELDS& fields, EFI_TIME& time) const {
    const auto& [hour, minute, second] = fields;
    time.Hour = static_cast<UINT8>(hour.Value);
    time.Minute = static_cast<UINT8>(minute.Value);
    time.Second = static_cast<UINT8>(second.Value);
}
