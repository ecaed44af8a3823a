// Lets other modules poll the POST hot keys.
#pragma once

// Member of HOOK_ENGINE_READY, and its undoing.
void InstallHotKeyStatusProtocol();
void UninstallHotKeyStatusProtocol();
