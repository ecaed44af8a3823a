#pragma once

// Opens the firmware update utility and returns; the setup's main loop then drives its pages.
void RunVexoFlash();
