// The curve sampler. Every product and sum is one SSE operation rounded on its
// own (the build passes -ffp-contract=off so nothing is fused), the parameter
// advances by one vector addition per pass, and the four samples of a pass become
// pixels together, by the processor's round-to-nearest-even conversion, never by
// a truncating cast.
//
// The core tests compile this file a second time, with Surface, ControlPoints
// and DrawCurve renamed by tests/core/recording_prefix.h so that its stores are
// recorded in order. Every other name defined here must stay static: a new
// external name would be defined twice in the core tests.
#include "render/bezier.h"

#include <emmintrin.h>

#include <algorithm>

#include "render/surface.h"

ControlPointSet ControlPoints = StartControlPoints;

alignas(16) static const float Ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
alignas(16) static const float Threes[4] = {3.0f, 3.0f, 3.0f, 3.0f};
alignas(16) static const float Fours[4] = {4.0f, 4.0f, 4.0f, 4.0f};
alignas(16) static const float LaneMultipliers[4] = {1.0f, 2.0f, 3.0f, 4.0f};
// 16-bit pairs (1, SurfaceWidth): against a lane holding (row << 16) | column, one
// multiply-add of pairs gives column + row * SurfaceWidth in 32 bits.
alignas(16) static const int16_t IndexWeights[8] = {1, SurfaceWidth, 1, SurfaceWidth,
                                                    1, SurfaceWidth, 1, SurfaceWidth};
static_assert(SurfaceWidth < 32768 && SurfaceHeight < 32768, "rows and columns fit signed 16 bits");

// Working values, rebuilt by every call before they are read.
static float CurveStep;
alignas(16) static float StepVector[4];
alignas(16) static float ParamVector[4];
alignas(16) static float B0[4];
alignas(16) static float B1[4];
alignas(16) static float B2[4];
alignas(16) static float B3[4];
alignas(16) static float SampleX[4];
alignas(16) static float SampleY[4];

// Bernstein weights of the four parameters in ParamVector.
static inline void ComputeBasis4() {
  const __m128 t = _mm_load_ps(ParamVector);
  const __m128 threes = _mm_load_ps(Threes);
  const __m128 u = _mm_sub_ps(_mm_load_ps(Ones), t);
  const __m128 uu = _mm_mul_ps(u, u);
  _mm_store_ps(B0, _mm_mul_ps(u, uu));
  _mm_store_ps(B1, _mm_mul_ps(_mm_mul_ps(uu, threes), t));
  const __m128 tt = _mm_mul_ps(t, t);
  _mm_store_ps(B2, _mm_mul_ps(_mm_mul_ps(u, threes), tt));
  _mm_store_ps(B3, _mm_mul_ps(tt, t));
}

// One coordinate of the four samples: (c0*B0 + c1*B1) + (c2*B2 + c3*B3).
static inline __m128 WeighCoordinate(float c0, float c1, float c2, float c3) {
  const __m128 near = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(c0), _mm_load_ps(B0)),
                                 _mm_mul_ps(_mm_set1_ps(c1), _mm_load_ps(B1)));
  const __m128 far = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(c2), _mm_load_ps(B2)),
                                _mm_mul_ps(_mm_set1_ps(c3), _mm_load_ps(B3)));
  return _mm_add_ps(near, far);
}

static inline void EvaluatePoints4() {
  const ControlPointSet& p = ControlPoints;
  _mm_store_ps(SampleX, WeighCoordinate(p.P0.x, p.P1.x, p.P2.x, p.P3.x));
  _mm_store_ps(SampleY, WeighCoordinate(p.P0.y, p.P1.y, p.P2.y, p.P3.y));
}

// Writes the four pixels of the pass, lane 0 first, so the samples land in order.
// The four conversions round to nearest, ties to even, like the one-lane form.
static inline void PutCurvePixel() {
  const __m128i column = _mm_cvtps_epi32(_mm_load_ps(SampleX));
  const __m128i row = _mm_cvtps_epi32(_mm_load_ps(SampleY));
  // SSE2 has no 32-bit lane multiply; inside the surface both halves are small
  // non-negative numbers, so the 16-bit multiply-add is exact.
  const __m128i weights = _mm_load_si128(reinterpret_cast<const __m128i*>(IndexWeights));
  const __m128i index = _mm_madd_epi16(_mm_or_si128(_mm_slli_epi32(row, 16), column), weights);
  // The shuffles 0x55, 0xAA and 0xFF bring lanes 1, 2 and 3 down to lane 0.
  Surface[uint32_t(_mm_cvtsi128_si32(index))] = CurveColour;
  Surface[uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 0x55)))] = CurveColour;
  Surface[uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 0xAA)))] = CurveColour;
  Surface[uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(index, 0xFF)))] = CurveColour;
}

// Records the box of the four points as written, once per curve, so the
// per-sample path stays as it is. Each sample is a convex combination of the
// points, off by float rounding far below half a pixel, so it rounds to a column
// from the floor of the smallest x to one past the largest, and likewise rows.
// Plain comparisons, not std::min of an initializer list: that list is an array
// on the stack, which makes the stack protector guard DrawCurve, and its
// runtime would then be linked into the program for this function alone.
static float Smallest(float a, float b, float c, float d) {
  const float ab = a < b ? a : b;
  const float cd = c < d ? c : d;
  return ab < cd ? ab : cd;
}

static float Largest(float a, float b, float c, float d) {
  const float ab = a > b ? a : b;
  const float cd = c > d ? c : d;
  return ab > cd ? ab : cd;
}

static void MarkCurveBox() {
  const ControlPointSet& p = ControlPoints;
  const float left = Smallest(p.P0.x, p.P1.x, p.P2.x, p.P3.x);
  const float right = Largest(p.P0.x, p.P1.x, p.P2.x, p.P3.x);
  const float top = Smallest(p.P0.y, p.P1.y, p.P2.y, p.P3.y);
  const float bottom = Largest(p.P0.y, p.P1.y, p.P2.y, p.P3.y);
  MarkWritten(int32_t(left), int32_t(top), std::min(int32_t(right) + 2, SurfaceWidth),
              std::min(int32_t(bottom) + 2, SurfaceHeight));
}

void DrawCurve() {
  // One test here keeps every write inside the surface and the per-sample path
  // free of tests.
  if (!CurveInsideSurface(ControlPoints)) return;
  MarkCurveBox();

  CurveStep = 1.0f / float(SampleCount);
  const __m128 step = _mm_set1_ps(CurveStep);
  _mm_store_ps(StepVector, _mm_mul_ps(step, _mm_load_ps(Fours)));
  _mm_store_ps(ParamVector, _mm_mul_ps(step, _mm_load_ps(LaneMultipliers)));

  for (int pass = SampleCount >> 2; pass > 0; --pass) {
    ComputeBasis4();
    EvaluatePoints4();
    PutCurvePixel();
    _mm_store_ps(ParamVector, _mm_add_ps(_mm_load_ps(ParamVector), _mm_load_ps(StepVector)));
  }
}
