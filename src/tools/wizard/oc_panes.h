// The overclocking tab of the wizard's page.
#pragma once

#include "setup/items/page_table.h"

namespace wizard {

inline constexpr UINT32 kFirstOcPaneKey = 0xD80A;

PAGE_ELEMENT BuildOcContainer();

// The processor's and the memory's facts, once a boot.
void FillWizardSystemInfo();
void HideOcSteps();
// Once a boot: the system's texts make way for a while to a turning ring.
void StartOcAnalysis();

}  // namespace wizard
