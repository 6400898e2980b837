// Speed of the drawing core: the curve, the control line, the dot and one whole
// two-drag editor cycle, plus a one-sample-at-a-time curve with the same
// arithmetic to show what the four-lane code buys. Before anything is timed the
// scalar curve is checked against DrawCurve, so the comparison is between two
// routines that draw the same thing.
//
//   bezier-bench [benchmark flags]   check, then run the benchmarks
//   bezier-bench --check-only        check and exit (0 when they agree)
//   bezier-bench --curve-calls=N     N calls of DrawCurve, then N of the scalar
//                                    curve, then N one-pixel FillSpan calls (a
//                                    steep line's row), then the 40 long lines
//                                    of LongLines, nothing else: a fixed
//                                    workload for bench/curve-instructions.sh
//                                    under callgrind
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/editor.h"
#include "render/bezier.h"
#include "render/line.h"
#include "render/surface.h"
#include "tests/support/one_lane_curve.h"
#include "tests/support/packed_position.h"

// ---- the scalar curve ----------------------------------------------------------

// Pixel indices of the last traced scalar curve, in the order they were written.
static int32_t ScalarTrace[SampleCount];

// The same samples as DrawCurve, one at a time (tests/support/one_lane_curve.h:
// the same parameter for every sample, the same grouping of every product and
// sum, each rounded to single on its own), put on the surface with the same
// round-to-nearest-even conversion.
template <bool Trace>
static void ScalarCurve() {
  const ControlPointSet& p = ControlPoints;
  if (!CurveInsideSurface(p)) return;
  int sample = 0;
  SampleCurveOneLane(p, [&](float, float x, float y) {
    const int32_t column = _mm_cvtss_si32(_mm_set_ss(x));  // nearest, ties to even
    const int32_t row = _mm_cvtss_si32(_mm_set_ss(y));
    const int32_t index = row * SurfaceWidth + column;
    Surface[index] = CurveColour;
    if (Trace) ScalarTrace[sample++] = index;
  });
}

// Out of line, so callgrind can count it as one function like DrawCurve.
__attribute__((noinline)) void DrawCurveScalar() { ScalarCurve<false>(); }

// ---- the check -------------------------------------------------------------------

static void SetPoints(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                      float y3) {
  ControlPoints = {{x0, y0, 0.0f}, {x1, y1, 0.0f}, {x2, y2, 0.0f}, {x3, y3, 0.0f}};
}

// One set of control points: DrawCurve on a black surface must write exactly the
// pixels the scalar curve writes. Every write has the same colour, so the order of
// DrawCurve's writes cannot be seen from here (the core's tests check it on a
// recording copy of the sampler); the scalar trace is in sample order.
static bool SameCurve(const char* what) {
  std::memset(Surface, 0, sizeof Surface);
  ScalarCurve<true>();
  std::memset(Surface, 0, sizeof Surface);
  DrawCurve();
  for (int k = 0; k < SampleCount; ++k) {
    const int32_t index = ScalarTrace[k];
    if (index < 0 || index >= SurfacePixelCount || Surface[index] != CurveColour) {
      std::fprintf(stderr,
                   "bezier-bench: %s: sample %d of the scalar curve is at pixel (%d, %d), "
                   "which DrawCurve did not write\n",
                   what, k + 1, index % SurfaceWidth, index / SurfaceWidth);
      return false;
    }
  }
  for (int k = 0; k < SampleCount; ++k) Surface[ScalarTrace[k]] = 0;
  for (int32_t index = 0; index < SurfacePixelCount; ++index) {
    if (Surface[index] != 0) {
      std::fprintf(stderr,
                   "bezier-bench: %s: DrawCurve wrote pixel (%d, %d), which the scalar curve "
                   "did not\n",
                   what, index % SurfaceWidth, index / SurfaceWidth);
      return false;
    }
  }
  return true;
}

