// Calls into the Config Access protocol of the driver that owns a question.
#pragma once

#include "engine/database/records.h"

enum DRIVER_CALLBACK_ACTION : UINT32 {
    DRIVER_CALLBACK_CHANGE = 1,  // CHANGING, then CHANGED
    DRIVER_CALLBACK_RETRIEVE = 2,
    DRIVER_CALLBACK_FORM_OPEN = 3,
    DRIVER_CALLBACK_FORM_CLOSE = 4,
    DRIVER_CALLBACK_DEFAULT_STANDARD = 0x1000,
    DRIVER_CALLBACK_DEFAULT_MANUFACTURING = 0x1001,
};

// This question's driver must be asked neither to retrieve its value nor to default it.
inline constexpr EFI_QUESTION_ID kUnsolicitedQuestionId = 0x3812;

// Set by a driver's request to discard the form: the value it was asked about is then not stored.
extern bool gDiscardRequested;

// The formset and variable that BrowserCallback means when the driver names none.
struct CallbackContext {
    EFI_HII_HANDLE HiiHandle = nullptr;
    UINT32 VariableIndex = kNoVariable;
};
CallbackContext CurrentCallbackContext();

// False, with nothing pushed, when callbacks are already nested ten deep.
[[nodiscard]] bool PushCallbackContext(CallbackContext context);
void PopCallbackContext();

// To change an interactive question: SaveQuestionOldValue, write the cache, then InvokeDriverCallback, which puts
// the old value back when the driver refuses. Null forgets the kept value.
void SaveQuestionOldValue(const CONTROL_INFO* control);

// The clear text of a newly typed password, which the driver is shown in place of the cached bytes.
void SaveQuestionNewValue(const CONTROL_INFO* control, ByteSpan value);

// A driver that leaves CHANGING unhandled accepts the change.
EFI_STATUS InvokeDriverCallback(const CONTROL_INFO& control, DRIVER_CALLBACK_ACTION action);

// Takes the value over from storage and reports that as a change, without disturbing an edit that it interrupts.
void InvokeRefreshCallback(const CONTROL_INFO& control);

EFI_STATUS InvokeChangedCallback(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, UINT64 value);
EFI_STATUS InvokePeriodicActionCallback(const CONTROL_INFO& control);

// InvokeDriverCallback for every interactive control.
void BroadcastFormCallback(DRIVER_CALLBACK_ACTION action);

// Routes an ACTION question's configuration string, when it has one.
EFI_STATUS ProcessActionConfig(const CONTROL_INFO& control);
