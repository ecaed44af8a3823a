#include "tools/erase/erasable_drive.h"

#include "tools/erase/nvme_erase.h"
#include "tools/erase/sata_erase.h"

const CHAR16* SECURE_ERASE_DRIVE::StateText() const {
    switch (State) {
    case EraseState::kReady:
        return u"Ready";
    case EraseState::kNotSupported:
        return u"Not Supported";
    case EraseState::kFrozen:
        return u"Frozen";
    case EraseState::kLocked:
        return u"Locked";
    }
}

SecureEraseDrives ScanSecureEraseDrives() {
    SecureEraseDrives drives;
    if (!EFI_ERROR(ScanNvmeDrives(drives))) {
        ScanSataDrives(drives);
    }
    return drives;
}
