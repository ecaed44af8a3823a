// VEXO Mode: the whole machine on one screen, as the alternative to the Advanced frame.
#pragma once

// Builds gRun.VexoModePage.
void BuildVexoModePage();

void SwitchToVexoMode();
// Takes the page's choices along.
void SwitchToAdvancedMode();

// Hands the chosen tuning mode to the board and puts the dragged boot order into the cache.
void CommitVexoMode();
// Drops both, and shows what the cache holds.
void ReloadVexoMode();
