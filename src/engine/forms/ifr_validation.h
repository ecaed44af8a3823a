#pragma once

#include "engine/database/ifr_opcode.h"

// True when every opcode is long enough for its kind, every scope is closed, no form stands in another and every
// variable name fits a record. Checked before anything is taken from a formset, so that a bad one leaves no trace.
bool IsWellFormed(const IfrOpcode& formset);

bool IsFormOpcode(EFI_IFR_OPCODE code);

// The name of a VARSTORE or VARSTORE_EFI.
std::string GetVarStoreName(const IfrOpcode& varstore);
