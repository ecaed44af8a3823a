#pragma once

// The choice of ports when the RAID driver runs, else the pane that offers to restart with it.
void ShowRaidTab();
