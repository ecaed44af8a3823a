#include "board/modules/flash_driver.h"

#include <algorithm>

#include "board/modules/flash_chip.h"
#include "platform/build_settings.h"
#include "platform/modules/flash_driver.h"
#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/text.h"

using namespace std::chrono_literals;

namespace {

constexpr size_t kSectorSize = 64 << 10;
// A real chip is far slower than a disk.
constexpr auto kSectorWriteTime = 30ms;
constexpr size_t kVolumeHeaderRoom = 512;
constexpr UINT32 kAccepted = 0;
constexpr UINT32 kRefused = 1;

UINT32 gOptionWord;
UINT32 gSectorsLeft;
FLASH_DRIVER_INFO gInfo;

// The interface passes no size. But the caller has found this driver inside the volume, so all of that is there.
ByteSpan VolumeOf(const void* file) {
    const auto* start = static_cast<const UINT8*>(file);
    const auto header = Load<FW_CAPSULE_HEADER>({start, sizeof(FW_CAPSULE_HEADER)});
    if (header->CapsuleGuid == FLASH_CAPSULE_GUID) {
        start += header->RomImageOffset;
    }
    return {start, ValidVolumeLength({start, kVolumeHeaderRoom}).value_or(0)};
}

UINT32 Refuse(const CHAR8* reason) {
    Trace("flash: %a", reason);
    gInfo.ErrorText = reason;
    return kRefused;
}

UINT32 Check(ByteSpan volume) {
    const auto* board = LocateProtocol<BOARD_IDENTITY_PROTOCOL>();
    if (!board || ViewOf(board->Model) != gBuildSettings.Model) {
        return Refuse("The image is for another board.");
    }
    if (!IsVolumeIntact(volume)) {
        return Refuse("The image is damaged.");
    }
    gSectorsLeft = AlignUp(volume.size(), kSectorSize) / kSectorSize;
    return kAccepted;
}

UINT32 EFIAPI VerifyImage(const void* file, FLASH_DRIVER_PROTOCOL::Progress, UINTN mode) {
    Trace("flash: VerifyImage, mode %d, options %08X", mode, gOptionWord);
    return Check(VolumeOf(file));
}

UINT32 EFIAPI UpdateFlash(const void* file, FLASH_DRIVER_PROTOCOL::Progress progress, UINTN mode) {
    Trace("flash: UpdateFlash, mode %d, options %08X", mode, gOptionWord);
    const ByteSpan volume = VolumeOf(file);
    if (Check(volume) != kAccepted) {
        return kRefused;
    }
    const std::optional<FlashChip> chip = FlashChip::Find();
    if (!chip || chip->size() < volume.size()) {
        return Refuse("The board has no flash chip that holds this image.");
    }
    // Should the power fail on the way, the launcher sees a bad CRC and falls back to its built-in volume.
    for (size_t offset = 0; offset < volume.size(); offset += kSectorSize) {
        const ByteSpan sector = volume.subspan(offset, std::min(kSectorSize, volume.size() - offset));
        if (const EFI_STATUS status = chip->Write(offset, sector); EFI_ERROR(status)) {
            return Refuse(status == EFI_WRITE_PROTECTED ? "The flash chip is write-protected."
                                                        : "The flash chip could not be written.");
        }
        Stall(kSectorWriteTime);
        --gSectorsLeft;
        progress();
    }
    return Equal(chip->ReadVolume().span(), volume) ? kAccepted : Refuse("The flash chip did not keep the image.");
}

FLASH_DRIVER_PROTOCOL gProtocol{nullptr, &gInfo, UpdateFlash, VerifyImage};

}  // namespace

void InstallFlashDriver() {
    gInfo = {.VersionPart1 = gBuildSettings.VersionMajor,
             .VersionPart2 = gBuildSettings.VersionMinor,
             .Date = gBuildSettings.Date,
             .OptionWord = &gOptionWord,
             .ProgressWord = &gSectorsLeft,
             .Model = gBuildSettings.Model,
             .ErrorText = ""};
    InstallProtocol(&gProtocol);
}
