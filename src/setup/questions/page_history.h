#pragma once

#include <string>
#include <vector>

#include "engine/database/records.h"

// The way from a tab's own page to the page that is open under it. Each tab has one, and returns to where it was left;
// under the favourites it is the path that the page header shows.
class PageHistory {
public:
    explicit PageHistory(UINT16 tab_page) : pages_{tab_page} {}

    UINT16 TabPage() const { return pages_.front(); }
    UINT16 OpenPage() const { return pages_.back(); }
    bool IsAtTop() const { return pages_.size() == 1; }
    // How many pages lie between the open page and the tab's own.
    size_t Depth() const { return pages_.size() - 1; }
    bool Contains(UINT16 page_id) const;

    // Goes on to the page, or back to it when it lies on the way.
    void RememberSubPage(UINT16 page_id);
    void Clear() { pages_.resize(1); }
    // Forgets the pages whose formset has gone.
    void DropRemovedPages();

    // The titles from the top down to the open page, separated by backslashes.
    std::u16string GetPagePathText() const;

private:
    std::vector<UINT16> pages_;
};

// The pages that were left for a sub-page, newest last, each with the form id of the top-level page above the page it
// led to. One list serves every tab for the whole run, so Esc goes back the way the links were followed.
class SubPageHistory {
public:
    // A link leads from `source` to `destination`. Coming back to a page on the list forgets what was newer.
    void RememberSubPage(UINT16 source, UINT16 destination);
    // The page to go back to from `page_id`, taken off the list; 0 when none is left for its top-level page.
    UINT16 RecallSubPage(UINT16 page_id);

private:
    struct Entry {
        UINT16 PageId;
        UINT16 TopKey;
    };
    std::vector<Entry> entries_;
};

// The form id of the top-level page above the page, or of the page itself when it is one.
UINT16 GetTopLevelPageKey(UINT16 page_id);
