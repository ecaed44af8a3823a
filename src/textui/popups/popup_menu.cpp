#include <algorithm>
#include <span>

#include "engine/engine_state.h"
#include "engine/hii_strings.h"
#include "platform/state_reset.h"
#include "platform/uefi/console.h"
#include "textui/drawing.h"
#include "textui/popups/popup_select.h"
#include "textui/popups/post_popups.h"

bool gHideHiddenOptions = false;

namespace {

const StateReset kReset([] { gHideHiddenOptions = false; });

bool IsHidden(const MENU_ITEM& item) {
    return item.Kind == MENU_ITEM_HIDDEN_HOT_KEY || item.Kind == MENU_ITEM_HIDDEN_CLOSE_KEY;
}

bool IsUsable(const MENU_ITEM& item) {
    return !IsHidden(item) && item.Kind != MENU_ITEM_DISABLED && item.StringId != kMenuSeparatorId;
}

bool IsHotKeyOf(const MENU_ITEM& item, const TextAction& action) {
    const bool has_hot_key = item.ScanCode != SCAN_NULL || item.UnicodeChar != CHAR_NULL || item.ShiftState != 0;
    return has_hot_key && action.MatchesKey(item.ScanCode, item.UnicodeChar, item.ShiftState);
}

// A POPUP_SELECT over a caller's MENU_ITEMs, which the items' callbacks may change while it is open. An index counts in
// the caller's array, a position among the rows that are shown.
class PopupMenu : public POPUP_SELECT {
public:
    PopupMenu(EFI_HII_HANDLE handle, EFI_STRING_ID title_id, EFI_STRING_ID help_id, std::span<const MENU_ITEM> items,
              UINT16 start_index)
        : POPUP_SELECT(Style::kTitleBar), handle_(handle), title_id_(title_id), help_id_(help_id), items_(items) {
        RebuildMenuItems();
        Select(start_index);
        if (SelectedIndex() != start_index) {
            SelectFirstUsable();
        }
    }

    // Nothing when no entry is usable.
    std::optional<UINT16> SelectedIndex() const {
        if (closed_on_) {
            return closed_on_;
        }
        return IsSelectable(selection_) ? std::optional(shown_[selection_]) : std::nullopt;
    }

    bool HandleAction(TextAction& action) override {
        if (IsClickOutsideDuringSetup(action)) {
            outcome_ = HasCloseKey() ? outcome_ : Outcome::kCancelled;
            return true;
        }
        if (!action.Key()) {
            return false;
        }
        if (IsCloseKey(action)) {
            outcome_ = Outcome::kCancelled;
            return true;
        }
        switch (const SETUP_ACTION command = action.KeyCommand()) {
        case SETUP_ACTION_UP:
        case SETUP_ACTION_DOWN:
            StepSelection(command == SETUP_ACTION_UP);
            break;
        case SETUP_ACTION_SELECT:
            OnMenuItemChosen(SelectedIndex());
            break;
        case SETUP_ACTION_PAGE_UP:
        case SETUP_ACTION_PAGE_DOWN:
        case SETUP_ACTION_ESCAPE:
            break;
        default:
            OnMenuItemChosen(FindHotKey(action));
            break;
        }
        return true;
    }

private:
    bool IsSelectable(size_t position) const override {
        return position < shown_.size() && IsUsable(items_[shown_[position]]);
    }

    void DrawEntry(size_t position, UINTN row) const override {
        const MENU_ITEM& item = items_[shown_[position]];
        if (item.StringId == kMenuSeparatorId) {
            DrawBoxSeparator(Column, row, Width);
            if (HasScrollBar()) {
                DrawGlyph(Column + Width - 1, row, glyph::kVertical, kKeepAttribute);
            }
        } else if (item.Kind == MENU_ITEM_DISABLED) {
            DrawEntryText(position, row, Background | EFI_LIGHTGRAY);
        } else {
            POPUP_SELECT::DrawEntry(position, row);
        }
    }

    void RebuildMenuItems() {
        shown_.clear();
        std::vector<std::u16string> texts;
        for (size_t index = 0; index < items_.size(); ++index) {
            if (const MENU_ITEM& item = items_[index]; !IsHidden(item)) {
                shown_.push_back(static_cast<UINT16>(index));
                texts.push_back(ReadText(item.StringId).value_or(u""));
            }
        }
        Title = ReadText(title_id_);
        Legend = ReadText(help_id_);
        SetEntries(std::move(texts));
    }

    std::optional<std::u16string> ReadText(EFI_STRING_ID id) const {
        return id != 0 ? GetHiiString(handle_, id) : std::nullopt;
    }

    void Select(UINT16 index) {
        if (const auto found = std::ranges::find(shown_, index); found != shown_.end()) {
            selection_ = static_cast<size_t>(found - shown_.begin());
        }
    }

    void SelectFirstUsable() {
        selection_ = 0;
        if (!IsSelectable(selection_)) {
            StepSelection(/*up=*/false);
        }
    }

