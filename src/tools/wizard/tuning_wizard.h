#pragma once

void OpenTuningWizard();

// After the restart that the RAID tab asked for. The wizard opens on that tab for the rest of the boot.
void OpenRaidWizard();
