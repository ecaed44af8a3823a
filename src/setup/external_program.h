#pragma once

#include <functional>
#include <string_view>

// Lends the screen and the pointer to `run`, which boots or starts something, and takes them back when that returns:
// the video mode and the picture are then as they were.
void RunExternalProgram(const std::function<void()>& run);

// Starts the firmware's shell that way, or else the file `fallback` from any volume.
void LaunchShell(std::u16string_view fallback);
