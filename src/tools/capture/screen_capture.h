#pragma once

// Saves what the screen shows to a USB drive of the user's choice, and returns to the page or dialog as it was.
void ScreenCaptureHotKey();
