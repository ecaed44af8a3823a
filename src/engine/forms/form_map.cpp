#include "engine/forms/form_map.h"

#include "engine/forms/ifr_validation.h"

FormMap::FormMap(const IfrOpcode& formset) : formset_(formset.As<EFI_IFR_FORM_SET>().Guid) {
    for (const IfrOpcode& opcode : formset.Scope()) {
        if (IsFormOpcode(opcode.Code())) {
            by_id_.emplace(opcode.Operand<EFI_FORM_ID>(), forms_.size());
            forms_.push_back({opcode, std::nullopt});
        }
    }
    for (size_t index = 0; index < forms_.size(); ++index) {
        for (const IfrOpcode& opcode : forms_[index].Opcode.Scope()) {
            const std::optional<size_t> target = FindTarget(opcode);
            if (target && *target != 0 && *target != index) {
                forms_[*target].Parent = index;
            }
        }
    }
    CutCycles();
}

std::optional<size_t> FormMap::Find(EFI_FORM_ID form_id) const {
    const auto found = by_id_.find(form_id);
    return found != by_id_.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<size_t> FormMap::FindTarget(const IfrOpcode& link) const {
    if (link.Code() != EFI_IFR_REF_OP) {
        return std::nullopt;
    }
    const auto target = link.As<EFI_IFR_REF>();
    const bool is_local = target.DevicePath == 0 && (target.FormSetId == EFI_GUID{} || target.FormSetId == formset_);
    return is_local ? Find(target.FormId) : std::nullopt;
}

// Every chain of parents must end, or going back would never leave the formset.
void FormMap::CutCycles() {
    std::vector<std::optional<size_t>> reached_from(forms_.size());
    for (size_t start = 0; start < forms_.size(); ++start) {
        std::optional<size_t> index = start;
        while (index && !reached_from[*index]) {
            reached_from[*index] = start;
            index = forms_[*index].Parent;
        }
        if (index && reached_from[*index] == start) {
            forms_[*index].Parent = 0;
        }
    }
}
