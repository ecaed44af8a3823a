// The optimized, manufacturing and user defaults.
#pragma once

#include "engine/variable_image.h"
#include "platform/variables.h"

struct PAGE_INFO;

// The stored values, overlaid with the controls' defaults and then with the "StdDefaults" or "MfgDefaults" store.
extern VariableImage gStdDefaults;
extern VariableImage gMfgDefaults;

// The orders that the platform's boot manager proposes.
inline constexpr VariableId kDefaultBootOrderVariable{u"DefaultBootOrder",
                                                      Guid("45CF35F6-0D6E-4D04-856A-0370A5B16F53")};
inline constexpr VariableId kDefaultLegacyDevOrderVariable{u"DefaultLegacyDevOrder",
                                                           Guid("3C4EAD08-45AE-4315-8D15-A60EAA8CAF69")};

// The language variable as it was when setup started or last saved.
extern Bytes gStoredLanguage;

// Builds both images. LoadDefaultImages also fills in the default orders and remembers the language.
EFI_STATUS BuildDefaultImages();
EFI_STATUS LoadDefaultImages();

// Writes the defaults of a page's controls into both images, and into the cache for variables from `first_new_index`
// on.
void ApplyPageControlDefaults(const PAGE_INFO& page, UINT32 first_new_index);

// Stores the cached values as the user defaults.
EFI_STATUS SaveUserDefaults();

// Copies the user defaults into the cache; a reset follows when setup ends.
void RestoreUserDefaults();
