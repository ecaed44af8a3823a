#pragma once

// The on-screen keyboard and keypad.
void InstallInputPanel();
