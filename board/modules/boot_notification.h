#pragma once

// Logs each hand-over to a UEFI image, and each return from one.
void InstallBootNotification();
