#pragma once

// Lets the platform ask for setup, and tell the user why, before the POST wait.
void CheckPlatformSetupRequest();
