#include "setup/pages/advanced_frame.h"

#include <algorithm>
#include <map>

#include "boot/services/setup_services.h"
#include "engine/engine_state.h"
#include "engine/forms/conditions.h"
#include "platform/setup_bytes.h"
#include "platform/status_code.h"
#include "setup/hot_keys.h"
#include "setup/image_ids.h"
#include "setup/page_display.h"
#include "setup/pages/confirm_actions.h"
#include "setup/pages/main_frame.h"
#include "setup/pages/monitor_panel.h"
#include "setup/pages/save_dialog.h"
#include "setup/pages/tab_page.h"
#include "setup/plugins.h"
#include "setup/questions/page_history.h"
#include "setup/questions/page_lookup.h"
#include "setup/questions/question_refresh.h"
#include "setup/questions/question_rows.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/containers/page_container.h"
#include "ui/event_listener.h"
#include "ui/input/input_manager.h"
#include "ui/render/compositor.h"

namespace {

constexpr int kHeaderHeight = 75;
constexpr UINT32 kInputPanelButtonKey = 0x7837;
constexpr int kInputPanelButtonWidth = 34;

// In "Setup": non-zero switches the page animations off.

bool IsPageAnimationEnabled() {
    const std::span<UINT8> setup = FindCachedVariable(kSetupVariable.Name, kSetupGuid, kSetupNoAnimation + 1);
    return !setup.empty() && setup[kSetupNoAnimation] == 0;
}

// Only the open page has rows. They are built at every opening, so they never outlive the forms that they show.
class AdvancedFrame {
public:
    ItemRef Build();

    bool ShowStartTab();
    void OpenTabPage(UINT16 page_id);
    void OpenSubPage(UINT16 source, UINT16 page_id);
    void GoToQuestion(const CONTROL_INFO& question);
    void Leave();
    void OnSubPageHeader();
    void Rebuild();
    bool ShowsAnyOf(const std::set<UINT16>& changed_pages);
    void ShowHelp(std::optional<TextSource> help);

private:
    struct Tab {
        SETUP_ITEM* Button;
        PageHistory History;
    };

    PAGE_ELEMENT BuildTabBar();
    PAGE_ELEMENT BuildTabButton(const PAGE_INFO& page);
    std::u16string GetHelpText() const;
    void ShowCurrentHelp();

    PageHistory& History() { return tabs_[current_tab_].History; }
    std::optional<size_t> FindTab(UINT16 page_id) const;
    void SelectTab(size_t tab);
    void OnTabButton(size_t tab);
    void ShowOpenPage(bool slide = false);
    void GoBackTo(UINT16 page_id);
    void ReplacePage(TabPage page, bool slide);
    void DropLeavingPage();
    void Focus(SETUP_ITEM* item);
    void OnTick();

    SETUP_ITEM* tab_bar_ = nullptr;
    SETUP_ITEM* page_area_ = nullptr;
    SETUP_ITEM* help_icon_ = nullptr;
    SETUP_ITEM* help_line_ = nullptr;

