#pragma once

#include <optional>
#include <vector>

#include "engine/database/records.h"

// The way by which the user came to the current page. Pages are remembered by formset and form.
class PageHistory {
public:
    // Going back to a page forgets the visits after it.
    void RecordPageVisit(UINT16 from_page, UINT16 to_page);

    // The page from which this one was entered.
    std::optional<UINT16> FindPreviousPage(UINT16 page) const;

    void Clear() { visits_.clear(); }

private:
    struct Visit {
        EFI_HII_HANDLE Handle;
        EFI_FORM_ID FormId;

        bool operator==(const Visit&) const = default;
    };

    static Visit VisitOf(const PAGE_INFO& page) { return {page.HiiHandle, page.FormId}; }
    std::optional<size_t> FindVisit(UINT16 page) const;

    std::vector<Visit> visits_;
    UINT16 start_page_ = 0;  // No page before the first one visited is gone back to.
};
