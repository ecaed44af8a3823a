#include "setup/pages/pinlist_page.h"

#include <algorithm>
#include <vector>

#include "engine/hii_strings.h"
#include "setup/image_ids.h"
#include "setup/page_display.h"
#include "setup/pages/advanced_frame.h"
#include "setup/pages/page_visit.h"
#include "setup/pages/pinlist_tree.h"
#include "setup/questions/favourites.h"
#include "setup/questions/page_lookup.h"
#include "setup/style.h"
#include "string_ids.h"
#include "ui/containers/vertical_list_container.h"
#include "ui/controls/action_item.h"
#include "ui/controls/look.h"
#include "ui/image_ids.h"
#include "ui/input/focus_manager.h"
#include "ui/scale.h"

namespace {

constexpr int kListRowHeight = 23;
constexpr int kTreeBarY = 629;
constexpr int kTreeButtonSize = 24;
constexpr theme::Color kHelpColor = 0xFFB5B5B6;

struct ButtonImages {
    UINT16 Normal;
    UINT16 Hover;
    UINT16 Focused;
};

constexpr ButtonImages kPageUpImages{image::kTreePageUp, image::kTreePageUpHover, image::kTreePageUpFocused};
constexpr ButtonImages kPageDownImages{image::kTreePageDown, image::kTreePageDownHover, image::kTreePageDownFocused};
constexpr ButtonImages kExpandImages{image::kExpandAll, image::kExpandAllHover, image::kExpandAllFocused};
constexpr ButtonImages kCollapseImages{image::kCollapseAll, image::kCollapseAllHover, image::kCollapseAllFocused};

Layout LookOf(const ButtonImages& images) {
    return {
        {UI_ATTR_IMAGE_ID, images.Normal},
        {UI_ATTR_HOVER_IMAGE_ID, images.Hover},
        {UI_ATTR_FOCUSED_IMAGE_ID, images.Focused},
        {UI_ATTR_HOVER_FOCUSED_IMAGE_ID, images.Focused},
    };
}

PAGE_ELEMENT TreeButton(int x, const ButtonImages& images, Action action) {
    return PAGE_ELEMENT(ElementKind::kButton)
        .At(x, kTreeBarY, kTreeButtonSize, kTreeButtonSize)
        .With(kFlatButtonLook)
        .With(LookOf(images))
        .OnActivate(std::move(action));
}

PAGE_ELEMENT ListButton(int x, TextSource text, Action action) {
    return style::Button(text, std::move(action)).At(x, 624, 126, 35).Font(theme::kFontBody);
}

// Built anew at each opening, so it never outlives the forms that it shows.
class PinlistPage {
public:
    void Open();

private:
    struct Branch {
        const PAGE_INFO* Page;
        SETUP_ITEM* Button;
        SETUP_ITEM* Tree = nullptr;  // Built when it is first shown.
    };

    ItemRef Build();
    PAGE_ELEMENT BuildPageButtons();
    PAGE_ELEMENT BuildFavouriteItem(const CONTROL_INFO& question);
    void Leave();

    void ShowPinlistBranch(size_t index);
    SETUP_ITEM* BuildTree(const PAGE_INFO& page);
    void TurnTreePage(SETUP_ACTION direction);
    void ToggleExpandAll();
    const ButtonImages& GetExpandImages() const { return expanded_ ? kCollapseImages : kExpandImages; }
    void ShowHelp(const CONTROL_INFO& question);

    void AddFavourite(const CONTROL_INFO& question);
    void RemoveFavourite(SETUP_ITEM& item, const CONTROL_INFO& question);
    void RebuildFavouriteItems();
    void RefreshFavourites();

