#pragma once

// The first of the wizard's four overclocking panes.
void ShowOcTab();
