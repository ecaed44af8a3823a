#pragma once

#include <string>

// The present settings as a text file: a byte order mark, the time, and a "prompt [value]" line for each. Empty when
// there are none.
std::u16string BuildSettingsExport();
