#pragma once

// Serves the image packages that the firmware volumes hold, each a raw file named by the package's GUID.
void InstallImageResources();
