#pragma once

#include <string>

#include "platform/bytes.h"

// Leaves the file in the root folder of every drive on the board's own USB controllers. A failure is only traced.
void CopyFileToUSB(const std::u16string& name, ByteSpan data);
