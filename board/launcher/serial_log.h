#pragma once

#include "platform/uefi/types.h"

// Keeps the stock firmware's terminal off the serial ports.
void ClaimSerialPort();
bool IsClaimedSerialPort(EFI_HANDLE handle);

// Writes the board's status codes and debug lines to the first serial port until boot services end, each line after
// "[SSSSS.UUUUUU] ": the seconds since the log started, by the time-stamp counter.
void StartSerialLog();

// The board's time of a time-stamp counter reading, in microseconds since the emulator started the machine; 0 before
// the log has started.
UINT64 CounterToMicroseconds(UINT64 counter);

// The counter's reading at the start of the log, from which its lines' times run.
UINT64 LogStartCounter();
