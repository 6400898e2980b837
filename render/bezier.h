// The cubic Bezier sampler: 1600 dots of the curve of the four control points,
// computed four at a time with SSE, bit-for-bit the same on every build.
#pragma once

#include <cstdint>

#include "render/surface.h"

// A point in client pixels (origin top-left, y downwards); z is always 0.
struct ControlPoint {
  float x, y, z;
};

struct ControlPointSet {
  ControlPoint P0;  // start of the curve
  ControlPoint P1;  // first handle
  ControlPoint P2;  // second handle
  ControlPoint P3;  // end of the curve
};

// Where the control points are when the program starts.
constexpr ControlPointSet StartControlPoints = {
    {50.0f, 50.0f, 0.0f},
    {25.0f, 150.0f, 0.0f},
    {150.0f, 150.0f, 0.0f},
    {125.0f, 50.0f, 0.0f},
};

// Written by the editor, read by DrawCurve. Starts as StartControlPoints.
extern ControlPointSet ControlPoints;

constexpr int16_t SampleCount = 1600;  // a multiple of four: 400 passes

// A point inside the surface; a NaN coordinate counts as outside.
inline bool PointInsideSurface(const ControlPoint& point) {
  return point.x >= 0.0f && point.x <= float(SurfaceWidth - 1) && point.y >= 0.0f &&
         point.y <= float(SurfaceHeight - 1);
}

// Only a curve whose four points lie inside the surface is drawn: every sample
// is a convex combination of the points, so it lies inside too, and no sample
// needs a test of its own.
inline bool CurveInsideSurface(const ControlPointSet& p) {
  return PointInsideSurface(p.P0) && PointInsideSurface(p.P1) && PointInsideSurface(p.P2) &&
         PointInsideSurface(p.P3);
}

// Plots 1600 samples in CurveColour, t advancing from 1/1600 in steps of 1/1600
// (each step a rounded single addition, so t drifts just below k/1600 and never
// reaches 0 or 1). Draws nothing unless CurveInsideSurface(ControlPoints).
void DrawCurve();
