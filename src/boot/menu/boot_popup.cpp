#include "boot/menu/boot_popup.h"

#include <algorithm>

#include "boot/menu/boot_now.h"
#include "engine/engine_state.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "platform/services.h"
#include "platform/uefi/console.h"
#include "string_ids.h"
#include "textui/drawing.h"
#include "textui/forms/frame_layout.h"
#include "textui/screen.h"
#include "textui/text_layout.h"

namespace {

MENU_ITEM MakeItem(EFI_STRING_ID text) {
    MENU_ITEM item{};
    item.StringId = text;
    return item;
}

// A scrolling list of the boot-now entries under a title box.
class BbsMenu {
public:
    void Draw() const {
        DrawBox(kLeft, kTitleTop, kWidth, kListTop - kTitleTop + 1, kDefaultTextAttribute, true, false);
        DrawString(kTitleColumn, kTitleTop + 1, u"BBS MENU", kHighlightAttribute);
        DrawBox(kLeft, kListTop, kWidth, rows_ + 2, kDefaultTextAttribute, true, false);
        // On a screen that ends at the shared row the title box has no bottom to join.
        if (gScreenRows > kListTop) {
            DrawBoxSeparator(kLeft, kListTop, kWidth);
        }
        for (size_t row = 0; row < rows_; ++row) {
            const size_t entry = first_ + row;
            DrawString(kNameColumn, kFirstRow + row, Ellipsize(gBootNowList[entry], kMaxName, kShortenedName),
                       entry == selected_ ? kHighlightAttribute : kDefaultTextAttribute);
        }
        if (first_ > 0) {
            DrawGlyph(kArrowColumn, kFirstRow, glyph::kUpArrow, kDefaultTextAttribute);
        }
        if (first_ + rows_ < gBootNowList.size()) {
            DrawGlyph(kArrowColumn, kFirstRow + rows_ - 1, glyph::kDownArrow, kDefaultTextAttribute);
        }
        MarkRowsDirty(kTitleTop, kFirstRow + rows_);
        FlushScreen();
    }

    void MoveUp() {
        selected_ -= selected_ > 0 ? 1 : 0;
        first_ = std::min(first_, selected_);
    }

    void MoveDown() {
        if (selected_ + 1 >= gBootNowList.size()) {
            return;
        }
        ++selected_;
        if (selected_ == first_ + rows_) {
            ++first_;
        }
    }

    UINT16 Selected() const { return static_cast<UINT16>(selected_); }

private:
    static constexpr UINTN kLeft = 17;
    static constexpr UINTN kWidth = 35;
    static constexpr UINTN kTitleTop = 7;
    static constexpr UINTN kTitleColumn = 30;
    static constexpr UINTN kListTop = 9;
    static constexpr UINTN kFirstRow = kListTop + 1;
    static constexpr UINTN kNameColumn = 20;
    static constexpr UINTN kArrowColumn = 50;
    static constexpr size_t kMaxRows = 8;
    static constexpr size_t kMaxName = 28;
    static constexpr size_t kShortenedName = 25;

    const size_t rows_ = std::min(gBootNowList.size(), kMaxRows);
    size_t first_ = 0;
    size_t selected_ = 0;
};

EFI_INPUT_KEY WaitForKeyStroke() {
    EFI_INPUT_KEY key{};
    UINTN index = 0;
    do {
        gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
    } while (EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key)));
    return key;
}

}  // namespace

std::vector<MENU_ITEM> BuildBootMenuItems() {
    std::vector<MENU_ITEM> items;
    for (size_t index = 0; index < gBootNowCount; ++index) {
        const std::optional<std::u16string_view> name = GetBootNowName(index);
        const bool offered = name && !(gBootMenuMarkDisabled && IsBootNowEntryDisabled(index));
        items.push_back(MakeItem(offered ? AddStringAllLanguages(gEngineHiiHandle, *name) : kMenuHideableEntryId));
    }
    items.push_back(MakeItem(kStrEnterSetup));
    return items;
}

void RecordBootMenuChoice(UINT16 item) {
    if (item == gBootNowCount) {
        gEnterSetup = true;
    } else {
        gBootNowChoice = item;
    }
}

EFI_STATUS ShowBbsMenuPopup() {
    const auto* post_manager = LocateProtocol<POST_MANAGER_PROTOCOL>();
    if (!post_manager) {
        return EFI_NOT_FOUND;
    }
    ClearTextScreen();
    SetupTextLayout();

    std::vector<MENU_ITEM> items = BuildBootMenuItems();
    UINT16 chosen = 0;
    gBootNowChoice = 0;
    const EFI_STATUS status = post_manager->DisplayPopupMenu(gEngineHiiHandle, kStrSelectBootDevice, kStrBootMenuHelp,
                                                             items.data(), static_cast<UINT16>(items.size()), &chosen);
    if (status == EFI_ABORTED) {
        InvokeHook(HOOK_BEFORE_BOOT);
    } else if (!EFI_ERROR(status)) {
        RecordBootMenuChoice(chosen);
    }
    gBootFlow = BOOT_FLOW_NORMAL;
    return WriteStoredBootFlow(BOOT_FLOW_NORMAL);
}

void ShowBbsMenu() {
    if (!gST->ConOut || !gST->ConIn) {
        return;
    }
    SelectTextMode();
    ClearGraphicsScreen();
    ClearTextScreen();
    AllocateScreenBuffers();

    for (BbsMenu menu;;) {
        menu.Draw();
        const EFI_INPUT_KEY key = WaitForKeyStroke();
        if (key.UnicodeChar == CHAR_CARRIAGE_RETURN) {
            gBootNowChoice = menu.Selected();
            return;
        }
        if (key.ScanCode == SCAN_ESC) {
            gBootNowChoice = 0;
            InvokeHook(HOOK_BEFORE_BOOT);
            return;
        }
        if (key.ScanCode == SCAN_UP) {
            menu.MoveUp();
        } else if (key.ScanCode == SCAN_DOWN) {
            menu.MoveDown();
        }
    }
}
