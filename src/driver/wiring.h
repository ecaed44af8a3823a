// Plugs the upper layers into the small interfaces that the lower ones declare. Runs once, at the driver's entry.
#pragma once

void WireLayers();

// One for each *_wiring.cpp.
void WireBootManager();
void WireFavouritesAndSearch();
void WireFirmwareUpdate();
void WireGraphicalSetup();
void WireSetupPages();
void WireBoardInfo();
void WireTuningTools();
void WireHooks();
void WireInputPanel();
void WireInternetUpdate();
void WireStorageTools();
void WireTextScreen();
void WireTextForms();