static bool ScalarMatchesDrawCurve() {
  struct Case {
    const char* what;
    float p[8];
  };
  ControlPoints = StartControlPoints;
  if (!SameCurve("start-up points")) return false;
  static const Case Cases[] = {
      {"t = 0 never sampled", {0, 10, 426, 10, 853, 10, 1279, 10}},
      {"ties to even", {0, 0, 5, 0, 0, 1000, 5, 1000}},
      {"separate dots", {0, 0, 0, 0, 1279, 0, 1279, 0}},
      {"one point", {640, 512, 640, 512, 640, 512, 640, 512}},
      {"diagonal", {0, 0, 1279, 1023, 0, 1023, 1279, 0}},
  };
  for (const Case& c : Cases) {
    SetPoints(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
    if (!SameCurve(c.what)) return false;
  }
  // Every choice of the four points among the corners.
  static const float CornerX[4] = {0, 1279, 0, 1279};
  static const float CornerY[4] = {0, 0, 1023, 1023};
  for (int choice = 0; choice < 256; ++choice) {
    const int a = choice & 3, b = (choice >> 2) & 3, c = (choice >> 4) & 3, d = choice >> 6;
    SetPoints(CornerX[a], CornerY[a], CornerX[b], CornerY[b], CornerX[c], CornerY[c], CornerX[d],
              CornerY[d]);
    if (!SameCurve("corners")) return false;
  }
  // Pseudo-random positions, as the editor would store them (whole pixels).
  uint32_t seed = 12345;
  for (int n = 0; n < 200; ++n) {
    float p[8];
    for (int i = 0; i < 8; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const uint32_t limit = (i & 1) ? uint32_t(SurfaceHeight) : uint32_t(SurfaceWidth);
      p[i] = float((seed >> 8) % limit);
    }
    SetPoints(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    if (!SameCurve("random points")) return false;
  }
  std::memset(Surface, 0, sizeof Surface);
  return true;
}

// ---- the benchmarks ----------------------------------------------------------------

// Curves to time, by benchmark argument: 0 the program's start-up points (a small
// loop, its pixels fit in the first-level cache), 1 the curve of the editor cycle
// below, 2 one across most of the surface (1600 pixels in 1600 cache lines over
// hundreds of pages, so the stores' misses weigh more).
static void SetBenchPoints(int64_t which) {
  if (which == 0) ControlPoints = StartControlPoints;
  if (which == 1) SetPoints(200, 300, 260, 120, 600, 100, 700, 400);
  if (which == 2) SetPoints(100, 900, 300, 50, 1000, 1000, 1200, 100);
}

static void BM_DrawCurve(benchmark::State& state) {
  SetBenchPoints(state.range(0));
  for (auto _ : state) {
    DrawCurve();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SampleCount);
}
BENCHMARK(BM_DrawCurve)->DenseRange(0, 2);

static void BM_DrawCurveScalar(benchmark::State& state) {
  SetBenchPoints(state.range(0));
  for (auto _ : state) {
    DrawCurveScalar();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SampleCount);
}
BENCHMARK(BM_DrawCurveScalar)->DenseRange(0, 2);

static void BM_DrawLine(benchmark::State& state) {
  for (auto _ : state) {
    DrawLine(0, 0, SurfaceWidth - 1, SurfaceHeight - 1);  // corner to corner: 1024 rows
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawLine);

static void BM_PlotMarker(benchmark::State& state) {
  const uint32_t position = Pack(640, 512);
  for (auto _ : state) {
    PlotMarker(position);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlotMarker);

// Press, release, press, release: four dots, two lines and the curve.
static void BM_EditorCycle(benchmark::State& state) {
  PressCount = 0;
  for (auto _ : state) {
    OnButtonDown(Pack(200, 300));
    OnButtonUp(Pack(260, 120));
    OnButtonDown(Pack(600, 100));
    OnButtonUp(Pack(700, 400));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EditorCycle);

// 40 lines from the top row to the bottom one (1024 rows each), leaning either
// way by different amounts, some steep and some flat.
static void LongLines() {
  for (int32_t k = 0; k < 40; ++k)
    DrawLine(k * 31, 0, SurfaceWidth - 1 - k * 17, SurfaceHeight - 1);
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], "--curve-calls=", 14) == 0) {
    const long calls = std::strtol(argv[1] + 14, nullptr, 10);
    SetBenchPoints(1);
    for (long n = 0; n < calls; ++n) DrawCurve();
    for (long n = 0; n < calls; ++n) DrawCurveScalar();
    for (long n = 0; n < calls; ++n)
      FillSpan(int32_t(n % SurfaceWidth), int32_t(n % SurfaceWidth), int32_t(n % SurfaceHeight));
    LongLines();
    return 0;
  }
  if (!ScalarMatchesDrawCurve()) {
    std::fprintf(stderr, "bezier-bench: the scalar curve differs from DrawCurve; not timing\n");
    return 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--check-only") == 0) {
    std::printf("bezier-bench: the scalar curve writes the same pixels as DrawCurve\n");
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
