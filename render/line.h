// The control-line rasteriser: one run of LineColour per row, in 16.16 fixed point.
#pragma once

#include <cstdint>

// Writes LineColour into the columns min(xa,xb) .. max(xa,xb)-1 of row (just the
// one column when xa == xb). Writes nothing unless both columns and the row lie
// inside the surface.
void FillSpan(int32_t xa, int32_t xb, int32_t row);

// Draws the line between (x1,y1) and (x2,y2), either order, one FillSpan per row.
// Writes nothing unless both end points lie inside the surface.
void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
