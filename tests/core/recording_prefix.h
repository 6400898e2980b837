// Read ahead of render/bezier.cpp (-include) for the recording copy: the
// sampler's names are renamed so the copy links beside the real one, and its
// stores into Surface go to the recorder.
#pragma once

#include <emmintrin.h>

#include "render/surface.h"
#include "tests/core/recorded_curve.h"

#define Surface RecordingSurface
#define ControlPoints RecordingControlPoints
#define DrawCurve RecordingDrawCurve
