#pragma once

#include <string_view>

// Writes straight to the first serial port, waiting for room before each character.
void WriteToSerialPort(std::string_view text);
