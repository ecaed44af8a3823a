#pragma once

// FLASH_DRIVER_PROTOCOL over the board's flash chip, describing the firmware that this code was built with.
void InstallFlashDriver();
