// POSIX streams carry bytes as they are: nothing to change.
#include "tools/binary_stdio.h"

void UseBinaryStdio() {}
