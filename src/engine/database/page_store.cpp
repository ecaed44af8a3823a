#include "engine/database/page_store.h"

#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "engine/database/precompiled_database.h"
#include "engine/database/setup_database.h"

namespace {

// Keys from here on go to the controls without a question id of their own, in order.
constexpr UINT16 kFirstStatementKey = 0x8000;

std::map<std::tuple<UINT16, UINT16, UINT16>, CONTROL_INFO> gControlData;  // by page id and keys
std::map<UINT16, size_t> gRemovedPages;                                   // their control counts, by page id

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
    // Made in place: a default record that is then overwritten costs every control of a large page a second copy.
    const auto key = std::tuple(page.PageId, control.QuestionKeyA, control.QuestionKeyB);
    CONTROL_INFO& record = gControlData.insert_or_assign(key, std::move(control)).first->second;
    page.Controls.push_back(&record);
    return record;
}

void RetirePage(PAGE_INFO& page) {
    gRemovedPages[page.PageId] = page.Controls.size();
    // A screen may still show the control: it stays readable, but no longer reaches a driver or a variable.
    for (CONTROL_INFO* control : page.Controls) {
        control->HiiHandle = nullptr;
        control->VariableIndex = kNoVariable;
    }
    page.Controls.clear();
    page.HiiHandle = nullptr;
}

std::optional<UINT16> AppendPage() {
    if (gPageList.size() >= kNoPage) {
        return std::nullopt;
    }
    PAGE_INFO& page = gPageList.emplace_back();
    page.PageId = static_cast<UINT16>(gPageList.size() - 1);
    return page.PageId;
}

std::optional<UINT16> FindRemovedPage(EFI_FORM_ID form_id, size_t control_count) {
    for (const auto& [page_id, count] : gRemovedPages) {
        if (page_id != 0 && gPageList[page_id].FormId == form_id) {
            return count == control_count ? std::optional(page_id) : std::nullopt;
        }
    }
    return std::nullopt;
}

void MovePage(UINT16 from, UINT16 to) {
    PAGE_INFO& source = gPageList[from];
    PAGE_INFO& target = gPageList[to];
    std::vector<CONTROL_INFO*> controls;
    for (CONTROL_INFO* control : source.Controls) {
        auto node = gControlData.extract({from, control->QuestionKeyA, control->QuestionKeyB});
        // A record that the slot had before gets the control, so that a screen still holding it sees the new one.
        CONTROL_INFO& record = gControlData[{to, node.mapped().QuestionKeyA, node.mapped().QuestionKeyB}];
        record = std::move(node.mapped());
        record.PageId = to;
        controls.push_back(&record);
    }
    const bool keeps_place = to < gSetupDatabase.Pages.size();
    const UINT16 parent = keeps_place ? target.ParentPageId : source.ParentPageId;
    const UINT32 hidden = keeps_place ? target.Flags & kPageHidden : source.Flags & kPageHidden;
    target = std::move(source);
    target.PageId = to;
    target.ParentPageId = parent;
    target.Flags = (target.Flags & ~kPageHidden) | hidden;
    target.Controls = std::move(controls);
    source = PAGE_INFO{.PageId = from};
    gRemovedPages.erase(to);
}

void PurgeRemovedPages() {
    gRemovedPages.clear();
}

bool HasRemovedPages() {
    return !gRemovedPages.empty();
}

void ClearPageStore() {
    gControlData.clear();
    gRemovedPages.clear();
}
