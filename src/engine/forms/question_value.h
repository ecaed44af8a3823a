// A question's value in the variable cache, in its real storage and in its defaults.
#pragma once

#include <optional>

#include "engine/database/records.h"

class VariableImage;

// The control's GetControlValueWidth bytes in the cache.
std::optional<Bytes> GetControlValue(const CONTROL_INFO& control);
EFI_STATUS SetControlValue(const CONTROL_INFO& control, ByteSpan value);

// The first eight of those bytes as a number; 0 when they cannot be read.
UINT64 GetControlNumber(const CONTROL_INFO& control);
EFI_STATUS SetControlNumber(const CONTROL_INFO& control, UINT64 number);

// Takes over a stored value that differs from the cached one, or else lets the driver retrieve the value.
EFI_STATUS RefreshQuestionValue(const CONTROL_INFO& control);

// DATE and TIME, whether kept in a variable, in the real-time clock or in the wake-up alarm.
EFI_STATUS GetDateTimeValue(const CONTROL_INFO& control, EFI_TIME& time);
EFI_STATUS SetDateTimeValue(const CONTROL_INFO& control, const EFI_TIME& time);

// Loads the defaults of one default store into every control of the control's page.
EFI_STATUS LoadPageDefaults(const CONTROL_INFO& control, UINT8 store_id);

// The stored values with the defaults of the questions that a driver keeps itself written over them: the
// manufacturing defaults when `flags` has EFI_IFR_OPTION_DEFAULT_MFG, else the standard ones.
EFI_STATUS FillHiiVariableDefaults(VariableImage& values, UINT32 flags);

// The stored form of a STRING or PASSWORD of that width: the text, cut or padded with zeros.
Bytes TextToStorage(std::u16string_view text, size_t width);

bool IsEncodedPasswordQuestion(const CONTROL_INFO& control);
