// The page that lists the solid-state drives and, after two questions, erases one.
#pragma once

// Scans the drives, once a run. Where the board's settings rule the tool out, the two entries below do nothing.
void InitSecureErase();

void OpenSecureErasePage();

// Opens the page after the restart that thaws a frozen drive.
void ResumeSecureErase();
