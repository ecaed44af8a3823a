#pragma once

#include "textui/forms/frame.h"
#include "textui/forms/page_tab_menu.h"
#include "textui/text_area.h"

// One form on the whole screen: its controls, and the title, tabs, help, key help and bottom line around them.
class TEXT_PAGE : public TEXT_OBJECT {
public:
    TEXT_PAGE(TEXT_APPLICATION& application, const PAGE_INFO& record);

    TEXT_FRAME& Frame() { return frame_; }

    void Draw() override;
    bool HandleAction(TextAction& action) override;

private:
    void FillControlFrame();
    void UpdateTexts();
    bool HandleEscape(TextAction& action);

    TEXT_APPLICATION& application_;
    const PAGE_INFO& record_;
    TEXT_FRAME frame_;
    PAGE_TAB_MENU tabs_;
    TEXT_AREA title_;
    TEXT_AREA help_;
    TEXT_AREA key_help_;
    TEXT_AREA bottom_line_;
};
