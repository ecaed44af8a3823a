// The format of the "StdDefaults" and "MfgDefaults" variables: NVAR records from the front, and a table of GUIDs that
// grows down from the end.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"

// The newest valid copy of the variable's data, as a view into `store`. A damaged record counts as absent.
std::optional<ByteSpan> NvarGetVariable(ByteSpan store, std::u16string_view name, const EFI_GUID& guid);
