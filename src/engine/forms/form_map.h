#pragma once

#include <map>
#include <optional>

#include "engine/database/records.h"

// The forms of one formset, in order, with the tree that their links make of them.
class FormMap {
public:
    struct Form {
        IfrOpcode Opcode;
        std::optional<size_t> Parent;  // the last form that links here; none for the first form and for an orphan
    };

    explicit FormMap(const IfrOpcode& formset);

    const std::vector<Form>& Forms() const { return forms_; }
    std::optional<size_t> Find(EFI_FORM_ID form_id) const;

    // The form of this formset that a REF opcode leads to.
    std::optional<size_t> FindTarget(const IfrOpcode& link) const;

private:
    void CutCycles();

    EFI_GUID formset_;
    std::vector<Form> forms_;
    std::map<EFI_FORM_ID, size_t> by_id_;
};
