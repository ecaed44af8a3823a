// Every page, dialog and row is a tree of items. An item says which widget shows it, how that is laid out and what it
// stands for; the widget is made from the item and can be thrown away at any time.
#pragma once

#include <functional>
#include <vector>

#include "ui/control.h"

enum class ElementKind : UINT16 {
    kLabel = 1001,
    kButton = 1002,
    kSlider = 1003,
    kOptionList = 1004,
    kPicture = 1005,
    kEditBox = 1006,
    kViewNode = 1007,  // No control: a bare node as large as the screen, which stands on no page until it is put there.
    kDropDown = 1008,
    kScale = 1009,
    kDatePicker = 1010,
    kTimePicker = 1011,
    kProgressBar = 1012,
    kListButton = 1013,
    kClock = 1015,
    kChart = 1016,
    kLabelledPicture = 1017,
    kSeparator = 1018,
    kBusySpinner = 1019,
    kCrossFadePicture = 1020,
    kImageButton = 1021,
    kActionItem = 1022,
    kPage = 2001,
    kVerticalList = 2002,
    kHorizontalList = 2003,
    kPanel = 2004,
    kSlidingPanel = 2005,
    kFlow = 2006,
    kGrid = 2007,
    kTreeNode = 2008,
    kFanCurve = 2009,
    kSlidingPage = 2010,
    kSetupPage = 2011,
};

// What the next RefreshItemTree sends to the widget; each level includes those below it.
enum ITEM_DIRTY : UINT8 {
    ITEM_CLEAN = 0,
    ITEM_DIRTY_STATE = 1,
    ITEM_DIRTY_TEXT = 2,
    ITEM_DIRTY_DATA = 4,
    ITEM_DIRTY_REBUILD = 8,  // New widgets for the whole subtree.
};

// A control's attributes, in the units of the 1024 x 768 design grid.
using Layout = std::vector<UI_ATTRIBUTE>;
// Most items gather five to eight attributes a few at a time; room for as many from the start spares each item of a
// page some three pool allocations and frees while its layout grows.
inline constexpr size_t kTypicalLayoutSize = 8;

// What an item stands for: where its widget's contents come from and where its events go. Any of them may be empty.
// A handler may rebuild or drop its own page. It must not hold an ItemRef to its own item or to an ancestor, which
// would keep them forever: a plain pointer does.
struct ITEM_BINDING {
    std::function<UI_VALUE()> Value;
    std::function<UI_DATA()> Data;
    std::function<CONTROL_STATE()> State;

    // A click, Enter, a committed value or a chosen row.
    std::function<void(const UI_VALUE&)> Activate;
    // Esc while the focus is in this page container or option list. Without it the enclosing page decides.
    std::function<void()> Escape;
    // A key that no control took, before the hot keys get it. Page containers only; true when it was used.
    std::function<bool(const UI_KEY_RECORD&)> Key;
    // Once a second for the root of the shown page; at its own period for a page with UI_ATTR_REFRESH_PERIOD.
    std::function<void()> Tick;
    // Buttons, and panels for any of their items.
    std::function<void(bool gained)> Focus;
    std::function<void(bool entered)> Hover;
    // Sees every event first, for what has no handler of its own. True ends the event.
    std::function<bool(CONTROL_EVENT&)> Event;
};

class SETUP_ITEM;
using ItemRef = RefPtr<SETUP_ITEM>;

// A parent holds its children, and a tree's widgets go when the last reference to it does.
class SETUP_ITEM : public RefCounted, public CONTROL_CONTEXT {
public:
    explicit SETUP_ITEM(ElementKind kind);
    ~SETUP_ITEM() override;

    // Null while the item has no widget.
    CViewNode* Node() const { return Widget ? Widget->GetNode() : ViewNode.get(); }
    // T must be the class of the item's kind.
    template <typename T>
    T* WidgetAs() const {
        return static_cast<T*>(Widget.Get());
    }

    const SETUP_ITEM& Root() const { return Parent ? Parent->Root() : *this; }

    // Raises the dirty level; a higher one stays.
    void Mark(ITEM_DIRTY level) { DirtyLevel = std::max(DirtyLevel, level); }

    const ElementKind Kind;
    ITEM_BINDING Binding;
    Layout Attributes;
    // Run on every new widget before its attributes, for what no attribute can say.
    std::vector<std::function<void(CControl&)>> Preparations;
    UI_VALUE_KIND ValueKind = UI_VALUE_NONE;
    bool Focusable;
    bool Overlay = false;  // As a page: it leaves the page beneath it in view.
    // As a page: the on-screen keyboard would cover its answer, so it steps aside until another page shows.
    bool HidesInputPanel = false;
    UINT32 Key = 0;  // For FindItemByKey.

    SETUP_ITEM* Parent = nullptr;
    std::vector<ItemRef> Children;

    ElementWatch<CControl> Widget;
    RefPtr<CViewNode> ViewNode;  // In place of a widget, for kViewNode.
    ITEM_DIRTY DirtyLevel = ITEM_DIRTY_DATA;
    // What the widget was last given. Without Binding.State, SetItemState decides the state.
    CONTROL_STATE State = CONTROL_STATE_NORMAL;
    UI_VALUE Value;
    UI_DATA Data;
    UINT32 Generation = 0;  // As a page: the last RefreshAllPages that it has caught up with.
};

// The child gets its widget at the next RefreshItemTree of the parent.
void AppendChildItem(SETUP_ITEM& parent, ItemRef child);
// Their widgets go at once. An item that is no child changes nothing.
void RemoveChildItem(SETUP_ITEM& parent, SETUP_ITEM& child);
void RemoveChildItems(SETUP_ITEM& parent);

// Depth first among the descendants, never `tree` itself. Null when there is none.
SETUP_ITEM* FindItem(const SETUP_ITEM& tree, const std::function<bool(const SETUP_ITEM&)>& matches);
SETUP_ITEM* FindItemByKey(const SETUP_ITEM& tree, UINT32 key);
