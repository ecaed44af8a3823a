#pragma once

// Answers the driver's port, memory, MSR, CPUID and PCD accesses from the model. Only the ports that a PC really has
// (keyboard controller, POST code, reset control) reach the emulator.
void InstallRegisterAccess();
