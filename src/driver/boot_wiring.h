#pragma once

// Gives the engine the boot manager's knowledge of the boot, driver and legacy orders.
void WireBootManager();
