#pragma once

// The pointer module, over USB tablets and mice. It is installed even when none is plugged in.
void InstallPointerDevice();
