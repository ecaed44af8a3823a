#pragma once

// Asks, over the flash page, whether the update is to come from a storage device or from the internet.
void ShowUpdateMethodPage();
