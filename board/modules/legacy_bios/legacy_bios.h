#pragma once

// A Compatibility Support Module that keeps a BBS table, the legacy boot options and their device order as a real one
// does. It cannot run boot code: a legacy boot names the device whose turn it is, and fails.
void InstallLegacyBios();
