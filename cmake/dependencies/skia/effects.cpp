// The library registers its effects by name only to read them back from a serialized picture or filter, which this
// firmware never does; the registrations alone pulled every effect's code into the image.
#include "SkFlattenable.h"

void SkFlattenable::PrivateInitializer::InitEffects() {}
