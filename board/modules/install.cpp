#include "board/modules/install.h"

#include "board/modules/boot_notification.h"
#include "board/modules/console_control.h"
#include "board/modules/console_font.h"
#include "board/modules/digest_service.h"
#include "board/modules/fan_tuning.h"
#include "board/modules/flash_driver.h"
#include "board/modules/forms/forms_driver.h"
#include "board/modules/hardware/hardware_model.h"
#include "board/modules/image_resources.h"
#include "board/modules/input_panel/input_panel.h"
#include "board/modules/legacy_bios/legacy_bios.h"
#include "board/modules/network.h"
#include "board/modules/oem_badging.h"
#include "board/modules/pointer_device.h"
#include "board/modules/raid/raid_driver.h"
#include "board/modules/tpm_info.h"
#include "board/modules/tuning_estimate.h"
#include "platform/status_code.h"

void InstallBoardModules() {
    InstallBoardForms();
    InstallHardwareModel();
    InstallFanTuning();
    InstallTuningEstimate();
    InstallRaidDriver();
    InstallBootNotification();
    InstallConsoleControl();
    InstallConsoleFont();
    InstallFlashDriver();
    InstallPointerDevice();
    InstallInputPanel();
    InstallDigestService();
    InstallLegacyBios();
    InstallTpmInfo();
    InstallImageResources();
    InstallNetworkModules();
    InstallOemBadging();
    Trace("board: modules installed");
}
