#include "textui/forms/page_history.h"

#include <algorithm>

#include "engine/database/setup_database.h"

void PageHistory::RecordPageVisit(UINT16 from_page, UINT16 to_page) {
    const PAGE_INFO* page = GetPageRecord(to_page);
    if (from_page == to_page || !page || !page->HiiHandle) {
        return;
    }
    if (visits_.empty()) {
        start_page_ = to_page;
    }
    if (const std::optional<size_t> position = FindVisit(to_page)) {
        visits_.resize(*position + 1);
    } else {
        visits_.push_back(VisitOf(*page));
    }
}

std::optional<UINT16> PageHistory::FindPreviousPage(UINT16 page) const {
    const size_t position = FindVisit(page).value_or(0);
    for (size_t index = start_page_; position > 0 && index < gPageList.size(); ++index) {
        if (VisitOf(gPageList[index]) == visits_[position - 1]) {
            return gPageList[index].PageId;
        }
    }
    return std::nullopt;
}

std::optional<size_t> PageHistory::FindVisit(UINT16 page) const {
    const PAGE_INFO* record = GetPageRecord(page);
    const auto found = record ? std::ranges::find(visits_, VisitOf(*record)) : visits_.end();
    return found == visits_.end() ? std::nullopt : std::optional(static_cast<size_t>(found - visits_.begin()));
}
