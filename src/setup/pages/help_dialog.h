#pragma once

// The list of the keys.
void ShowGeneralHelp();
