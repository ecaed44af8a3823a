#include "engine/forms/cross_references.h"

#include "engine/database/setup_database.h"
#include "engine/forms/formset_table.h"
#include "engine/forms/question.h"
#include "engine/hii_strings.h"

namespace {

// The form of the formset at that device, or failing that the formset's first page. The GUID chooses among the
// formsets of a device that has several.
std::optional<UINT16> FindPageOfDevice(const CONTROL_INFO& link, const EFI_HII_REF& target) {
    const std::optional<std::u16string> device = GetHiiString(link.HiiHandle, target.DevicePath);
    const std::vector<UINT16> first_pages = device ? FindFormSetsOfDevice(*device) : std::vector<UINT16>();
    if (first_pages.empty()) {
        return std::nullopt;
    }
    const auto named = std::ranges::find_if(
        first_pages, [&](UINT16 page_id) { return GetPageFormSet(gPageList[page_id]).Guid == target.FormSetGuid; });
    const PAGE_INFO& first = gPageList[named != first_pages.end() ? *named : first_pages.front()];
    for (const PAGE_INFO& page : gPageList) {
        if (page.HiiHandle == first.HiiHandle && page.FormId == target.FormId) {
            return page.PageId;
        }
    }
    return first.PageId;
}

bool DescendsFrom(UINT16 page_id, UINT16 ancestor) {
    for (size_t steps = 0; page_id != 0 && page_id != ancestor && steps < gPageList.size(); ++steps) {
        page_id = gPageList[page_id].ParentPageId;
    }
    return page_id == ancestor;
}

// A link without a form id leads where its value says.
void ResolveByValue(CONTROL_INFO& link) {
    if (link.StdDefault.size() != sizeof(EFI_HII_REF)) {
        return;
    }
    const EFI_HII_REF target = *Load<EFI_HII_REF>(link.StdDefault);
    const std::optional<UINT16> page = target.DevicePath != 0
                                           ? FindPageOfDevice(link, target)
                                           : FindPageByFormSetGuid(target.FormSetGuid, target.FormId);
    const bool found = page && FindControlIndexByQuestionId(*page, target.QuestionId);
    link.DestPageId = found ? *page : link.PageId;
    link.DestQuestionId = found ? target.QuestionId : link.PromptId;
}

void ResolveRefTarget(const PAGE_INFO& page, CONTROL_INFO& link) {
    if (link.Question.Length() == sizeof(EFI_IFR_QUESTION)) {
        ResolveByValue(link);
        return;
    }
    const auto target = link.Question.As<EFI_IFR_REF>();
    if (target.DevicePath != 0) {
        const EFI_HII_REF place{target.TargetQuestionId, target.FormId, target.FormSetId, target.DevicePath};
        link.DestPageId = FindPageOfDevice(link, place).value_or(page.PageId);
        return;
    }
    const EFI_GUID& own_formset = GetPageFormSet(page).Guid;
    if (target.FormSetId == EFI_GUID{} || target.FormSetId == own_formset) {
        return;
    }
    if (const std::optional<UINT16> destination = FindPageByFormSetGuid(target.FormSetId, target.FormId)) {
        link.DestPageId = *destination;
        // A link back up must not close the chain of parents into a ring.
        if (!DescendsFrom(page.PageId, *destination)) {
            gPageList[*destination].ParentPageId = page.PageId;
        }
    } else {
        link.DestPageId = FindPageByFormSetGuid(own_formset, target.FormId).value_or(0);
    }
}

}  // namespace

void ResolveRefTargets() {
    for (const PAGE_INFO& page : gPageList) {
        for (CONTROL_INFO* control : page.Controls) {
            if (page.HiiHandle && control->Question.Code() == EFI_IFR_REF_OP) {
                ResolveRefTarget(page, *control);
            }
        }
    }
}
