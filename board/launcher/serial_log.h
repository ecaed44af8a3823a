#pragma once

// Keeps the stock firmware's terminal off the serial ports.
void ClaimSerialPort();

// Writes the board's status codes and debug lines to the first serial port until boot services end, each line after
// "[SSSSS.UUUUUU] ": the seconds since the log started, by the time-stamp counter.
void StartSerialLog();