    // Over the graphical setup a click beside the menu, title bar included, counts as Esc.
    bool IsClickOutsideDuringSetup(const TextAction& action) const {
        const POINTER_EVENT* pointer = action.Pointer();
        if (!pointer || gPostState != POST_STATE_GRAPHICAL_SETUP) {
            return false;
        }
        const SETUP_ACTION command = action.Command();
        const bool inside = pointer->Row + 2 >= Row && pointer->Row <= Row + Height && pointer->Column >= Column &&
                            pointer->Column <= Column + Width;
        return !inside && (command == SETUP_ACTION_CLICK || command == SETUP_ACTION_ESCAPE);
    }

    bool HasCloseKey() const {
        return std::ranges::any_of(items_,
                                   [](const MENU_ITEM& item) { return item.Kind == MENU_ITEM_HIDDEN_CLOSE_KEY; });
    }

    // A menu that has close keys is closed by those alone.
    bool IsCloseKey(const TextAction& action) const {
        bool has_close_key = false;
        for (const MENU_ITEM& item : items_) {
            if (item.Kind == MENU_ITEM_HIDDEN_CLOSE_KEY) {
                has_close_key = true;
                if (IsHotKeyOf(item, action)) {
                    return true;
                }
            }
        }
        return !has_close_key && action.KeyCommand() == SETUP_ACTION_ESCAPE;
    }

    // Searches the shown entries from the selection on, then the hidden ones, then the shown ones before the selection.
    std::optional<UINT16> FindHotKey(const TextAction& action) const {
        std::vector<UINT16> order = shown_;
        for (size_t index = 0; index < items_.size(); ++index) {
            if (items_[index].Kind == MENU_ITEM_HIDDEN_HOT_KEY) {
                order.push_back(static_cast<UINT16>(index));
            }
        }
        for (size_t i = 0; i < order.size(); ++i) {
            const UINT16 index = order[(selection_ + i) % order.size()];
            if ((IsUsable(items_[index]) || IsHidden(items_[index])) && IsHotKeyOf(items_[index], action)) {
                return index;
            }
        }
        return std::nullopt;
    }

    void OnMenuItemChosen(std::optional<UINT16> index) {
        if (!index) {
            return;
        }
        Select(*index);
        const MENU_ITEM& item = items_[*index];
        if (item.Callback) {
            UINT16 reported_index = *index;
            // The menu is handed over as a TEXT_OBJECT, through which a callback may pass it input.
            item.Callback(item.Context, static_cast<TEXT_OBJECT*>(this), &reported_index);
            RefreshMenu();
        }
        if (!item.Callback) {
            outcome_ = Outcome::kChosen;
        }
    }

    // The selection keeps its row. When the callback left fewer rows than that, the row is one of the hidden entries,
    // which the shown ones are followed by: one without a callback of its own closes the menu.
    void RefreshMenu() {
        RestoreCoveredCells();
        RebuildMenuItems();
        if (selection_ < shown_.size()) {
            if (!IsSelectable(selection_)) {
                StepSelection(/*up=*/false);
            }
            return;
        }
        std::vector<UINT16> hidden;
        for (size_t index = 0; index < items_.size(); ++index) {
            if (IsHidden(items_[index])) {
                hidden.push_back(static_cast<UINT16>(index));
            }
        }
        const size_t position = selection_ - shown_.size();
        if (position < hidden.size() && !items_[hidden[position]].Callback) {
            outcome_ = Outcome::kChosen;
            closed_on_ = hidden[position];
            return;
        }
        SelectFirstUsable();
    }

    EFI_HII_HANDLE handle_;
    EFI_STRING_ID title_id_;
    EFI_STRING_ID help_id_;
    std::span<const MENU_ITEM> items_;
    std::vector<UINT16> shown_;  // The index at each position.
    std::optional<UINT16> closed_on_;
};

}  // namespace

EFI_STATUS ShowPopupMenu(EFI_HII_HANDLE handle, UINT16 title_id, UINT16 help_id, MENU_ITEM* items, UINT16 count,
                         UINT16* index) {
    if (!items || !index) {
        return EFI_INVALID_PARAMETER;
    }
    const std::span entries(items, count);
    for (MENU_ITEM& item : entries) {
        if (gHideHiddenOptions && item.StringId == kMenuHideableEntryId) {
            item.Kind = MENU_ITEM_HIDDEN_HOT_KEY;
        }
    }
    if (std::ranges::all_of(entries, IsHidden)) {
        return EFI_UNSUPPORTED;
    }
    PopupActionReader reader;
    PopupMenu menu(handle ? handle : kEngineStrings, title_id, help_id, entries, *index);
    while (menu.GetOutcome() == PopupMenu::Outcome::kOpen) {
        *index = menu.SelectedIndex().value_or(*index);
        menu.Draw();
        FlushScreen();
        menu.HandleAction(reader.WaitForAction());
    }
    *index = menu.SelectedIndex().value_or(*index);
    return menu.GetOutcome() == PopupMenu::Outcome::kChosen ? EFI_SUCCESS : EFI_ABORTED;
}
