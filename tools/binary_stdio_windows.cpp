// Windows opens the standard streams in text mode: CR LF on output, and a Ctrl-Z
// byte ends the input. Binary mode gives both builds the same bytes.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "tools/binary_stdio.h"

void UseBinaryStdio() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
}
