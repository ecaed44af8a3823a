#pragma once

// Keeps the stock firmware's terminal off the serial ports.
void ClaimSerialPort();

// Writes the board's status codes and debug lines to the first serial port until boot services end.
void StartSerialLog();
