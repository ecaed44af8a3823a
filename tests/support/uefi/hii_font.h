#pragma once

#include "platform/uefi/hii.h"

// HII Font with cells of the real size; every visible character is drawn as a solid block.
class FakeHiiFont : public EFI_HII_FONT_PROTOCOL {
public:
    FakeHiiFont();

private:
    EFI_STATUS StringToImage(UINT32 flags, const CHAR16* text, const EFI_FONT_DISPLAY_INFO* colors,
                             EFI_IMAGE_OUTPUT** image, UINTN x, UINTN y, EFI_HII_ROW_INFO** rows, UINTN* row_count,
                             UINTN*);
    EFI_STATUS GetGlyph(CHAR16 c, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** image, UINTN*);
};
