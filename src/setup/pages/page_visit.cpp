#include "setup/pages/page_visit.h"

#include <utility>

#include "setup/page_display.h"
#include "ui/input/input_manager.h"

void PageVisit::Begin(ItemRef page, SETUP_ITEM* focus) {
    page_ = std::move(page);
    // First, since it is leaving the current page that notes its focus.
    ShowPage(page_, focus);
    return_page_ = std::exchange(gRun.CurrentPage, page_);
    return_focus_ = gRun.CurrentFocus;
    gRun.CurrentFocus = focus;
}

void PageVisit::End() {
    CInputManager::GetInstance().ResetPointerHover();
    ShowAsCurrentPage(std::exchange(return_page_, nullptr), return_focus_.get());
    page_ = nullptr;
}
