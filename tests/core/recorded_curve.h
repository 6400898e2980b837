// A second copy of the curve sampler, built from render/bezier.cpp itself with
// its pixel stores recorded in order instead of written (see recording_prefix.h),
// so the tests can check which pixel each sample goes to, sample by sample.
#pragma once

#include <cstdint>
#include <vector>

#include "render/bezier.h"

struct RecordedWrite {
  int32_t index;
  uint32_t value;
};

struct RecordingSurfaceType {
  struct Slot {
    int32_t index;
    std::vector<RecordedWrite>* writes;
    void operator=(uint32_t value) const { writes->push_back({index, value}); }
  };
  Slot operator[](int32_t index) { return {index, &writes}; }
  std::vector<RecordedWrite> writes;
};

extern RecordingSurfaceType RecordingSurface;
extern ControlPointSet RecordingControlPoints;  // what the copy reads
void RecordingDrawCurve();
