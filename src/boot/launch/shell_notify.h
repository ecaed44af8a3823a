#pragma once

// While registered, a shell that starts gets a clean text console with a cursor.
void RegisterShellNotify();
void CloseShellNotify();
