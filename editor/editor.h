// The control-point editor: turns left-button presses and releases into the four
// control points, the white dots, the green control lines and, at the end of every
// second drag, the curve.
#pragma once

#include <cstdint>

struct MousePosition {
  uint16_t x, y;  // the two halves of a packed position, as they came
};

// Presses since the last drawn curve, modulo 256.
extern uint8_t PressCount;
// Where the button last went down and last came up; never reset.
extern MousePosition PressPosition;
extern MousePosition ReleasePosition;

// Both take the packed position of the button message (x low 16 bits, y high).
void OnButtonDown(uint32_t position);
void OnButtonUp(uint32_t position);
