// Page 0, whose controls are the top-level entries of setup.
#pragma once

#include "engine/database/records.h"

// A REF opcode that only carries texts.
IfrOpcode MakeLinkOpcode(EFI_STRING_ID prompt, EFI_STRING_ID help);

// Adds a link to the page, set off by a blank line, unless the root has one already.
void AddRootEntry(const PAGE_INFO& target, const IfrOpcode& link);
