// Signalled, for other modules to watch, at fixed points of the power-on sequence and of setup.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID kBootFlowDecidedGuid = Guid("FEF8E123-4A35-404C-9495-DCCE763711EF");
inline constexpr EFI_GUID kBeforePostWaitGuid = Guid("1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D");
inline constexpr EFI_GUID kAfterPostWaitGuid = Guid("CAD40D6E-C871-4398-910D-2D74EE94711A");
inline constexpr EFI_GUID kFirstBootAttemptReturnedGuid = Guid("C48D651C-9D0E-4CE7-AD39-EDD1AB836B30");

inline constexpr EFI_GUID kBeforeSaveGuid = Guid("F7AE935C-E0CF-42C6-A634-E92D73AEB107");
inline constexpr EFI_GUID kAfterSaveGuid = Guid("D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1");
inline constexpr EFI_GUID kPreviousValuesLoadedGuid = Guid("AD138458-C1BF-4D2A-A806-6DFDA004024F");
inline constexpr EFI_GUID kDefaultsLoadedGuid = Guid("855FBEB3-0535-4A69-9B6C-2A90E5739707");
