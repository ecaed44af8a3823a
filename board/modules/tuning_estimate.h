#pragma once

// The overclocking module behind the tuning wizard: it picks a core ratio and a memory rate for the user's answers.
void InstallTuningEstimate();
