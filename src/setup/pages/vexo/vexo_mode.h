// VEXO Mode: the whole machine on one screen, as the alternative to the Advanced frame.
#pragma once

// At every entry into setup. The page, gRun.VexoModePage, is built when it is first shown.
void PrepareVexoMode();

void SwitchToVexoMode();
// Takes the page's choices along.
void SwitchToAdvancedMode();

// Hands the chosen tuning mode to the board and puts the dragged boot order into the cache.
void CommitVexoMode();
// Drops both, and shows what the cache holds.
void ReloadVexoMode();
