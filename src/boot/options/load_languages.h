#pragma once

// Builds gLanguages from "PlatformLangCodes", else from "PlatformLang", else as English alone. The list stays as it is
// when the codes have not changed since the last call.
void LoadLanguages();

// Gives every language of gLanguages its name and the name's string id. Adding a name to the driver's strings in every
// language is the dearest part of the list, and a boot that never shows a language list needs none of them, so this
// runs when a name is first wanted.
void NameLanguages();
