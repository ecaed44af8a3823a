#pragma once

// Shows the fan control page with freshly loaded profiles. What is chosen there reaches the fans at once, and NVRAM
// with the next save.
void OpenSorelFanPage();
