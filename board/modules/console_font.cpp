#include "board/modules/console_font.h"

#include "board/modules/board_resources.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/hii.h"

void InstallConsoleFont() {
    const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    const auto* packages =
        reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(BoardPackageList(board_resource::kConsoleFont));
    EFI_HII_HANDLE handle = nullptr;
    if (!database || !packages || EFI_ERROR(database->NewPackageList(database, packages, nullptr, &handle))) {
        Trace("Cannot register the console font");
    }
}
