#pragma once

// Creates the board's variables on a first start, and publishes the formset of board/forms with its driver.
void InstallBoardForms();