    std::vector<Tab> tabs_;
    size_t current_tab_ = 0;
    SubPageHistory sub_pages_;
    TabPage page_;
    UINT16 page_parent_ = 0;  // of the open page when it was built: it decides the header
    TabPage leaving_page_;    // Fades out under the one that slides in.
    std::map<UINT16, std::optional<RememberedRow>> remembered_rows_;
    std::optional<TextSource> help_;
};

AdvancedFrame& Frame() {
    return gRun.State<AdvancedFrame>();
}

PAGE_ELEMENT BuildFrameButtons() {
    return BuildBottomBar(
        {
            style::ToolButton({image::kHistoryIcon, image::kHistoryIconActive}, kStrLastModified, OpenLastModified),
            style::ToolButton({image::kDashboardIcon, image::kDashboardIconActive}, kStrVexoModeButton,
                              gSetupPlugins.SwitchToVexoMode),
            style::ToolButton({image::kKeysIcon, image::kKeysIconActive}, kStrHotKeys, OnF1Key)
                .Tooltip(kStrHotKeysHint),
        },
        BarButtonSize{.Width = 150, .Height = 26, .Font = theme::kFontBody});
}

// The keyboard belongs to the pages of questions, so its button stands in their frame, under the help icon, where
// the tabs and the help of every language leave room.
PAGE_ELEMENT BuildInputPanelButton() {
    return style::IconButton({image::kInputPanelIcon, image::kInputPanelIconActive}, u"",
                             gSetupPlugins.ToggleInputPanel)
        .With({{UI_ATTR_FIT_TO_LABEL, false}, {UI_ATTR_LABEL_WIDTH, kInputPanelButtonWidth}, {UI_ATTR_CONTENT_X, 8}})
        .Tooltip(kStrInputPanelButton)
        .Key(kInputPanelButtonKey);
}

ItemRef AdvancedFrame::Build() {
    return style::Page()
        .OnEscape([this] { Leave(); })
        .OnTick([this] { OnTick(); })
        .Add({
            BuildHeaderBar(MainPage::kAdvanced, kHeaderHeight),
            PAGE_ELEMENT(ElementKind::kSetupPage)
                .At(0, 81, kTabPageWidth, 607)
                .Add({
                    // Tabs as wide as their titles, over the whole width: eight tabs 120 wide with 30 between them
                    // would need 1170 px, and those past 749 could not be seen or clicked.
                    BuildTabBar().At(8, 0, kTabPageWidth - 8, 29),
                    style::Group()
                        .At(0, 30, kTabPageWidth, kTabPageHeight)
                        .Background(theme::kPanel)
                        .With({{UI_ATTR_NAVIGATION_MODE, PAGE_NAV_TRANSPARENT}, {UI_ATTR_CLIP_CHILDREN, true}})
                        .As(page_area_),
                    style::Block(theme::kPanel).At(0, 503, kTabPageWidth, 104),
                    style::Picture(image::kHelpIcon).At(11, 518, 26, 26).As(help_icon_),
                    BuildInputPanelButton().At(7, 560, kInputPanelButtonWidth, theme::kFieldHeight),
                    style::Paragraph([this] { return GetHelpText(); })
                        .At(50, 514, 777, 92)
                        .Font(theme::kFontCaption)
                        .Color(theme::kTextSecondary)
                        .As(help_line_),
                }),
            BuildFrameMonitorPanel().At(844, 80),
            BuildFrameButtons(),
        });
}

PAGE_ELEMENT AdvancedFrame::BuildTabBar() {
    PAGE_ELEMENT bar = style::Row().With({{UI_ATTR_ACTIVATE_ITEM_ON_FOCUS, true}}).As(tab_bar_);
    for (const PAGE_INFO* page : GetTopLevelPages()) {
        const PAGE_ELEMENT button = BuildTabButton(*page);
        tabs_.push_back({button.Item(), PageHistory(page->PageId)});
        bar.Add(button);
    }
    return bar;
}

PAGE_ELEMENT AdvancedFrame::BuildTabButton(const PAGE_INFO& page) {
    return style::TabButton([&page] { return GetPageTitle(page); }, [this, tab = tabs_.size()] { OnTabButton(tab); });
}

std::u16string AdvancedFrame::GetHelpText() const {
    if (help_) {
        return (*help_)();
    }
    const PAGE_INFO* page = FindPageById(page_.PageId());
    return page && IsBoardForm(*page, kGpuSurveyForm) ? TextSource(kStrGpuSlotAdvice)() : u"";
}

// A move from row to row takes the help away and gives it back in one pass. The loss shows only once the pass is over,
// so that help that stays the same is not drawn twice over.
void AdvancedFrame::ShowHelp(std::optional<TextSource> help) {
    help_ = std::move(help);
    if (CViewNode* line = help_line_ ? help_line_->Node() : nullptr; !help_ && line) {
        MakeRef<CEventListener>(line, UI_EVENT_CHANGED, [] {
            Frame().ShowCurrentHelp();
        })->MarkPending(UI_EVENT_CHANGED);
        return;
    }
    ShowCurrentHelp();
}

void AdvancedFrame::ShowCurrentHelp() {
    if (help_icon_) {
        // On a page where nothing takes the focus there is no help, and an icon alone would promise some.
        SetItemVisible(*help_icon_, !GetHelpText().empty());
    }
    if (help_line_) {
        RefreshChangedItems(*help_line_);
    }
}

std::optional<size_t> AdvancedFrame::FindTab(UINT16 page_id) const {
    const auto tab = std::ranges::find(tabs_, page_id, [](const Tab& tab) { return tab.History.TabPage(); });
    return tab == tabs_.end() ? std::nullopt : std::optional<size_t>(tab - tabs_.begin());
}

void AdvancedFrame::SelectTab(size_t tab) {
    style::SelectTab(*tabs_[current_tab_].Button, false);
    current_tab_ = tab;
    style::SelectTab(*tabs_[tab].Button, true);
    // Left and right go on from here, wherever the focus is.
    tab_bar_->Node()->SetFocusedChild(tabs_[tab].Button->Node());
}

void AdvancedFrame::OnTabButton(size_t tab) {
    const bool changed = tab != current_tab_;
    SelectTab(tab);
    ShowOpenPage(changed && IsPageAnimationEnabled());
}

bool AdvancedFrame::ShowStartTab() {
    if (tabs_.empty()) {
        return false;
    }
    const PAGE_INFO* start = FindPageByKey(kStartTabForm);
    const size_t tab = FindTab(start ? start->PageId : kNoPage).value_or(0);
    ShowAsCurrentPage(gRun.AdvancedFrame, tabs_[tab].Button);
    SelectTab(tab);
    History().Clear();
    ShowOpenPage();
    return true;
}

void AdvancedFrame::OpenTabPage(UINT16 page_id) {
    const PAGE_INFO* page = FindPageById(page_id);
    if (!page_ || !page || !CanShowPage(*page)) {
        return;
    }
    const std::vector<const PAGE_INFO*> path = GetPagePath(*page);
    const std::optional<size_t> tab = FindTab(path.front()->PageId);
    if (tab && page_id != History().OpenPage()) {
        SelectTab(*tab);
        for (const PAGE_INFO* step : path) {
            History().RememberSubPage(step->PageId);
        }
    }
    History().RememberSubPage(page_id);
    ShowOpenPage();
}

void AdvancedFrame::OpenSubPage(UINT16 source, UINT16 page_id) {
    sub_pages_.RememberSubPage(source, page_id);
    const PAGE_INFO* page = FindPageById(page_id);
    if (FindTab(page_id)) {
        OpenTabPage(page_id);
    } else if (page_ && page && CanShowPage(*page)) {
        History().RememberSubPage(page_id);
        ShowOpenPage();
    }
}

void AdvancedFrame::GoToQuestion(const CONTROL_INFO& question) {
    ReturnToAdvancedFrame();
    OpenTabPage(question.PageId);
    if (SETUP_ITEM* row = page_ ? FindQuestionRow(page_.List(), question) : nullptr) {
        Focus(row);
    }
}

void AdvancedFrame::Leave() {
    if (!page_) {
        return;
    }
    const PAGE_INFO* open = FindPageById(History().OpenPage());
    if (!open || History().IsAtTop()) {
        return AskEscExit();
    }
    // One page away from the favourites, Esc goes back to them rather than to the page that holds the link.
    const PAGE_INFO* tab = FindPageById(History().TabPage());
    if (tab && IsBoardForm(*tab, kFavouritesForm) && History().Depth() == 1) {
        return GoBackTo(tab->PageId);
    }
    const UINT16 recalled = sub_pages_.RecallSubPage(open->PageId);
    GoBackTo(recalled != 0 ? recalled : open->ParentPageId);
}

void AdvancedFrame::OnSubPageHeader() {
    if (page_ && !History().IsAtTop()) {
        Leave();
    }
}

void AdvancedFrame::GoBackTo(UINT16 page_id) {
    if (const std::optional<size_t> tab = FindTab(page_id)) {
        SelectTab(*tab);
        History().Clear();
    } else {
        History().RememberSubPage(page_id);
    }
    ShowOpenPage();
}

void AdvancedFrame::Rebuild() {
    if (page_) {
        ShowOpenPage();
    }
}

// Whether what the template's rows hold may come from the formsets, or a driver is told when they are built.
bool ListsFromFormSets(const CONTROL_INFO& control) {
    const CONDITION_VARIABLE* list = nullptr;
    if (GetConditionTestValue(control, &list) != kTemplateTestValue) {
        return false;
    }
    if (!list || list->Has(kSpecialNotifyDriver)) {
        return true;
    }
    switch (list->Kind) {
    case SpecialKind::kBootOptions:
    case SpecialKind::kDriverOptions:
    case SpecialKind::kLegacyGroups:
    case SpecialKind::kLanguages:
    case SpecialKind::kExitAction:
        return false;
    default:
        return true;
    }
}

// The rows hold the page's own control records, which keep their places while other formsets are parsed again; a
// template that lists formsets, the favourites and the survey may show any formset.
bool AdvancedFrame::ShowsAnyOf(const std::set<UINT16>& changed_pages) {
    if (!page_) {
        return false;
    }
    const PAGE_INFO* page = FindPageById(History().OpenPage());
    if (!page || page->PageId != page_.PageId() || page->ParentPageId != page_parent_ ||
        IsBoardForm(*page, kFavouritesForm) || IsBoardForm(*page, kGpuSurveyForm)) {
        return true;
    }
    const auto changed = [&](UINT16 page_id) { return changed_pages.contains(page_id); };
    if (std::ranges::any_of(changed_pages, [this](UINT16 page_id) { return History().Contains(page_id); })) {
        return true;
    }
    return std::ranges::any_of(page->Controls, [&](const CONTROL_INFO* control) {
        return ListsFromFormSets(*control) || changed(control->PageId) || changed(control->DestPageId);
    });
}

void AdvancedFrame::ShowOpenPage(bool slide) {
    PageHistory& history = History();
    history.DropRemovedPages();
    const PAGE_INFO* page = FindPageById(history.OpenPage());
    if (!page) {
        return;
    }
    gCurrentPageIndex = page->PageId;
    const auto path = [history] { return history.GetPagePathText(); };
    // Every page below another has its path on top, the tabs' own pages too; the favourites are a list, not a page.
    const bool has_header = page->ParentPageId != 0 && !IsBoardForm(*page, kFavouritesForm);
    Trace("page: opening");
    TabPage opened(*page, has_header ? std::optional<TextSource>(path) : std::nullopt);
    page_parent_ = page->ParentPageId;
    Trace("page: rows built");
    ReplacePage(std::move(opened), slide);
    ShowHelp(std::nullopt);

    const std::optional<RememberedRow> remembered = remembered_rows_[page->PageId];
    if (remembered) {
        page_.ScrollTo(remembered->Scrolled);
    }
    SETUP_ITEM* row = page_.FindRememberedRow(remembered);
    Focus(row ? row : tabs_[current_tab_].Button);
    Trace("page: shown");
    CCompositor::GetInstance().TraceNextFrame("page");
}

void AdvancedFrame::ReplacePage(TabPage page, bool slide) {
    DropLeavingPage();
    if (page_) {
        page_.Root().WidgetAs<CPageContainer>()->StopTransition();
        remembered_rows_[page_.PageId()] = page_.GetFocusedRow();
    }
    leaving_page_ = std::exchange(page_, std::move(page));
    if (!slide) {
        DropLeavingPage();
    }
    AppendChildItem(*page_area_, &page_.Root());
    BuildItemTree(page_.Root());
    if (leaving_page_) {
        auto* leaving = leaving_page_.Root().WidgetAs<CPageContainer>();
        leaving->SetFading(true);
        leaving->StartTransition();
        page_.Root().WidgetAs<CPageContainer>()->StartTransition();
    }
}

void AdvancedFrame::DropLeavingPage() {
    if (const TabPage leaving = std::exchange(leaving_page_, {})) {
        RemoveChildItem(*page_area_, leaving.Root());
    }
}

// A page can open under a dialog, which keeps the focus.
void AdvancedFrame::Focus(SETUP_ITEM* item) {
    if (gRun.ShownPage == gRun.AdvancedFrame) {
        FocusItem(*item);
    } else if (gRun.CurrentPage == gRun.AdvancedFrame) {
        gRun.CurrentFocus = item;
    }
}

void AdvancedFrame::OnTick() {
    if (page_ && gPageTransitionIdle) {
        DropLeavingPage();
        TickItemRefresh(page_.List());
    }
}

}  // namespace

