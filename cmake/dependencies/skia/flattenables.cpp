// The library registers its flattenable classes by name only to write nested ones into a serialized picture or to
// read them back, which this firmware never does: it draws no pictures and flattens a paint's effects only for the
// keys of its glyph cache, where no name is written. The registrations alone pulled every effect, the picture
// recorder and player and the picture shader into the image.
#include "SkFlattenable.h"

void SkFlattenable::InitializeFlattenablesIfNeeded() {}
