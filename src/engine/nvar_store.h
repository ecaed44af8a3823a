// The format of the "StdDefaults" and "MfgDefaults" variables: NVAR records from the front, and a table of GUIDs that
// grows down from the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

// The variables of a store, read in one pass, for looking many of them up. It views into the store.
class NvarIndex {
public:
    explicit NvarIndex(ByteSpan store);

    // The newest valid copy of the variable's data. A damaged record counts as absent.
    std::optional<ByteSpan> Find(std::u16string_view name, const EFI_GUID& guid) const;

private:
    struct Variable {
        EFI_GUID Guid;
        std::u16string Name;
        ByteSpan Data;
    };
    std::vector<Variable> variables_;  // in the store's order, so the first head of a name is found first
};

// The newest valid copy of one variable's data, as a view into `store`.
std::optional<ByteSpan> NvarGetVariable(ByteSpan store, std::u16string_view name, const EFI_GUID& guid);
