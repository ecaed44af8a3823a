#include "ui/controls/time_picker.h"

CPicker::FIELDS CTimePicker::ReadFields(const EFI_TIME& time) const {
    return {{{time.Hour, 0, 23}, {time.Minute, 0, 59}, {time.Second, 0, 59}}};
}

void CTimePicker::WriteFields(const FIELDS& fields, EFI_TIME& time) const {
    const auto& [hour, minute, second] = fields;
    time.Hour = static_cast<UINT8>(hour.Value);
    time.Minute = static_cast<UINT8>(minute.Value);
    time.Second = static_cast<UINT8>(second.Value);
}
