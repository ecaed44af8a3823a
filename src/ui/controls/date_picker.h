#pragma once

#include "ui/controls/picker.h"

// Edits the day, the month and the year.
class CDatePicker final : public CPicker {
public:
    explicit CDatePicker(CViewNode* parent);

private:
    FIELDS ReadFields(const EFI_TIME& time) const override;
    void WriteFields(const FIELDS& fields, EFI_TIME& time) const override;
};
