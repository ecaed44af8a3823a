#pragma once

#include "setup/items/item.h"

// A full page that stands in for the current one for a while: dialogs return to it, until it gives the other back.
class PageVisit {
public:
    void Begin(ItemRef page, SETUP_ITEM* focus = nullptr);
    // Shows the earlier page as it was left, and lets go of the visited one.
    void End();

private:
    ItemRef page_;
    ItemRef return_page_;
    WeakPtr<SETUP_ITEM> return_focus_;
};
