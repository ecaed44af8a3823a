#pragma once

#include "boot/graphics/image_decoders.h"

// The decoded size of the last picture that DrawPostLogo drew; the overclock badge is placed by it.
extern PixelSize gLastLogoSize;

// Members of HOOK_DRAW_QUIET_BOOT_LOGO, as are those of overclock_badge.h.

// The board's logo, other modules' badges and the line that names the setup keys; publishes the logo as the BGRT.
void DrawPostLogo();
// Stands in for that line on screens where it would be too small to read.
void DrawUhdPostImage();

// Whether the quiet-boot setting asks for the scaled logo in the monitor's own mode.
bool IsScaledLogoMode();
