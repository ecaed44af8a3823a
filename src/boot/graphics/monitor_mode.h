#pragma once

// Sets the video mode that suits the monitor's preferred timing, else 1024 x 768, and clears the screen. A monitor
// with EDID keeps its mode unless the logo is scaled. Also a member of both before-boot hooks.
void SetGopModeFromEdid();
