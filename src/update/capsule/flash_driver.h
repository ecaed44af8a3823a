// The hand-over of a capsule file to the flash driver inside it. Nothing here draws.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/bytes.h"

struct BIOS_IDENTITY {
    std::u16string Model;
    std::u16string Version;
    std::u16string Date;
};

// The firmware image of a capsule; any other file is taken for a bare image.
ByteSpan FirmwareImageOf(ByteSpan file);

// Starts the file's flash driver in place of the installed one. LoadImage decides whether it is to be trusted.
EFI_STATUS LoadFlashDriverFromCapsule(ByteSpan file);

// The image that the installed flash driver belongs to.
std::optional<BIOS_IDENTITY> ReadFlashDriverIdentity();

// EFI_UNSUPPORTED when the driver finds that the file does not fit this board.
EFI_STATUS VerifyFlashImage(ByteSpan file);

using FlashProgress = std::function<void(UINT32 done, UINT32 total)>;

// Locks the keyboard for good, and writes the file. EFI_UNSUPPORTED when the driver refuses; `reason` then has its
// words.
EFI_STATUS WriteFlashImage(ByteSpan file, const FlashProgress& on_progress, std::u16string& reason);

// After a successful write: resets when `notify_user` returns, or after five seconds.
[[noreturn]] void ResetAfterUpdate(const std::function<void()>& notify_user);

[[noreturn]] void ResetCold();
