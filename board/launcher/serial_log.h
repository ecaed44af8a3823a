#pragma once

// Keeps the stock firmware's terminal off the serial ports.
void ClaimSerialPort();

// Writes every status code and debug line to the first serial port until boot services end.
void StartSerialLog();
