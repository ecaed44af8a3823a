#include "setup/questions/page_history.h"

#include <algorithm>

#include "setup/questions/page_lookup.h"

bool PageHistory::Contains(UINT16 page_id) const {
    return std::ranges::find(pages_, page_id) != pages_.end();
}

void PageHistory::RememberSubPage(UINT16 page_id) {
    pages_.erase(std::ranges::find(pages_, page_id), pages_.end());
    pages_.push_back(page_id);
}

void PageHistory::DropRemovedPages() {
    pages_.erase(std::remove_if(pages_.begin() + 1, pages_.end(), [](UINT16 id) { return !FindPageById(id); }),
                 pages_.end());
}

UINT16 GetTopLevelPageKey(UINT16 page_id) {
    const PAGE_INFO* page = FindPageById(page_id);
    // Every step goes up a parent that stands in the list, so the walk ends; the bound only guards a loop of parents.
    for (size_t step = 0; page && step < UINT16_MAX; ++step) {
        const PAGE_INFO* parent = page->ParentPageId > 1 ? FindPageById(page->ParentPageId) : nullptr;
        if (!parent || parent->FormId == 0) {
            break;
        }
        page = parent;
    }
    return page ? page->FormId : 0;
}

void SubPageHistory::RememberSubPage(UINT16 source, UINT16 destination) {
    const UINT16 top = GetTopLevelPageKey(destination);
    const auto found = std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& entry) {
        return entry.PageId == source || entry.PageId == destination;
    });
    if (found == entries_.rend()) {
        entries_.push_back({source, top});
        return;
    }
    const bool back_to_it = found->PageId == destination;
    entries_.erase(found.base() - (back_to_it ? 1 : 0), entries_.end());
}

UINT16 SubPageHistory::RecallSubPage(UINT16 page_id) {
    const UINT16 top = GetTopLevelPageKey(page_id);
    for (;;) {
        const auto found =
            std::find_if(entries_.rbegin(), entries_.rend(), [top](const Entry& entry) { return entry.TopKey == top; });
        if (found == entries_.rend()) {
            return 0;
        }
        const UINT16 recalled = found->PageId;
        entries_.erase(std::next(found).base());
        const PAGE_INFO* page = FindPageById(recalled);
        if (recalled != page_id && page && CanShowPage(*page)) {
            return recalled;
        }
    }
}

std::u16string PageHistory::GetPagePathText() const {
    const PAGE_INFO* tab = FindPageById(TabPage());
    const PAGE_INFO* open = FindPageById(OpenPage());
    if (!tab || !open) {
        return {};
    }
    // Under the favourites the path is the way taken, elsewhere the page's own place.
    std::vector<const PAGE_INFO*> path = GetPagePath(*open);
    if (IsBoardForm(*tab, kFavouritesForm)) {
        path.resize(pages_.size());
        std::ranges::transform(pages_, path.begin(), FindPageById);
        std::erase(path, nullptr);
    }
    std::u16string text;
    for (const PAGE_INFO* page : path) {
        text += (page == path.front() ? u"" : u"\\") + GetPageTitle(*page);
    }
    return text;
}
