#pragma once

// Offers SHA-256.
void InstallDigestService();
