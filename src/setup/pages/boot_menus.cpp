#include "setup/pages/boot_menus.h"

#include "boot/menu/boot_now.h"
#include "boot/menu/boot_popup.h"
#include "engine/hooks.h"
#include "setup/external_program.h"
#include "setup/pages/confirm_dialog.h"
#include "setup/pages/popup_list.h"
#include "setup/style.h"

namespace {

void BootMenuPopup() {
    std::vector<MENU_ITEM> items = BuildBootMenuItems();
    gBootNowChoice = 0;
    ShowBlankPage();
    UINT16 item = 0;
    if (GuiPopupList(nullptr, kStrSelectBootDevice, kStrBootMenuHelp, items.data(), static_cast<UINT16>(items.size()),
                     &item) == EFI_SUCCESS) {
        RecordBootMenuChoice(item);
    }
    // Takes the menu off the screen before anything boots.
    PumpUi();
}

}  // namespace

std::vector<std::u16string> ListBootNowNames() {
    std::vector<std::u16string> names(CountBootNowEntries());
    for (size_t index = 0; index < names.size(); ++index) {
        names[index] = GetBootNowName(index).value_or(u"");
    }
    return names;
}

void BootEntry(UINT64 index) {
    RunExternalProgram([index] { BootNowByIndex(index); });
    GoBack();
}

void GraphicalBootMenu() {
    BuildBootNowList();
    BootMenuPopup();
    RunExternalProgram([] { InvokeHook(HOOK_BOOT_MENU_CHOICE, BootFromBootNowList); });
}

void ShowGraphicalBootMenu() {
    if (CountBootNowEntries() == 0) {
        GuiMessageBox(kStrBootMenu, kStrNoBootableDevice);
        return;
    }
    ShowPage(style::Dialog(style::kBandTop, 410)
                 .Add({
                     style::Title(kStrBootMenu).At(256, 239, 512, 36),
                     style::ListSeparator(256, 276, 512),
                     style::List(ListBootNowNames).At(256, 286, 512, 300).OnNumber(BootEntry),
                     style::Button(kStrCancel, GoBack).At(638, 594),
                 }));
}
