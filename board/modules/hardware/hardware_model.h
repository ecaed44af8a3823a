#pragma once

// Makes the emulated PC look like an AM4 desktop board: its registers, sensors, fans, memory modules and drives.
void InstallHardwareModel();
