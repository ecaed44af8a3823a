#pragma once

// Member of HOOK_SETUP_DATA_LOADED. From then on the text-mode date and numeric controls draw nothing, the numeric
// control only refreshes, and typed date digits are never committed.
void InstallRefreshHandlers();
bool AreRefreshHandlersInstalled();
