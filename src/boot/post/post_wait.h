// The first half of the power-on flow: up to the end of the boot time-out.
#pragma once

// Polls the hot keys while a key that is still in the keyboard controller finds its way to the console.
void DrainKeyboardController();

// Settles what has been asked for, and waits out the time-out or for a hot key. False when the external boot that
// another module asked for has to be given up, because the user is needed.
[[nodiscard]] bool RunPostWait();
