#pragma once

#include "ui/controls/picker.h"

// Edits the hour, the minute and the second.
class CTimePicker final : public CPicker {
public:
    explicit CTimePicker(CViewNode* parent);

private:
    FIELDS ReadFields(const EFI_TIME& time) const override;
    void WriteFields(const FIELDS& fields, EFI_TIME& time) const override;
};
