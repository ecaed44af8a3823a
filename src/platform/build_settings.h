#pragma once

// What a board maker chooses when building the firmware. The values come from cmake/build_settings.cmake by way of
// src/driver/build_settings.cpp.in.
struct BUILD_SETTINGS {
    const char* Model;
    const char* VersionMajor;  // Two digits; the version is shown as both parts in a row.
    const char* VersionMinor;
    const char* Date;  // MM/DD/YYYY
    const char* ErasePassword;
    const char16_t* ConsoleLockWord;
    const char* PasswordSalt;
    unsigned PasswordRounds;
    const char* UpdateHost;
    const char* AlternateUpdateHost;
    const char* FallbackResolver;  // In dotted decimal.
    const char* AcpiOemTableId;
    unsigned AcpiOemRevision;
    unsigned AcpiCreatorRevision;
    const char* KnownCertificateDigests[2];  // SHA-256, in hexadecimal.
};

extern const BUILD_SETTINGS gBuildSettings;
