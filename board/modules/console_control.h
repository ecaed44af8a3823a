#pragma once

void InstallConsoleControl();
