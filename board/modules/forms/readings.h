// Puts what the board's other modules know into the forms' run-time strings.
#pragma once

#include "platform/uefi/hii.h"

// The firmware, the processor and the memory modules.
void ShowSystemInformation(EFI_HII_HANDLE forms);

// Renews the reading that the question shows; nothing for any other question.
void ShowReading(EFI_HII_HANDLE forms, EFI_QUESTION_ID question);
void ShowAllReadings(EFI_HII_HANDLE forms);
