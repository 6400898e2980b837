/* Tells the Wine tests where the program's window is, as Win32 itself sees it:
 * the outer rectangle and the client area's origin and size, in screen
 * coordinates. Under Wine without a window manager the frame is Wine's own, so
 * this is the one reliable way to find where the client area lies on the X screen.
 *
 * usage: e2e-window-info.exe
 * Prints "window LEFT TOP RIGHT BOTTOM" and "client X Y WIDTH HEIGHT"; exits 1
 * when no window of class "Bezier" with the program's title exists. */
#include <windows.h>
#include <stdio.h>

int main(void) {
  HWND window = FindWindowA("Bezier", "Bezier curves  sse2");
  if (!window) {
    fprintf(stderr, "e2e-window-info: no Bezier window\n");
    return 1;
  }
  RECT outer;
  RECT client;
  POINT origin = {0, 0};
  if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client) || !ClientToScreen(window, &origin)) {
    fprintf(stderr, "e2e-window-info: cannot read the window's geometry\n");
    return 1;
  }
  printf("window %ld %ld %ld %ld\n", (long)outer.left, (long)outer.top, (long)outer.right, (long)outer.bottom);
  printf("client %ld %ld %ld %ld\n", (long)origin.x, (long)origin.y, (long)(client.right - client.left),
         (long)(client.bottom - client.top));
  fflush(stdout);
  return 0;
}
