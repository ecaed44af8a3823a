#include "textui/forms/page_tab_menu.h"

#include <algorithm>

#include "engine/database/setup_database.h"
#include "engine/hii_strings.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"
#include "textui/drawing.h"
#include "textui/forms/application.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

std::vector<PAGE_TAB_ORDER_ENTRY> gPageTabOrder;

namespace {

constexpr UINT8 kCurrentTabAttribute = EFI_TEXT_ATTR(EFI_BLUE, EFI_LIGHTGRAY);
constexpr UINTN kTabPadding = 2;
constexpr UINTN kArrowRoom = 2;

const StateReset kReset([] { gPageTabOrder.clear(); });

bool CanBeTab(const PAGE_INFO& page) {
    return page.HiiHandle && page.PageId != 0 && page.ParentPageId == 0 && !page.Has(kPageHidden);
}

bool IsNamedBy(const PAGE_TAB_ORDER_ENTRY& entry, const PAGE_INFO& page) {
    return page.FormId == entry.FormId && GetPageFormSet(page).Guid == entry.FormSet &&
           (!entry.Handle || entry.Handle == page.HiiHandle);
}

// Another driver's forms may name each other as parents, so the walk is bounded.
UINT16 FindTopLevelPage(UINT16 page) {
    for (size_t steps = 0; steps < gPageList.size(); ++steps) {
        const PAGE_INFO* record = GetPageRecord(page);
        if (!record || record->ParentPageId == 0) {
            break;
        }
        page = record->ParentPageId;
    }
    return page;
}

}  // namespace

std::vector<UINT16> ListTabPages() {
    std::vector<UINT16> tabs;
    const auto add_pages = [&](auto is_wanted) {
        for (const PAGE_INFO& page : gPageList) {
            if (CanBeTab(page) && is_wanted(page) && std::ranges::find(tabs, page.PageId) == tabs.end()) {
                tabs.push_back(page.PageId);
            }
        }
    };
    if (gPageTabOrder.empty()) {
        add_pages([](const PAGE_INFO&) { return true; });
    }
    for (const PAGE_TAB_ORDER_ENTRY& entry : gPageTabOrder) {
        add_pages([&](const PAGE_INFO& page) { return IsNamedBy(entry, page); });
    }
    return tabs;
}

PAGE_TAB_MENU::PAGE_TAB_MENU(TEXT_APPLICATION& application, UINT16 page)
    : application_(application), page_(page), tabs_(ListTabPages()), in_sub_page_(gPageList[page].ParentPageId != 0) {
    if (const auto tab = std::ranges::find(tabs_, FindTopLevelPage(page)); tab != tabs_.end()) {
        current_tab_ = static_cast<size_t>(tab - tabs_.begin());
    }
    const FRAME_LAYOUT& layout = GetFrameLayout(FrameKind::kPageTabs);
    SetPosition(layout.Left + gControlIndent, layout.Top);
    SetDimensions(layout.Width - gControlIndent, layout.Height);
    SetAttributes(layout.Foreground, layout.Background);
}

std::u16string PAGE_TAB_MENU::TabTitle(size_t tab) const {
    const PAGE_INFO& page = gPageList[tabs_[tab]];
    const UINTN room = Width - kArrowRoom - kTabPadding;
    return u' ' + Ellipsize(GetHiiString(page.HiiHandle, page.TitleId).value_or(u""), room, room - 3) + u' ';
}

PAGE_TAB_MENU::Group PAGE_TAB_MENU::FindGroup() const {
    Group group;
    for (UINTN used = 0; group.End < tabs_.size(); ++group.End) {
        const UINTN columns = GetTextColumns(TabTitle(group.End));
        used += columns;
        if (used >= Width - kArrowRoom && group.End > group.First) {
            if (current_tab_ < group.End) {
                break;
            }
            group.First = group.End;
            used = columns + kArrowRoom;
        }
    }
    return group;
}

void PAGE_TAB_MENU::Draw() {
    DrawRepeated(Column, Row, u' ', Width, Attribute());
    MarkRowsDirty(Row, Row);
    const Group group = FindGroup();
    UINTN column = Column + 1;
    for (size_t tab = group.First; tab < group.End; ++tab) {
        const PAGE_INFO& page = gPageList[tabs_[tab]];
        std::optional<std::u16string> title = GetHiiString(page.HiiHandle, page.TitleId);
        if (!title) {
            return;
        }
        // The tab that would run past the area is cut short and ends the row.
        const UINTN title_columns = GetTextColumns(*title);
        const bool last = title_columns + column - kTabPadding > Width - kArrowRoom;
        if (last) {
            *title = Ellipsize(*title, 0, SaturatingSub(Width, column + 7));
        }
        std::u16string text = u' ' + *title + u' ';
        text.resize(std::min<size_t>(text.size(), SaturatingSub(gScreenColumns, 3)));
        if (tab == current_tab_ || !in_sub_page_) {
            DrawString(column, Row, text, tab == current_tab_ ? kCurrentTabAttribute : Attribute());
        }
        if (last) {
            break;
        }
        column += title_columns + kTabPadding;
    }
    if (!in_sub_page_ && group.First > 0) {
        DrawGlyph(Column, Row, glyph::kLeftArrow, Attribute());
    }
    if (!in_sub_page_ && group.End < tabs_.size()) {
        DrawGlyph(gScreenColumns - 1, Row, glyph::kRightArrow, Attribute());
    }
}

bool PAGE_TAB_MENU::HandleAction(TextAction& action) {
    const SETUP_ACTION command = action.KeyCommand();
    if ((command != SETUP_ACTION_LEFT && command != SETUP_ACTION_RIGHT) || IsModalPage(page_)) {
        return false;
    }
    if (!in_sub_page_ && !tabs_.empty()) {
        const size_t step = command == SETUP_ACTION_RIGHT ? 1 : tabs_.size() - 1;
        application_.OnPageTabSelected(tabs_[(current_tab_ + step) % tabs_.size()]);
    }
    return true;
}
