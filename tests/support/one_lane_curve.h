// The curve of render/bezier.cpp computed one sample at a time, with the same
// single-precision arithmetic in the same grouping. The core tests check the
// sampler against it; the benchmark times it as the scalar baseline (and
// compiles it without vectorisation, see bench/CMakeLists.txt).
#pragma once

#include "render/bezier.h"

// The arithmetic of the one-lane curve: Add, Sub and Mul of two floats, each
// result rounded to single on its own. These plain operators give that with the
// options bezier_core requires of its users (no contraction into fused
// multiply-adds, SSE rather than x87 on i686).
struct PlainArithmetic {
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Mul(float a, float b) { return a * b; }
};

// Calls visit(t, x, y) for samples k = 1..SampleCount, in the order DrawCurve
// writes them: lane i of the first pass has t = (i+1) * step, and every pass
// adds 4 * step to each lane's t, never recomputing it from k.
template <typename Arithmetic = PlainArithmetic, typename Visit>
inline void SampleCurveOneLane(const ControlPointSet& p, Visit&& visit) {
  using A = Arithmetic;
  const float step = 1.0f / float(SampleCount);
  const float passStep = A::Mul(step, 4.0f);
  float params[4];
  for (int lane = 0; lane < 4; ++lane) params[lane] = A::Mul(step, float(lane + 1));
  for (int pass = SampleCount / 4; pass > 0; --pass) {
    for (int lane = 0; lane < 4; ++lane) {
      const float t = params[lane];
      const float u = A::Sub(1.0f, t);
      const float uu = A::Mul(u, u);
      const float b0 = A::Mul(u, uu);
      const float b1 = A::Mul(A::Mul(uu, 3.0f), t);
      const float tt = A::Mul(t, t);
      const float b2 = A::Mul(A::Mul(u, 3.0f), tt);
      const float b3 = A::Mul(tt, t);
      const float x = A::Add(A::Add(A::Mul(p.P0.x, b0), A::Mul(p.P1.x, b1)),
                             A::Add(A::Mul(p.P2.x, b2), A::Mul(p.P3.x, b3)));
      const float y = A::Add(A::Add(A::Mul(p.P0.y, b0), A::Mul(p.P1.y, b1)),
                             A::Add(A::Mul(p.P2.y, b2), A::Mul(p.P3.y, b3)));
      visit(t, x, y);
      params[lane] = A::Add(t, passStep);  // for the next pass
    }
  }
}