const SETUP_ITEM* FindInputPanelButton() {
    return gRun.AdvancedFrame ? FindItemByKey(*gRun.AdvancedFrame, kInputPanelButtonKey) : nullptr;
}

void InitAdvancedFrame() {
    gRun.AdvancedFrame = Frame().Build();
}

bool ShowStartTab() {
    return Frame().ShowStartTab();
}

void ReturnToAdvancedFrame() {
    RefreshAllPages();
    ShowAsCurrentPage(gRun.AdvancedFrame, gRun.CurrentPage == gRun.AdvancedFrame ? gRun.CurrentFocus.get() : nullptr);
}

void OpenTabPage(UINT16 page_id) {
    Frame().OpenTabPage(page_id);
}

void OpenSubPage(UINT16 source, UINT16 page_id) {
    Frame().OpenSubPage(source, page_id);
}

void GoToQuestion(const CONTROL_INFO& question) {
    Frame().GoToQuestion(question);
}

void RebuildTabPage() {
    Frame().Rebuild();
}

bool TabPageShowsAnyOf(const std::set<UINT16>& changed_pages) {
    return Frame().ShowsAnyOf(changed_pages);
}

void OnSubPageHeader() {
    Frame().OnSubPageHeader();
}

void ShowRowHelp(std::optional<TextSource> help) {
    Frame().ShowHelp(std::move(help));
}
