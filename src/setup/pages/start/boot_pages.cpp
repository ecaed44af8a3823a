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

constexpr int kReturnX = 40;
constexpr int kTitleX = 100;
constexpr int kHeaderY = 80;
constexpr int kTitleWidth = 120;
// At 40 points "BBS Menu" needs more than the 120 of the Boot page's title, which would cut it in two. The list stands
// lower, so the title may run on above it.
constexpr int kLargeTitleWidth = 640;
constexpr int kListX = 340;
constexpr int kListTop = 130;
constexpr int kListWidth = 580;
constexpr int kListHeight = 568;
constexpr int kRowWidth = 530;
constexpr int kRowHeight = 50;
constexpr int kRowFont = 20;
constexpr int kRowTextX = 50;  // Right of the device's icon.

constexpr style::StateImages kReturnLook{image::kReturnButton, image::kReturnButtonHover, image::kReturnButtonFocused};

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

PAGE_ELEMENT BuildListPage(EFI_STRING_ID title, int title_font, const Action& leave) {
    PAGE_ELEMENT label = style::Title(title).At(kTitleX, kHeaderY, kTitleWidth, 48);
    if (title_font != 0) {
        label.Font(title_font).Width(kLargeTitleWidth);
    }
    return StartStylePage().OnEscape(leave).Add({
        style::PictureButton(kReturnLook, leave).At(kReturnX, kHeaderY, 48, 48),
        label,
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

style::StateImages GetRowLook(BootDeviceKind kind) {
    switch (kind) {
    case BootDeviceKind::kFloppy:
        return {image::kBootRowFloppy, image::kBootRowFloppyHover, image::kBootRowFloppyFocused};
    case BootDeviceKind::kCdRom:
        return {image::kBootRowCdRom, image::kBootRowCdRomHover, image::kBootRowCdRomFocused};
    case BootDeviceKind::kUsb:
        return {image::kBootRowUsb, image::kBootRowUsbHover, image::kBootRowUsbFocused};
    case BootDeviceKind::kDisk:
        break;
    }
    return {image::kBootRowDisk, image::kBootRowDiskHover, image::kBootRowDiskFocused};
}

// The grid reports the rows by their option numbers.
PAGE_ELEMENT BootRow(UINT16 option) {
    const BOOT_OPTION_RECORD* record = FindBootOption(option);
    return style::PictureButton(GetRowLook(GetBootDeviceKind(option)), [] {})
        .Prepare([option](CControl& row) { row.GetNode()->SetId(option); })
        .Size(kRowWidth, kRowHeight)
        .Text(record ? GetBootOptionName(*record) : u"")
        .Font(kRowFont)
        .Align(UI_ALIGN_START)
        .With({{UI_ATTR_TEXT_X, kRowTextX}, {UI_ATTR_COLOR, theme::kText}});
}

}  // namespace

void StartBootPage() {
    std::vector<UINT16>& pending = gRun.State<BootPage>().PendingOrder;
    pending.clear();
    PAGE_ELEMENT grid = BootOrderGrid(pending, 10).At(kListX, kListTop, kListWidth, kListHeight);
    for (const UINT16 option : ReadStoredBootOrder()) {
        grid.Add(BootRow(option));
    }
    const Action leave = [] { AskToReturn(WritePendingBootOrder); };
    ShowPage(BuildListPage(kStrBootPageTitle, 0, leave)
                 .Add({
                     style::Column()
                         .At(0, 140, 320, 568)
                         .Add(style::MenuButton(kStrBootOrderButton, nullptr)
                                  .Size(320, 40)
                                  .Focusable(false)
                                  .Color(theme::kAccent)),
                     grid,
                 }));
}

void StartBbsMenu() {
    constexpr int kEntrySpacing = 10;
    PAGE_ELEMENT list = style::Column(kEntrySpacing)
                            .At(kListX, kListTop, kListWidth, kListHeight)
                            .With({{UI_ATTR_CROSS_EXTENT, 100}, {UI_ATTR_START_OFFSET, 10}});
    for (UINT64 index = 0; const std::u16string& name : ListBootNowNames()) {
        // The boot-menu hook boots the chosen entry first, should it run after this boot has come back.
        list.Add(style::Tile(0,
                             [entry = index++] {
                                 gBootNowChoice = static_cast<UINT16>(entry);
                                 BootEntry(entry);
                             })
                     .Size(kRowWidth, kRowHeight)
                     .Add(style::Text(name).At(16, 0, kRowWidth - 32, kRowHeight).Font(kRowFont)));
    }
    ShowPage(BuildListPage(kStrBbsMenuTitle, 40, [] { AskToReturn([] {}); }).Add(list));
}
