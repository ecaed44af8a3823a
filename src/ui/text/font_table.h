#pragma once

#include <optional>

#include "platform/uefi/types.h"

class SkTypeface;

// The font files, in the order in which they are loaded.
inline constexpr EFI_GUID kRegularFontGuid = Guid("10131007-9EDD-469F-A07A-6D875C1FF85F");
inline constexpr EFI_GUID kBoldFontGuid = Guid("5C617E2E-B148-41C2-A6BA-886BC6A09420");
// Light, with digits of one width: for the clock and other large readings. It has no Asian characters.
inline constexpr EFI_GUID kDisplayFontGuid = Guid("F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1");

// Fills the font table from the firmware volumes; a missing file leaves an entry without a typeface, which the lookup
// passes over. The display face is read when it is first asked for.
void LoadSetupFonts();
// Empties the table and the glyph cache.
void ReleaseSetupFonts();

// The font's typeface, or else that of the first entry, or else the built-in font. Valid until ReleaseSetupFonts.
SkTypeface* FindTypeface(const std::optional<EFI_GUID>& font);
