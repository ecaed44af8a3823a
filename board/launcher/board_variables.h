#pragma once

// Gives the board, rather than the stock firmware, the say over the global variables that both care about.
void TakeOverBoardVariables();
