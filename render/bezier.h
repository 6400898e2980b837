// The cubic Bezier sampler: 1600 dots of the curve of the four control points,
// computed four at a time with SSE, bit-for-bit the same on every build.
#pragma once

#include <cstdint>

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

// Plots 1600 samples in CurveColour, t advancing from 1/1600 in steps of 1/1600
// (each step a rounded single addition, so t drifts just below k/1600 and never
// reaches 0 or 1). Draws nothing when
// a control point lies outside the surface: inside it, every sample does too.
void DrawCurve();
