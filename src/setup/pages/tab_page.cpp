#include "setup/pages/tab_page.h"

#include <algorithm>

#include "setup/image_ids.h"
#include "setup/items/item_tree.h"
#include "setup/pages/advanced_frame.h"
#include "setup/plugins.h"
#include "setup/questions/page_lookup.h"
#include "setup/questions/question_rows.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/containers/page_container.h"
#include "ui/containers/vertical_list_container.h"

namespace {

PAGE_ELEMENT BuildHeaderRow(TextSource path) {
    constexpr int kHeaderButtonWidth = 736;
    return PAGE_ELEMENT(ElementKind::kPanel)
        .Size(kQuestionRowWidth, 38)
        .Add({
            style::IconButton({image::kBackIcon, image::kBackIconActive}, path, OnSubPageHeader)
                .At(4, 2)
                .With({{UI_ATTR_FIT_TO_LABEL, false}})
                .Width(kHeaderButtonWidth)
                .Font(theme::kFontBody)
                .Pinned(),
            style::Divider(0, 35, kQuestionRowWidth).Pinned(),
        });
}

void AppendFavourites(SETUP_ITEM& list) {
    for (CONTROL_INFO* control : gSetupPlugins.GetFavourites()) {
        AppendQuestionRows(list, *control);
    }
}

void AppendContents(SETUP_ITEM& list, const PAGE_INFO& page) {
    if (IsBoardForm(page, kFavouritesForm)) {
        return AppendFavourites(list);
    }
    // A template's driver is called while it expands, and may change its forms.
    for (CONTROL_INFO* control : std::vector(page.Controls)) {
        AppendQuestionRows(list, *control);
    }
    if (IsBoardForm(page, kGpuSurveyForm)) {
        gSetupPlugins.BuildGpuSurveyPage(list);
    }
}

}  // namespace

TabPage::TabPage(const PAGE_INFO& page, std::optional<TextSource> path)
    : page_id_(page.PageId), list_(PAGE_ELEMENT(BuildQuestionList()).At(0, 5, kTabPageWidth, 456)) {
    if (path) {
        AppendChildItem(*list_, BuildHeaderRow(*path));
    }
    first_question_ = list_->Children.size();
    AppendContents(*list_, page);
    root_ = style::Group()
                .At(0, 0, kTabPageWidth, kTabPageHeight)
                .Background(theme::kPanel)
                .With({{UI_ATTR_NAVIGATION_MODE, PAGE_NAV_TRANSPARENT}, {UI_ATTR_TRACK_HIGHLIGHT, false}})
                .Add(list_);
}

std::optional<RememberedRow> TabPage::GetFocusedRow() const {
    const CViewNode* focused = list_->Widget ? list_->Node()->GetFocusedChild() : nullptr;
    const std::vector<ItemRef>& rows = list_->Children;
    const auto row = std::ranges::find(rows, focused, &SETUP_ITEM::Node);
    if (!focused || row - rows.begin() < static_cast<ptrdiff_t>(first_question_) || row == rows.end()) {
        return std::nullopt;
    }
    return RememberedRow{(*row)->Key, static_cast<size_t>(row - rows.begin()),
                         -list_->WidgetAs<CVerticalListContainer>()->GetContentNode()->GetY()};
}

void TabPage::ScrollTo(int pixels) const {
    // The list knows its height only when the deferred listeners have run.
    CEventListenerList::GetInstance().FlushPending();
    auto* list = list_->WidgetAs<CVerticalListContainer>();
    const int overhang = list->GetContentNode()->GetHeight() - list->GetViewportNode()->GetHeight();
    list->GetContentNode()->SetY(-std::clamp(pixels, 0, std::max(overhang, 0)));
}

SETUP_ITEM* TabPage::FindRememberedRow(const std::optional<RememberedRow>& row) const {
    const std::vector<ItemRef>& rows = list_->Children;
    auto start = rows.begin() + static_cast<ptrdiff_t>(row ? std::min(row->Index, rows.size()) : first_question_);
    // The entries of a template share their key, so the index counts as long as the key agrees with it.
    if (row && (start == rows.end() || (*start)->Key != row->Key)) {
        const auto moved = std::ranges::find(rows, row->Key, &SETUP_ITEM::Key);
        start = moved == rows.end() ? start : moved;
    }
    const auto takes_focus = [](const ItemRef& item) { return CanTakeFocus(*item); };
    if (const auto later = std::find_if(start, rows.end(), takes_focus); later != rows.end()) {
        return later->get();
    }
    const auto earlier = std::find_if(std::make_reverse_iterator(start), rows.rend(), takes_focus);
    return earlier == rows.rend() ? nullptr : earlier->get();
}
