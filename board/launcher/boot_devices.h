#pragma once

// Leaves one Boot#### option for each bootable volume, and none for the stock firmware's own menu. Options that a user
// or an operating system made stay as they are.
void RefreshBootOptions();
