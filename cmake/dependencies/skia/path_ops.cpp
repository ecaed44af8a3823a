// The library combines two paths only to simplify the clip of a canvas that asks for it, which none of this
// firmware's canvases does; the combining code and the intersection code behind it were 7 % of the image. So every
// operation reports here that it could not be done and leaves the result as it was, as the library's own contract
// allows.
#include "SkPathOps.h"

bool Op(const SkPath&, const SkPath&, SkPathOp, SkPath*) {
    return false;
}
