#include "setup/page_display.h"

#include "platform/scope.h"
#include "setup/items/page_table.h"
#include "setup/plugins.h"
#include "ui/controls/option_list.h"
#include "ui/input/input_manager.h"
#include "ui/render/compositor.h"
#include "ui/root_element.h"
#include "ui/text/tooltip.h"
#include "ui/timer.h"

namespace {

constexpr theme::Color kBlack = 0xFF000000;

struct Display {
    ItemRef Backdrop;  // The last page shown that is no overlay.
    CTimer PageTimer;
    UINT32 Generation = 0;
};

Display& GetDisplay() {
    return gRun.State<Display>();
}

void NoteCurrentFocus() {
    if (gRun.CurrentPage && gRun.ShownPage == gRun.CurrentPage) {
        if (SETUP_ITEM* focused = FindFocusedItem(*gRun.CurrentPage)) {
            gRun.CurrentFocus = focused;
        }
    }
}

// Every page shown stays stacked under the new one: a box over a dialog shows the dialog behind it. The painter
// passes over what an opaque page covers.
void SwitchTo(const ItemRef& page) {
    CInputManager& input = CInputManager::GetInstance();
    NoteCurrentFocus();
    input.CancelPointerPress();
    input.ClearFocusLists();

    if (!page->Overlay) {
        GetDisplay().Backdrop = page;
    }
    gRun.ShownPage = page;
    RegisterItemTree(*page);
}

void CatchUp(SETUP_ITEM& page) {
    if (std::exchange(page.Generation, GetDisplay().Generation) != page.Generation) {
        MarkChangedItems(page);
    }
    RefreshItemTree(page);
}

void FollowWithTimer(CViewNode* node) {
    CTimer& timer = GetDisplay().PageTimer;
    if (timer.IsActive()) {
        timer.SetNode(node);
    } else {
        timer.Start(node, kTimerTicksPerSecond);
    }
}

}  // namespace

void ShowPage(ItemRef page, const SETUP_ITEM* focus) {
    if (!page) {
        return;
    }
    // Leaving the old page may commit an edit, whose handler may drop the item.
    const RefPtr<const SETUP_ITEM> wanted = focus;
    CRootElement::GetInstance().GetTooltip().Hide();
    if (page != gRun.ShownPage) {
        SwitchTo(page);
    }
    CatchUp(*page);

    CViewNode* node = page->Node();
    node->SetVisible(true);
    node->BringToFront();
    FollowWithTimer(node);
    CCompositor::GetInstance().SetKeyTarget(node);

    const bool focused = wanted && &wanted->Root() == page.get() && FocusItem(*wanted);
    const CViewNode* old_focus = CFocusManager::GetInstance().GetFocused();
    if (!focused && (!old_focus || !old_focus->IsEnabled())) {
        FocusItem(*page);
    }
    gSetupPlugins.ArrangeInputPanel(*page);
}

void ShowAsCurrentPage(ItemRef page, SETUP_ITEM* focus) {
    gRun.CurrentPage = page;
    gRun.CurrentFocus = focus;
    ShowPage(std::move(page), focus);
}

void GoBack() {
    if (gRun.ModalDialog) {
        ShowPage(gRun.ModalDialog);
    } else if (gRun.CurrentPage) {
        NoteCurrentFocus();
        ShowPage(gRun.CurrentPage, gRun.CurrentFocus.get());
    } else {
        ShowBlankPage();
    }
}

void ShowBlankPage() {
    ShowPage(PAGE_ELEMENT(ElementKind::kPage).FullScreen().Background(kBlack));
}

void RefreshAllPages() {
    Display& display = GetDisplay();
    ++display.Generation;
    for (const ItemRef& page : {display.Backdrop, gRun.ShownPage}) {
        if (page) {
            CatchUp(*page);
        }
    }
}

void RunModalDialog(ItemRef dialog, const SETUP_ITEM* focus, bool rows_answer) {
    CInputManager& input = CInputManager::GetInstance();
    const ScopedValue answering(gModalDialogActive, rows_answer);
    const WeakPtr<SETUP_ITEM> enclosing_focus = gRun.ModalDialog ? FindFocusedItem(*gRun.ModalDialog) : nullptr;
    {
        const ScopedValue modal(gRun.ModalDialog, dialog);
        ShowPage(std::move(dialog), focus);
        input.ForgetHeldButton();
        input.RunModalLoop();
    }
    input.ClearModalDone();
    gRun.ModalDialog ? ShowPage(gRun.ModalDialog, enclosing_focus.get()) : GoBack();
}

void EndModalDialog() {
    CInputManager::GetInstance().EndModalLoop();
}

void PumpUi() {
    const ScopedValue paint_only(gUiPumpOnce, true);
    CInputManager::GetInstance().RunModalLoop();
}

void QuitSetup() {
    CInputManager::GetInstance().Quit();
}
