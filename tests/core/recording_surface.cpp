// The recorder that the copy of the sampler writes into.
#include "tests/core/recorded_curve.h"

RecordingSurfaceType RecordingSurface;
