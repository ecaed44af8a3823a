#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/types.h"

// The data files that the board's modules publish at every boot. They lie in the board's firmware volume beside the
// modules' image, not in it: each byte of an image is copied and cleared several times on its way out of the volume.
namespace board_resource {
inline constexpr EFI_GUID kBoardForms = Guid("FF6B2EE3-F858-43B9-82D9-56AC44027C6B");
inline constexpr EFI_GUID kBoardFormsPresets = Guid("6CCDFF42-DDB4-4DFA-BC30-F21D5A8EBB5F");
inline constexpr EFI_GUID kRaidForms = Guid("F1A8267F-AE3E-40A6-BB37-AF1B0C0BB979");
inline constexpr EFI_GUID kConsoleFont = Guid("9EA81B44-B3F8-4917-9830-550FCE017EA6");
}  // namespace board_resource

// The raw section of one of the board's data files, read where the memory-mapped volume of the board's modules holds
// it, or else copied once out of whichever volume has it. It stays readable while the firmware runs; empty when no
// volume has the file.
ByteSpan BoardResource(const EFI_GUID& file);

// One of the board's HII package lists; null when its file is missing or shorter than the list says it is.
const UINT8* BoardPackageList(const EFI_GUID& file);

// The raw section of a valid file in a volume image, in place; nothing when the image does not hold it in a form that
// can be read without the volume's driver.
std::optional<ByteSpan> FindRawSectionInVolume(ByteSpan volume, const EFI_GUID& file);
