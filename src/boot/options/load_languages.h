#pragma once

// Builds gLanguages from "PlatformLangCodes", else from "PlatformLang", else as English alone.
void LoadLanguages();
