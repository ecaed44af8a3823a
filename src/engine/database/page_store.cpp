#include "engine/database/page_store.h"

#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "engine/database/setup_database.h"

namespace {

// Keys from here on go to the controls without a question id of their own, in order.
constexpr UINT16 kFirstStatementKey = 0x8000;

struct RetiredPage {
    EFI_HII_HANDLE HiiHandle;
    UINT16 PageId;
};

std::map<std::tuple<UINT16, UINT16, UINT16>, CONTROL_INFO> gControlData;  // by page id and keys
std::multimap<std::pair<EFI_GUID, EFI_FORM_ID>, RetiredPage> gRetiredPages;

}  // namespace

void AssignQuestionKeys(std::vector<CONTROL_INFO>& controls) {
    std::set<UINT16> taken = {0};
    for (CONTROL_INFO& control : controls) {
        const bool named = IsQuestionOpcode(control.Question.Code()) && taken.insert(control.QuestionId).second;
        control.QuestionKeyA = named ? control.QuestionId : 0;
        control.QuestionKeyB = control.Type;
    }
    UINT16 next_key = kFirstStatementKey;
    for (CONTROL_INFO& control : controls) {
        while (control.QuestionKeyA == 0 && taken.size() <= std::numeric_limits<UINT16>::max()) {
            control.QuestionKeyA = taken.insert(next_key).second ? next_key : 0;
            ++next_key;
        }
    }
}

CONTROL_INFO& AddPageControl(PAGE_INFO& page, CONTROL_INFO control) {
    control.PageId = page.PageId;
    CONTROL_INFO& record = gControlData[{page.PageId, control.QuestionKeyA, control.QuestionKeyB}];
    record = std::move(control);
    page.Controls.push_back(&record);
    return record;
}

void RetirePage(PAGE_INFO& page) {
    gRetiredPages.insert({{GetPageFormSet(page).Guid, page.FormId}, {page.HiiHandle, page.PageId}});
    // A screen may still show the control: it stays readable, but no longer reaches a driver or a variable.
    for (CONTROL_INFO* control : page.Controls) {
        control->HiiHandle = nullptr;
        control->VariableIndex = kNoVariable;
    }
    page.Controls.clear();
    page.HiiHandle = nullptr;
}

std::optional<UINT16> ClaimPage(EFI_HII_HANDLE handle, const EFI_GUID& formset, EFI_FORM_ID form_id) {
    // One driver may publish the same formset for several devices.
    const auto [first, end] = gRetiredPages.equal_range({formset, form_id});
    auto retired = std::find_if(first, end, [&](const auto& entry) { return entry.second.HiiHandle == handle; });
    if (retired == end) {
        retired = first;
    }
    if (retired != end) {
        const UINT16 page_id = retired->second.PageId;
        gRetiredPages.erase(retired);
        return page_id;
    }
    if (gPageList.size() >= kNoPage) {
        return std::nullopt;
    }
    PAGE_INFO& page = gPageList.emplace_back();
    page.PageId = static_cast<UINT16>(gPageList.size() - 1);
    return page.PageId;
}

void ClearPageStore() {
    gControlData.clear();
    gRetiredPages.clear();
}
