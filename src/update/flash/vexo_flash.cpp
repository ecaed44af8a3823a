#include "update/flash/vexo_flash.h"

#include "boot/post/restart_markers.h"
#include "platform/hob.h"
#include "platform/state_reset.h"
#include "update/flash/flash_page.h"
#include "update/flash/flash_steps.h"
#include "update/flash/internet_update.h"
#include "update/flash/method_page.h"

INTERNET_UPDATE gInternetUpdate;

namespace {

const StateReset kReset([] { gInternetUpdate = {}; });

}  // namespace

void RunVexoFlash() {
    // Before anything that may reset the machine, so that a request opens the utility only once.
    WriteVariableAs<UINT8>(kFirmwareUpdateMarker, kPersistentBootOnly, 0);
    FlashPage::Get().Open();
    if (GetBootMode() == BOOT_ON_FLASH_UPDATE) {
        FlashCapsuleFromHob();
    } else if (GetBootMode() != BOOT_IN_RECOVERY_MODE) {
        ShowUpdateMethodPage();
    }
}
