#pragma once

#include <string>
#include <vector>

#include "engine/database/records.h"
#include "textui/text_control.h"

class TEXT_APPLICATION;

struct PAGE_TAB_ORDER_ENTRY {
    EFI_GUID FormSet;
    EFI_FORM_ID FormId;
    EFI_HII_HANDLE Handle;  // Null: any.
};

// A board may list the tabs and their order here. While it is empty, every top-level page is a tab.
extern std::vector<PAGE_TAB_ORDER_ENTRY> gPageTabOrder;

std::vector<UINT16> ListTabPages();

// The row of top-level pages. On a sub-page it shows only the tab that the page belongs to, and cannot be moved.
class PAGE_TAB_MENU : public TEXT_CONTROL {
public:
    PAGE_TAB_MENU(TEXT_APPLICATION& application, UINT16 page);

    void Draw() override;
    bool HandleAction(TextAction& action) override;

private:
    // The tabs [First, End) that fit the row together with the current one.
    struct Group {
        size_t First = 0;
        size_t End = 0;
    };

    Group FindGroup() const;
    std::u16string TabTitle(size_t tab) const;

    TEXT_APPLICATION& application_;
    UINT16 page_;
    std::vector<UINT16> tabs_;
    size_t current_tab_ = 0;
    bool in_sub_page_ = false;
};
