#pragma once

// One-of questions whose choices are only known at run time. Each builder points the control at a rewritten copy of
// its IFR; the control keeps the options of its form when it cannot be rewritten.

#include "engine/database/records.h"
#include "engine/forms/conditions.h"

// `current` is the index of the option to mark as the default. Each list ends with "Disabled"; that of a deletion
// question starts with the placeholder option of its form, which is marked instead.
void BuildBootOptionOneOfList(CONTROL_INFO& control, size_t current);
void BuildDriverOptionOneOfList(CONTROL_INFO& control, size_t current);
void BuildLegacyGroupOneOfList(CONTROL_INFO& control, size_t current);

// Also moves the control, with its prompt and help, to the engine's string package.
void BuildLanguageOneOfList(CONTROL_INFO& control);

// The id of the name of the record at `record_index` in the string package of `handle`.
EFI_STRING_ID GetBootOptionNameId(EFI_HII_HANDLE handle, size_t record_index);
EFI_STRING_ID GetDriverOptionNameId(EFI_HII_HANDLE handle, size_t record_index);

// The test of the condition variable that the control's condition names, with that variable's record. The list's
// entries are counted from the question that the condition tests, whose variable index goes to `variable_index`.
ConditionTest FindControlVariable(const CONTROL_INFO& control, UINT32& variable_index);
