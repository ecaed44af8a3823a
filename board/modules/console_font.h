#pragma once

// Gives the text console the Cyrillic, Chinese, Japanese and Korean characters that the stock firmware's font lacks.
void InstallConsoleFont();
