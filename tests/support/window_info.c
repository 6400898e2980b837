/* Tells the Wine tests where the program's window is, as Win32 itself sees it:
 * the outer rectangle and the client area's origin and size, in screen
 * coordinates. Under Wine without a window manager the frame is Wine's own, so
 * this is the one reliable way to find where the client area lies on the X screen.
 *
 * usage: e2e-window-info.exe CLASS TITLE
 * Prints "window LEFT TOP RIGHT BOTTOM", "client X Y WIDTH HEIGHT" and "dpi N"
 * (the window's dots per inch, as display scaling sets them); exits 1
 * when no window of that class and title exists (the harness names the
 * program's). */
#include <stdio.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: e2e-window-info.exe CLASS TITLE\n");
    return 1;
  }
  HWND window = FindWindowA(argv[1], argv[2]);
  if (!window) {
    fprintf(stderr, "e2e-window-info: no window of class \"%s\" titled \"%s\"\n", argv[1], argv[2]);
    return 1;
  }
  RECT outer;
  RECT client;
  POINT origin = {0, 0};
  if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client) ||
      !ClientToScreen(window, &origin)) {
    fprintf(stderr, "e2e-window-info: cannot read the window's geometry\n");
    return 1;
  }
  printf("window %ld %ld %ld %ld\n", (long)outer.left, (long)outer.top, (long)outer.right,
         (long)outer.bottom);
  printf("client %ld %ld %ld %ld\n", (long)origin.x, (long)origin.y,
         (long)(client.right - client.left), (long)(client.bottom - client.top));
  HDC device = GetDC(window);
  printf("dpi %d\n", GetDeviceCaps(device, LOGPIXELSY));
  ReleaseDC(window, device);
  fflush(stdout);
  return 0;
}
