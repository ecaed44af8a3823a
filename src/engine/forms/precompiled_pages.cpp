#include "engine/forms/precompiled_pages.h"

#include "engine/database/page_store.h"
#include "engine/database/precompiled_database.h"
#include "engine/database/setup_database.h"
#include "engine/forms/control_builder.h"
#include "engine/forms/ifr_validation.h"
#include "engine/forms/question.h"
#include "engine/forms/refresh_events.h"
#include "engine/forms/root_page.h"

namespace {

// The GUID records that describe the formset as it is now. Most formsets of other drivers have none, and asking this
// once spares them a comparison with every stored page.
std::vector<UINT16> UnchangedGuidIndices(const FORMSET_ENTRY& entry) {
    const GUID_INFO formset{entry.FormSet.As<EFI_IFR_FORM_SET>().Guid, entry.Class, entry.SubClass};
    const std::vector<UINT32>& lengths = gSetupDatabase.FormSetLengths;
    std::vector<UINT16> indices;
    for (size_t index = 1; index <= lengths.size() && index < gSetupDatabase.Guids.size(); ++index) {
        if (gSetupDatabase.Guids[index] == formset && lengths[index - 1] == entry.FormSet.Run().size()) {
            indices.push_back(static_cast<UINT16>(index));
        }
    }
    return indices;
}

// The stored record cannot say "no variable" and does not hold the offset.
void BindStorage(CONTROL_INFO& control) {
    const auto question = control.Question.As<EFI_IFR_QUESTION>();
    VARIABLE_INFO* variable = GetVariableRecord(control.VariableIndex);
    if (!variable || !IsQuestionOpcode(control.Question.Code()) || question.VarStoreId == 0 ||
        question.VarStoreInfo == kNoVarOffset) {
        control.VariableIndex = kNoVariable;
        return;
    }
    control.VarOffset = variable->Has(kVariableNameValue) ? 0 : question.VarStoreInfo;
    if (!variable->HiiHandle) {
        variable->HiiHandle = control.HiiHandle;
    }
}

// Takes the decoded record over: a copy would allocate each of its defaults again.
CONTROL_INFO BindControl(PrecompiledControl&& stored, const FORMSET_ENTRY& entry) {
    const auto opcode_at = [&](size_t offset) { return offset != 0 ? entry.FormSet.At(offset) : IfrOpcode(); };
    CONTROL_INFO control = std::move(stored.Record);
    control.HiiHandle = entry.HiiHandle;
    control.Question = opcode_at(stored.OpcodeOffset);
    control.Condition = opcode_at(stored.ConditionOffset);
    if (!control.Question && IsValidityCheck(control.Condition.Code())) {
        control.Check = control.Condition;
    }
    if (control.Question.Code() == EFI_IFR_CHECKBOX_OP) {
        control.Type = GetControlType(control.Question);
    }
    BindStorage(control);
    return control;
}

// Sorted. Whether a stored page's form is still there is all that adopting asks, and the board's formset is large
// enough that working out the tree of its links as well shows at every start of setup.
std::vector<EFI_FORM_ID> FormIds(const IfrOpcode& formset) {
    std::vector<EFI_FORM_ID> ids;
    for (const IfrOpcode& opcode : formset.Scope()) {
        if (IsFormOpcode(opcode.Code())) {
            ids.push_back(opcode.Operand<EFI_FORM_ID>());
        }
    }
    std::ranges::sort(ids);
    return ids;
}

void AdoptPage(const PrecompiledPage& stored, const FORMSET_ENTRY& entry) {
    PAGE_INFO& page = gPageList[stored.Record.PageId];
    page.HiiHandle = entry.HiiHandle;
    const bool is_top = page.ParentPageId == 0;
    page.Controls.reserve(page.Controls.size() + stored.ControlOffsets.size());
    for (const UINT32 offset : stored.ControlOffsets) {
        std::optional<PrecompiledControl> stored_control = gSetupDatabase.ReadControl(offset);
        if (!stored_control) {
            continue;  // Checked when the database was read.
        }
        CONTROL_INFO& control = AddPageControl(page, BindControl(std::move(*stored_control), entry));
        control.Flags &= is_top ? ~kControlVisible : ~0u;
        if (control.Has(kControlRefreshByEvent)) {
            CreateRefreshEvent(control);
        }
    }
    if (is_top) {
        const auto formset = entry.FormSet.As<EFI_IFR_FORM_SET>();
        AddRootEntry(page, MakeLinkOpcode(formset.FormSetTitle, formset.Help));
    } else if (GetPageFormSet(page).Guid == kBoardFormSetGuid && std::ranges::count(kBoardTabForms, page.FormId) > 0) {
        AddRootEntry(page, MakeLinkOpcode(page.TitleId, 0));
    }
}

}  // namespace

void AdoptPrecompiledPages(FORMSET_ENTRY& entry) {
    const std::vector<UINT16> unchanged = UnchangedGuidIndices(entry);
    if (unchanged.empty()) {
        return;
    }
    const std::vector<EFI_FORM_ID> forms = FormIds(entry.FormSet);
    for (const PrecompiledPage& stored : gSetupDatabase.Pages) {
        const PAGE_INFO& page = gPageList[stored.Record.PageId];
        if (page.PageId == 0 || page.HiiHandle || std::ranges::find(unchanged, page.GuidIndex) == unchanged.end()) {
            continue;
        }
        if (std::ranges::binary_search(forms, page.FormId)) {
            AdoptPage(stored, entry);
            entry.Parsed = true;
        }
    }
}
