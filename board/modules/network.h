#pragma once

// What the platform's network drivers lack: an IP4 Config handle for each controller, and a driver that carries IPv4
// inside the PPPoE session that OrvaPppoeData describes.
void InstallNetworkModules();
