#pragma once

// Finds the destination of every link that can lead out of its formset. To be run whenever formsets have come or gone.
void ResolveRefTargets();
