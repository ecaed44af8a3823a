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

void PageHistory::RecallSubPage() {
    if (!IsAtTop()) {
        pages_.pop_back();
    }
}

void PageHistory::DropRemovedPages() {
    pages_.erase(std::remove_if(pages_.begin() + 1, pages_.end(), [](UINT16 id) { return !FindPageById(id); }),
                 pages_.end());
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
