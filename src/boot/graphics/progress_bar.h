#pragma once

#include "boot/graphics/post_graphics.h"

// The progress bar under the logo.
struct PROGRESS_BAR_STATE {
    PixelRect Area;
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor{};
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL FrameColor{};
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL BarColor{};
    UINTN Step = 0;
    UINTN Filled = 0;
    bool LogoShown = false;
    bool Defined = false;
};

extern PROGRESS_BAR_STATE gProgressBarState;

// Advances the bar by one step. It is drawn only while the logo is on the screen and the step still fits.
void DrawProgressBar();
