// The board's shell file. The emulator's stock firmware carries a shell under another name, which this starts.

#include "platform/device_path.h"
#include "platform/image_main.h"
#include "platform/services.h"
#include "platform/uefi/firmware_volume.h"

namespace {

constexpr EFI_GUID kStockShellFile = Guid("7C04A583-9E3E-4F1C-AD65-E05268D0B4D1");

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE self, EFI_SYSTEM_TABLE*) {
    for (const EFI_HANDLE volume : LocateHandles(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) {
        DevicePath path = DevicePath::OfHandle(volume).value_or(DevicePath());
        path.AppendRecord(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{.FvFileName = kStockShellFile});
        EFI_HANDLE shell = nullptr;
        if (!EFI_ERROR(gBS->LoadImage(false, self, path.get(), nullptr, 0, &shell))) {
            return gBS->StartImage(shell, nullptr, nullptr);
        }
    }
    return EFI_NOT_FOUND;
}
