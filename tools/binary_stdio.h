// Standard input and output as plain bytes, so bezier-replay reads and writes the
// same bytes on every platform. The build picks one of binary_stdio_posix.cpp
// and binary_stdio_windows.cpp.
#pragma once

// Called once, before anything is read or written.
void UseBinaryStdio();
