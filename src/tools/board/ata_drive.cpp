#include "tools/board/ata_drive.h"

#include "platform/bytes.h"
#include "platform/hardware.h"
#include "platform/modules/board_gpio.h"
#include "platform/print.h"
#include "platform/text.h"

std::u16string GetAtaModel(const ATA_IDENTIFY_DATA& identity) {
    Bytes characters = ToBytes(BytesOf(identity.Model));
    for (size_t i = 0; i < characters.size(); i += 2) {
        std::swap(characters[i], characters[i + 1]);
    }
    std::u16string model = Widen(LoadString8(characters));
    model.erase(model.find_last_not_of(u' ') + 1);
    return model;
}

UINT64 GetAtaCapacity(const ATA_IDENTIFY_DATA& identity) {
    constexpr UINT64 kUsualSectorSize = 512;
    if (!(identity.CommandSets & ATA_IDENTIFY_DATA::kAddressing48Bit)) {
        return identity.Sectors28 * kUsualSectorSize;
    }
    const bool long_sectors =
        (identity.SectorLayout & ATA_IDENTIFY_DATA::kLongSectorsMask) == ATA_IDENTIFY_DATA::kLongSectors;
    return identity.Sectors48 * (long_sectors ? identity.SectorWords * UINT64{sizeof(UINT16)} : kUsualSectorSize);
}

std::u16string FormatCapacity(UINT64 bytes) {
    const UINT64 tenths = bytes / 100'000'000;
    return Format(u"%d.%dGB", tenths / 10, tenths % 10);
}

bool IsM2SataDrivePresent() {
    const auto reads_low = [](UINT8 pin) {
        return !(ReadMmio<UINT32>(FchGpioRegister(pin)) & (kFchGpioLevel | kFchGpioOutputEnable));
    };
    return reads_low(kM2SataPin) && reads_low(kM2PresencePin);
}
