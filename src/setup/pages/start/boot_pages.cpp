#include "setup/pages/start/boot_pages.h"

#include "boot/menu/boot_now.h"
#include "boot/options/option_set.h"
#include "engine/exit_actions.h"
#include "engine/variable_cache.h"
#include "setup/pages/boot_menus.h"
#include "setup/pages/boot_order_list.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/pages/start/image_ids.h"
#include "setup/pages/start/start_page.h"
#include "setup/style.h"

namespace {

constexpr int kSideX = 40;
constexpr int kSideWidth = 264;
constexpr int kListX = 340;
constexpr int kListTop = 140;
constexpr int kListWidth = 550;
constexpr int kListHeight = 530;
constexpr int kRowWidth = 530;
constexpr int kRowHeight = 50;
constexpr int kRowSpacing = 10;

struct BootPage {
    std::vector<UINT16> PendingOrder;
};

// Ok does what is left to do and leads to the start page.
void AskToReturn(void (*finish)()) {
    const auto ok = [finish] {
        finish();
        ShowStartPage();
    };
    const WeakPtr<SETUP_ITEM> focus = FindFocusedItem(*gRun.ShownPage);
    ShowConfirmDialog(kConfirmSaveAndExit, {ok, [page = gRun.ShownPage, focus] { ShowPage(page, focus.get()); }});
}

PAGE_ELEMENT BuildListPage(EFI_STRING_ID title, EFI_STRING_ID hint, const Action& leave) {
    return StartStylePage().OnEscape(leave).Add({
        style::Tile(0, leave).At(kSideX, 64, 48, 48).Add(style::Picture(image::kReturnArrow).At(12, 12, 24, 24)),
        style::Title(title).At(104, 58, 780, 60).Font(40),
        style::Paragraph(hint).At(kSideX, kListTop + 4, kSideWidth, 88).Color(theme::kTextSecondary),
    });
}

void WritePendingBootOrder() {
    const std::vector<UINT16> stored = ReadStoredBootOrder();
    std::vector<UINT16> order = stored;
    if (!RearrangeBootOrder(order, gRun.State<BootPage>().PendingOrder) || order == stored) {
        return;
    }
    if (const EFI_STATUS status = kBootOptionSet.WriteStoredOrder(order); EFI_ERROR(status)) {
        GuiMessageBox(kStrError, DescribeSaveFailure(status));
    }
    // A later save would otherwise put the old order back.
    FreeVariableSnapshot();
    RefreshVariableCacheEntry(VARIABLE_INDEX_BOOT_ORDER);
    RefreshAllPages();
}

// With the focus on the first entry, or else on the return button.
void ShowListPage(PAGE_ELEMENT page, PAGE_ELEMENT list) {
    if (list.Item()->Children.empty()) {
        page.Add(style::Paragraph(kStrNoBootableDevice).At(kListX, kListTop + 4, kListWidth, kRowHeight));
    }
    ShowPage(page.Add(list.At(kListX, kListTop, kListWidth, kListHeight)), list.Item());
}

}  // namespace

void StartBootPage() {
    std::vector<UINT16>& pending = gRun.State<BootPage>().PendingOrder;
    pending.clear();
    PAGE_ELEMENT grid = BootOrderGrid(pending, kRowSpacing);
    for (const UINT16 option : ReadStoredBootOrder()) {
        if (FindBootOption(option)) {
            grid.Add(BootOptionTile(option, kRowWidth, kRowHeight, theme::kFontHeading));
        }
    }
    const Action leave = [] { AskToReturn(WritePendingBootOrder); };
    ShowListPage(BuildListPage(kStrBootPageTitle, kStrBootPageHint, leave)
                     .Add(style::Button(kStrBootOrderButton, leave).At(kSideX, kListTop + 100, kSideWidth, 40)),
                 grid);
}

void StartBbsMenu() {
    PAGE_ELEMENT list = style::Column(kRowSpacing);
    for (UINT64 index = 0; const std::u16string& name : ListBootNowNames()) {
        // The boot-menu hook boots the chosen entry first, should it run after this boot has come back.
        list.Add(style::Tile(0,
                             [entry = index++] {
                                 gBootNowChoice = static_cast<UINT16>(entry);
                                 BootEntry(entry);
                             })
                     .Size(kRowWidth, kRowHeight)
                     .Add(style::Text(name).At(16, 0, kRowWidth - 32, kRowHeight).Font(theme::kFontHeading)));
    }
    ShowListPage(BuildListPage(kStrBbsMenuTitle, kStrBbsMenuHint, [] { AskToReturn([] {}); }), list);
}
