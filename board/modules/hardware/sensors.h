#pragma once

// The hardware monitor and the voltage meters. Readings drift with time; the fans follow the chip, and the processor's
// temperature follows its voltage and its fan.
void InstallSensors();
