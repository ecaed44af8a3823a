// Makes control records from opcodes.
#pragma once

#include "engine/database/records.h"

// CONTROL_TYPE_NONE for an opcode that makes no control.
CONTROL_TYPE GetControlType(const IfrOpcode& opcode);

// Everything that the opcode and its scope say about a control: all but its storage, page, destination and keys.
CONTROL_INFO BuildControl(EFI_HII_HANDLE handle, const IfrOpcode& opcode, const IfrOpcode& condition);

// Whether the question's scope holds a MAP, READ or WRITE.
bool HasValueExpression(const IfrOpcode& question);
