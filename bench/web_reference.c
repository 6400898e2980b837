/* The reference for the page's frame loop at rest: the same pause of 2 ms,
   through the browser, pass after pass, and nothing else. */
#include <emscripten.h>

int main(void) {
  for (;;) emscripten_sleep(2);
}
