#pragma once

#include <string>
#include <vector>

#include "engine/database/records.h"

// The way from a tab's own page to the page that is open under it. Each tab has one, and returns to where it was left.
class PageHistory {
public:
    explicit PageHistory(UINT16 tab_page) : pages_{tab_page} {}

    UINT16 TabPage() const { return pages_.front(); }
    UINT16 OpenPage() const { return pages_.back(); }
    bool IsAtTop() const { return pages_.size() == 1; }
    bool Contains(UINT16 page_id) const;

    // Goes on to the page, or back to it when it lies on the way.
    void RememberSubPage(UINT16 page_id);
    // Goes back one page, unless at the top.
    void RecallSubPage();
    void Clear() { pages_.resize(1); }
    // Forgets the pages whose formset has gone.
    void DropRemovedPages();

    // The titles from the top down to the open page, separated by backslashes.
    std::u16string GetPagePathText() const;

private:
    std::vector<UINT16> pages_;
};
