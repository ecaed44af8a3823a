#include "board/modules/boot_notification.h"

#include "platform/modules/boot_notifications.h"
#include "platform/services.h"
#include "platform/status_code.h"

namespace {

void EFIAPI BeforeUefiBoot() {
    Trace("board: starting an image");
}

void EFIAPI AfterUefiBoot() {
    Trace("board: the image has returned");
}

BOOT_NOTIFICATION_PROTOCOL gBootNotification{BeforeUefiBoot, AfterUefiBoot};

}  // namespace

void InstallBootNotification() {
    InstallProtocol(&gBootNotification);
}
