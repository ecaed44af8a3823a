// The passes that carry items to their widgets. Nothing is drawn directly: a change is a mark on an item, followed by a
// refresh. ShowPage refreshes the page that it shows.
#pragma once

#include "setup/items/item.h"

// Creates the missing widgets and applies the dirty levels. A tree whose parent has no widget is left alone.
void RefreshItemTree(SETUP_ITEM& tree);
// The same for a tree that is being shown for the first time. Each new widget settles (the deferred listeners run)
// once its children are made: a row then fits its height while no row follows it yet, where settling the whole tree
// at once would move every row below each one that fits.
void BuildItemTree(SETUP_ITEM& tree);

// Marks the items whose bindings now give something else than their widgets show.
void MarkChangedItems(SETUP_ITEM& tree);

// Both in a row: the way to show that the state behind a page has changed.
void RefreshChangedItems(SETUP_ITEM& tree);

// The items stay and get new widgets when they are next shown.
void ReleaseItemTreeWidgets(SETUP_ITEM& tree);

// Enters the tree's widgets in the focus chain, which is emptied whenever the page changes.
void RegisterItemTree(const SETUP_ITEM& tree);

// Shows, hides or disables an item that has no Binding.State, at once. A hidden item hides its children too.
void SetItemState(SETUP_ITEM& item, CONTROL_STATE state);
void SetItemVisible(SETUP_ITEM& item, bool visible);

// Changes attributes for good, and at once where the item has a widget.
void SetItemAttributes(SETUP_ITEM& item, const Layout& attributes);

// Gives the focus to the item, or else to the first focusable item in it, and scrolls that into view. False when there
// is none.
bool FocusItem(const SETUP_ITEM& item);
bool CanTakeFocus(const SETUP_ITEM& item);

// The item of the tree whose widget has the focus, or null.
SETUP_ITEM* FindFocusedItem(const SETUP_ITEM& tree);

// The attributes in the pixels of the screen in use.
Layout BuildAttributeList(const Layout& attributes);
