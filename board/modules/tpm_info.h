#pragma once

// The record of a TPM 2.0 that is present, enabled and not yet owned.
void InstallTpmInfo();