    PageVisit visit_;
    std::vector<Branch> branches_;
    SETUP_ITEM* root_ = nullptr;
    SETUP_ITEM* tree_box_ = nullptr;
    SETUP_ITEM* shown_tree_ = nullptr;
    SETUP_ITEM* expand_button_ = nullptr;
    SETUP_ITEM* expand_legend_ = nullptr;
    SETUP_ITEM* favourites_box_ = nullptr;
    SETUP_ITEM* favourites_ = nullptr;
    SETUP_ITEM* help_line_ = nullptr;
    std::u16string help_;
    std::vector<CONTROL_INFO*> favourites_at_opening_;
    bool expanded_ = false;
};

void PinlistPage::Open() {
    branches_.clear();
    shown_tree_ = favourites_ = nullptr;
    help_.clear();
    favourites_at_opening_ = GetFavourites();

    const ItemRef page = Build();
    RebuildFavouriteItems();
    visit_.Begin(page);
    const auto start = std::ranges::find(branches_, FindPageByKey(kStartTabForm), &Branch::Page);
    if (start != branches_.end()) {
        ShowPinlistBranch(static_cast<size_t>(start - branches_.begin()));
    }
}

void PinlistPage::Leave() {
    visit_.End();
    if (GetFavourites() != favourites_at_opening_) {
        RebuildTabPage();
    }
}

ItemRef PinlistPage::Build() {
    const Action leave = [this] { Leave(); };
    const auto change_list = [this](void (*change)()) {
        return [this, change] {
            change();
            RebuildFavouriteItems();
            RefreshFavourites();
        };
    };
    return style::Page().As(root_).OnEscape(leave).Add({
        style::Picture(image::kToolHeaderBackground).At(0, 0, kDesignWidth, style::kToolHeaderHeight),
        style::Title(kStrSetupTreeMap).At(14, 82, 597, 26),
        style::Card().At(15, 108, 127, 550).Add(BuildPageButtons().At(2, 2, 123, 546)),
        style::Card().At(143, 108, 469, 516).As(tree_box_),
        style::Card().At(143, 626, 469, 31),
        TreeButton(152, kPageUpImages, [this] { TurnTreePage(SETUP_ACTION_PAGE_UP); }),
        TreeButton(191, kPageDownImages, [this] { TurnTreePage(SETUP_ACTION_PAGE_DOWN); }),
        TreeButton(233, GetExpandImages(), [this] { ToggleExpandAll(); }).As(expand_button_),
        style::Caption([this] { return TextSource(expanded_ ? kStrCollapseAll : kStrExpandAll)(); })
            .At(261, kTreeBarY, 220, kTreeButtonSize)
            .As(expand_legend_),

        style::Title(kStrPinlistTitle).At(624, 82, 382, 26),
        style::Card().At(624, 108, 382, 357).As(favourites_box_),
        style::Group().At(624, 466, 382, 32),
        ListButton(623, kStrRecoverDefault, change_list(RecoverDefaultPinFav)),
        ListButton(752, kStrDeleteAll, change_list(DeleteAllPinFav)),
        ListButton(881, kStrPinlistExit, leave),
        // Higher and smaller than under the empty box: there the French and Russian help ran into the buttons.
        style::Picture(image::kKeysIcon).At(623, 476, 26, 26),
        // The keys of the page, until a question of the tree brings its own help.
        style::Paragraph([this] { return help_.empty() ? GetEngineString(kStrPinlistHelp) : help_; })
            .At(657, 476, 349, 144)
            .Font(theme::kFontSmall)
            .Color(kHelpColor)
            .As(help_line_),
    });
}

PAGE_ELEMENT PinlistPage::BuildPageButtons() {
    PAGE_ELEMENT list = style::Column(2);
    for (const PAGE_INFO* page : GetTopLevelPages()) {
        if (!IsBoardForm(*page, kFavouritesForm)) {
            const PAGE_ELEMENT button =
                style::MenuButton([page] { return GetPageTitle(*page); },
                                  [this, index = branches_.size()] { ShowPinlistBranch(index); })
                    .Size(123, kListRowHeight)
                    .Font(theme::kFontBody)
                    .With({{UI_ATTR_TEXT_X, theme::kGrid}});
            branches_.push_back({page, button.Item()});
            list.Add(button);
        }
    }
    return list;
}

void PinlistPage::ShowPinlistBranch(size_t index) {
    Branch& shown = branches_[index];
    if (!shown.Tree) {
        shown.Tree = BuildTree(*shown.Page);
    }
    shown_tree_ = shown.Tree;
    for (const Branch& branch : branches_) {
        const theme::Color color = &branch == &shown ? theme::kAccent : theme::kText;
        SetItemAttributes(*branch.Button, {{UI_ATTR_COLOR, color}, {UI_ATTR_ALT_TEXT_COLOR, color}});
        if (branch.Tree) {
            SetItemVisible(*branch.Tree, &branch == &shown);
        }
    }
    // Coming back from the tree, the keys go on from this page's button.
    FocusItem(*shown.Button);
    FocusItem(*shown.Tree);
}

SETUP_ITEM* PinlistPage::BuildTree(const PAGE_INFO& page) {
    const PAGE_ELEMENT tree =
        BuildPinlistTree(page, {
                                   .OnChosen = [this](const auto& question) { AddFavourite(question); },
                                   .OnFocused = [this](const auto& question) { ShowHelp(question); },
                               })
            .At(5, 2, 459, 512);
    AppendChildItem(*tree_box_, tree);
    RefreshItemTree(*tree.Item());
    if (expanded_) {
        tree.Item()->Node()->BroadcastMessage(UI_MSG_EXPAND);
    }
    return tree.Item();
}

// The rows page by moving the focus, so the key goes to the one that last had it.
void PinlistPage::TurnTreePage(SETUP_ACTION direction) {
    const SETUP_ITEM* button = FindFocusedItem(*root_);
    if (shown_tree_ && FocusItem(*shown_tree_)) {
        CFocusManager::GetInstance().GetFocused()->OnKey(direction);
    }
    if (button) {
        FocusItem(*button);
    }
}

void PinlistPage::ToggleExpandAll() {
    if (!shown_tree_) {
        return;
    }
    expanded_ = !expanded_;
    shown_tree_->Node()->BroadcastMessage(expanded_ ? UI_MSG_EXPAND : UI_MSG_COLLAPSE);
    shown_tree_->Node()->SetFocusedChild(nullptr);
    shown_tree_->Widget->GetContentNode()->SetPosition({0, 0});
    SetItemAttributes(*expand_button_, LookOf(GetExpandImages()));
    RefreshChangedItems(*expand_legend_);
}

void PinlistPage::ShowHelp(const CONTROL_INFO& question) {
    help_ = GetHiiString(question.HiiHandle, question.HelpId).value_or(help_);
    RefreshChangedItems(*help_line_);
}

PAGE_ELEMENT PinlistPage::BuildFavouriteItem(const CONTROL_INFO& question) {
    PAGE_ELEMENT item(ElementKind::kActionItem);
    return item.Size(362, kListRowHeight)
        .With(kFlatButtonLook)
        .Font(theme::kFontBody)
        .Align(UI_ALIGN_START)
        .With({
            {UI_ATTR_TEXT_X, theme::kGrid},
            {UI_ATTR_INDICATOR_IMAGE_ID, image::kActionRemove},
            {UI_ATTR_INDICATOR_HOT_IMAGE_ID, image::kActionRemoveHot},
        })
        .Text(PlainPrompt(question))
        .OnNumber([this, &question, item = item.Item()](UINT64 action) {
            if (action == CActionItem::kRowAction) {
                Leave();
                GoToQuestion(question);
            } else {
                RemoveFavourite(*item, question);
            }
        });
}

void PinlistPage::RebuildFavouriteItems() {
    if (favourites_) {
        RemoveChildItem(*favourites_box_, *favourites_);
    }
    PAGE_ELEMENT list = style::Column().At(5, 2, 372, 353).As(favourites_);
    for (const CONTROL_INFO* question : GetFavourites()) {
        list.Add(BuildFavouriteItem(*question));
    }
    AppendChildItem(*favourites_box_, list);
}

void PinlistPage::RefreshFavourites() {
    RefreshChangedItems(*favourites_box_);
}

void PinlistPage::AddFavourite(const CONTROL_INFO& question) {
    if (!AddPinFav(question)) {
        return;
    }
    const SETUP_ITEM* row = FindFocusedItem(*root_);
    const PAGE_ELEMENT item = BuildFavouriteItem(question);
    AppendChildItem(*favourites_, item);
    RefreshFavourites();
    // Scrolls the new item into view.
    FocusItem(*item.Item());
    if (row) {
        FocusItem(*row);
    }
}

void PinlistPage::RemoveFavourite(SETUP_ITEM& item, const CONTROL_INFO& question) {
    const std::vector<ItemRef>& items = favourites_->Children;
    const auto index = static_cast<size_t>(std::ranges::find(items, &item, &ItemRef::get) - items.begin());
    RemovePinFav(question);
    RemoveChildItem(*favourites_, item);
    RefreshFavourites();
    if (!items.empty()) {
        FocusItem(*items[index == 0 ? 0 : index - 1]);
    } else if (!FocusItem(*tree_box_)) {
        FocusItem(*root_);
    }
}

}  // namespace

void OpenPinlistPage() {
    gRun.State<PinlistPage>().Open();
}
