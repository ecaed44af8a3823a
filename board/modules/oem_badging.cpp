#include "board/modules/oem_badging.h"

#include "platform/firmware_files.h"
#include "platform/modules/oem_badging.h"
#include "platform/services.h"

namespace {

EFI_STATUS EFIAPI FindImage(OEM_BADGING_PROTOCOL*, UINT32* instance, OEM_BADGING_PROTOCOL::Format* format,
                            UINT8** image, UINTN* size, UINT32* placement, UINTN* x, UINTN* y) {
    const std::vector<OEM_BADGE> badges = LoadArray<OEM_BADGE>(ReadVariable(kOemBadgesVariable).value_or(Bytes()));
    while (*instance < badges.size()) {
        const OEM_BADGE& badge = badges[(*instance)++];
        if (PoolBuffer file = ReadFirmwareFileSection(badge.File)) {
            *format = file[0] == 'B' ? OEM_BADGING_PROTOCOL::kBmp : OEM_BADGING_PROTOCOL::kJpeg;
            *size = file.size();
            *image = file.Release();
            *placement = badge.Placement;
            *x = static_cast<UINTN>(badge.X);
            *y = static_cast<UINTN>(badge.Y);
            return EFI_SUCCESS;
        }
    }
    return EFI_NOT_FOUND;
}

OEM_BADGING_PROTOCOL gBadging{FindImage};

}  // namespace

void InstallOemBadging() {
    InstallProtocol(&gBadging);
}
