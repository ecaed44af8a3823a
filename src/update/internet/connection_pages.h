// The pages that ask how the board reaches the network.
#pragma once

#include <functional>

// `on_result` is told whether the update server was reached. Cancel goes back without calling it.
void ShowConnectionTypePage(std::function<void(bool connected)> on_result);
