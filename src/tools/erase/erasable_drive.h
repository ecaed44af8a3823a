// The solid-state drives that can be returned to their factory state.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/uefi/types.h"

enum SECURE_ERASE_RESULT {
    ERASE_OK = 0,
    ERASE_FROZEN = 1,
    ERASE_SET_PASSWORD_FAILED = 2,
    ERASE_IDENTIFY_FAILED = 4,
    ERASE_UNIT_FAILED = 5,
    ERASE_PREPARE_FAILED = 6,
    ERASE_NOT_SUPPORTED = 7,
};

enum class EraseState { kReady, kNotSupported, kFrozen, kLocked };

class SECURE_ERASE_DRIVE {
public:
    virtual ~SECURE_ERASE_DRIVE() = default;

    // Destroys all data. `lba_format` is an index into LbaFormats and means nothing to a drive that has none.
    virtual SECURE_ERASE_RESULT Erase(UINT8 lba_format) = 0;

    const CHAR16* StateText() const;

    std::u16string PortName;
    std::u16string ModelName;
    std::u16string CapacityText;
    EraseState State = EraseState::kNotSupported;
    std::chrono::seconds EstimatedTime = std::chrono::minutes(8);
    // A label for each sector size that an NVMe namespace can be formatted with.
    std::vector<std::u16string> LbaFormats;
};

using SecureEraseDrives = std::vector<std::unique_ptr<SECURE_ERASE_DRIVE>>;

// NVMe namespaces first, then SATA drives. An NVMe controller that does not answer ends the scan.
SecureEraseDrives ScanSecureEraseDrives();
