#pragma once

// Installs every stand-in module, as a real board's firmware would have before the setup driver starts.
void InstallBoardModules();
