// The page that lists the solid-state drives and, after two questions, erases one.
#pragma once

// Scans the drives, once a run. Unless the SATA ports are in AHCI mode there is no page for the two below to open.
void InitSecureErase();

void OpenSecureErasePage();

// Opens the page after the restart that thaws a frozen drive.
void ResumeSecureErase();
