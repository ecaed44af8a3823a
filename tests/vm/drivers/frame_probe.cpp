// For the benchmark: reports each frame with the time since the last key, and publishes the formset in its own file.

#include <utility>

#include "platform/firmware_files.h"
#include "platform/hardware.h"
#include "platform/image_main.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/console.h"
#include "platform/uefi/hii.h"

namespace {

constexpr EFI_GUID kFormSetSection = Guid("7D1B9C44-52E8-4A07-B6F3-0C98A2E51D6F");
constexpr std::chrono::microseconds kCalibrationTime{50'000};

decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt) gBlt;
decltype(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::ReadKeyStrokeEx) gReadKey;

UINT64 gTicksPerMicrosecond;
UINT64 gKeyTime;
UINT64 gLastBltTime;
UINT64 gPixels;

EFI_STATUS EFIAPI Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                      EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN source_x, UINTN source_y, UINTN target_x,
                      UINTN target_y, UINTN width, UINTN height, UINTN delta) {
    const EFI_STATUS status =
        gBlt(self, buffer, operation, source_x, source_y, target_x, target_y, width, height, delta);
    if (operation == EfiBltBufferToVideo) {
        gPixels += width * height;
        gLastBltTime = ReadTimeStampCounter();
    }
    return status;
}

// A frame is over when the keyboard is polled again.
EFI_STATUS EFIAPI ReadKey(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, EFI_KEY_DATA* key) {
    if (gPixels != 0) {
        Trace("probe: frame %d us %d pixels", (gLastBltTime - gKeyTime) / gTicksPerMicrosecond,
              std::exchange(gPixels, 0));
    }
    const EFI_STATUS status = gReadKey(self, key);
    if (!EFI_ERROR(status)) {
        Trace("probe: key");
        gKeyTime = ReadTimeStampCounter();
    }
    return status;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    const UINT64 start = ReadTimeStampCounter();
    Stall(kCalibrationTime);
    gTicksPerMicrosecond = (ReadTimeStampCounter() - start) / kCalibrationTime.count();

    gBlt = std::exchange(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>()->Blt, Blt);
    gReadKey = std::exchange(HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle)->ReadKeyStrokeEx,
                             ReadKey);

    if (PoolBuffer forms; !EFI_ERROR(ReadOwnFreeformSection(kFormSetSection, forms))) {
        const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
        EFI_HII_HANDLE handle = nullptr;
        return database->NewPackageList(database, forms.As<EFI_HII_PACKAGE_LIST_HEADER>(), gImageHandle, &handle);
    }
    return EFI_SUCCESS;
}
