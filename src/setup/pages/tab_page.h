#pragma once

#include "engine/database/records.h"
#include "setup/items/page_table.h"

inline constexpr int kTabPageWidth = 837;
inline constexpr int kTabPageHeight = 466;

// Which row of a page the user was on, in a form that survives rebuilding it.
struct RememberedRow {
    UINT32 Key = 0;
    size_t Index = 0;
    int Scrolled = 0;  // Pixels of the list that lay above the page.
};

// One engine page as a list of rows.
class TabPage {
public:
    TabPage() = default;
    // With a `path` the first row shows it and leads back.
    TabPage(const PAGE_INFO& page, std::optional<TextSource> path);

    explicit operator bool() const { return static_cast<bool>(root_); }
    UINT16 PageId() const { return page_id_; }
    SETUP_ITEM& Root() const { return *root_; }
    SETUP_ITEM& List() const { return *list_; }

    // Nothing while the focus has never been on the page.
    std::optional<RememberedRow> GetFocusedRow() const;
    // That row, or else the nearest question that can take the focus, or else the header. Null when nothing can.
    SETUP_ITEM* FindRememberedRow(const std::optional<RememberedRow>& row) const;
    // As far as the list is long. It must be on screen.
    void ScrollTo(int pixels) const;

private:
    UINT16 page_id_ = 0;
    ItemRef root_;
    ItemRef list_;
    size_t first_question_ = 0;
};
