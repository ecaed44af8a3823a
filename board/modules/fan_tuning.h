#pragma once

// Answers the fan page's Optimize All: finds the lowest duty at which each fan still turns, and stores it.
void InstallFanTuning();
