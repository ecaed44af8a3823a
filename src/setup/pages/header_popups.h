// The lists that drop from the language and LED buttons of the header bar.
#pragma once

#include "setup/items/item.h"

// A choice is stored, and shown on every page, at once.
void ShowLanguagePopup(const SETUP_ITEM& button);

// A choice goes into the cached settings.
void ShowLedPopup(const SETUP_ITEM& button);
