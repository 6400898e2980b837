/* Reads and presses what a dialog shows, for the tests of the installer's
 * pages and message boxes under Wine: the windows of the title, topmost first,
 * each as a line "window N" followed by a line "CLASS|TEXT" for each of its
 * controls.
 *
 * usage: e2e-dialog-text.exe TITLE [BUTTON]
 * With BUTTON, presses the button of that text (as a click would: BM_CLICK)
 * in the first window of the title that has one, and prints nothing. Texts
 * are shown and compared without the & that marks a control's access key, and
 * with line ends as spaces. Exits 1 when no window of the title (or no such
 * button) exists. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static const char* Title;
static const char* Button;
static int Windows;
static int Pressed;

static BOOL CALLBACK ShowControl(HWND control, LPARAM unused) {
  (void)unused;
  char kind[64], text[512];
  GetClassNameA(control, kind, sizeof kind);
  GetWindowTextA(control, text, sizeof text);
  char* to = text;
  for (const char* c = text; *c; ++c) {
    if (*c != '&') *to++ = *c == '\r' || *c == '\n' ? ' ' : *c;
  }
  *to = 0;
  if (Button) {
    if (!Pressed && strcmp(kind, "Button") == 0 && strcmp(text, Button) == 0 &&
        IsWindowVisible(control) && IsWindowEnabled(control)) {
      PostMessageA(control, BM_CLICK, 0, 0);
      Pressed = 1;
    }
  } else if (IsWindowVisible(control)) {
    printf("%s|%s\n", kind, text);
  }
  return TRUE;
}

static BOOL CALLBACK ShowWindowOfTitle(HWND window, LPARAM unused) {
  (void)unused;
  char text[512];
  if (!IsWindowVisible(window) || GetWindowTextA(window, text, sizeof text) == 0 ||
      strncmp(text, Title, strlen(Title)) != 0)
    return TRUE;
  if (!Button) printf("window %d\n", Windows);
  ++Windows;
  EnumChildWindows(window, ShowControl, 0);
  return !Pressed;
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: e2e-dialog-text.exe TITLE [BUTTON]\n");
    return 1;
  }
  Title = argv[1];
  Button = argc == 3 ? argv[2] : NULL;
  EnumWindows(ShowWindowOfTitle, 0);
  return Windows == 0 || (Button && !Pressed);
}
