#include "board/modules/legacy_bios/legacy_bios.h"

#include <algorithm>

#include "board/modules/legacy_bios/legacy_devices.h"
#include "board/modules/legacy_bios/legacy_options.h"
#include "boot/board_setup.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"

namespace {

constexpr std::chrono::seconds kNoticeTime{2};

LegacyDevices gDevices;

const StateReset kReset([] { gDevices = {}; });

EFI_STATUS EFIAPI GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, UINT16* hdd_count, HDD_INFO** hdd_info, UINT16* bbs_count,
                             BBS_TABLE** bbs_table) {
    *hdd_count = 0;
    *hdd_info = nullptr;
    *bbs_count = static_cast<UINT16>(gDevices.Table.size());
    *bbs_table = gDevices.Table.data();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*, UINT32, void*) {
    const auto next = std::ranges::min_element(gDevices.Table, {},
                                               [](const BBS_TABLE& entry) -> UINT16 { return entry.BootPriority; });
    if (next == gDevices.Table.end() || next->BootPriority >= BBS_DO_NOT_BOOT_FROM) {
        return EFI_NOT_FOUND;
    }
    next->BootPriority = BBS_UNPRIORITIZED_ENTRY;

    const std::string& name = gDevices.Names[next - gDevices.Table.begin()];
    Trace("board: legacy boot from %a", name);
    const std::u16string notice = Format(u"The virtual board cannot run the legacy boot code of %a.\r\n", name);
    gST->ConOut->OutputString(gST->ConOut, notice.c_str());
    Stall(kNoticeTime);
    return EFI_UNSUPPORTED;
}

EFI_LEGACY_BIOS_PROTOCOL gLegacyBiosInterface{.LegacyBoot = LegacyBoot, .GetBbsInfo = GetBbsInfo};

}  // namespace

void InstallLegacyBios() {
    if (ReadStoredSetupByte(kSetupCsmMode) != CSM_MODE_DISABLED) {
        gDevices = FindLegacyDevices();
        InstallProtocol(&gLegacyBiosInterface);
    }
    RefreshLegacyOptions(gDevices.Table);
}
