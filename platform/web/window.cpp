// The one window as a canvas of exactly 1280 x 1024 device pixels at the
// page's top-left corner (a device pixel from it at a fractional ratio),
// laid out at 1280 / devicePixelRatio CSS pixels wide so that one surface
// pixel is one screen pixel at any zoom or display scaling; its title is the
// page's, and the canvas shows the browser's arrow.
// The rules every layer keeps for the window are in platform/shared/window.cpp.
// The canvas stays on the page after the program ends, with its picture.
#include <emscripten.h>

#include "platform/web/layer.h"

static char WindowToken;  // the handle of the one window

// The canvas, made the page's first element, its CSS size kept at its device
// size over the pixel ratio whenever that changes (zoom, another screen, a
// changed device scale).
// False when the browser gives it no 2D context: nothing could be shown.
// clang-format off
EM_JS(bool, MakeCanvas, (int width, int height, const char* title), {
  const canvas = document.createElement("canvas");
  canvas.id = "window";
  canvas.width = width;
  canvas.height = height;
  // Desynchronized, the hint for drawing with low latency: in headless
  // Chromium a click (a dot for the press, one for the release) then costs
  // its renderer 6.1 to 6.9 ms instead of 8.5 to 9.3 (bench/web-loop.mjs, three
  // runs each), the canvas reads back the same and the screen shows it.
  // Engines without it ignore the hint.
  const context = canvas.getContext("2d", {alpha: false, desynchronized: true});
  if (!context) return false;
  canvas.style.display = "block";
  canvas.tabIndex = 0;  // it takes the keyboard's focus (page.html draws its ring outside it)
  // One finger draws; two still pan and zoom the page.
  canvas.style.touchAction = "pinch-zoom";
  // A picture for assistive technology, named as the window is, and
  // described by the page's caption of how to draw.
  canvas.setAttribute("role", "img");
  canvas.setAttribute("aria-label", UTF8ToString(title));
  canvas.setAttribute("aria-describedby", "bezier-caption");
  // At a fractional ratio the browser's bars above the page (and a sidebar
  // beside it) may end inside a device row, and a browser may keep that row,
  // painted as the page's, for its own bar: a pointer there reaches no page
  // (Chromium with the bookmarks bar at 1.25, Firefox at 1.7647). So the
  // canvas keeps a gap of one device pixel above and left of it, and its
  // row 0 and column 0 lie on the page's second device row and column. At a
  // whole ratio the bars end on a row's edge, and an engine that reports
  // whole CSS pixels (WebKitGTK at 2) could not reach the canvas's even rows
  // past a gap, so there is none.
  // The body 16 CSS px wider than the gap and the canvas at least, which a
  // page narrower than the canvas can be scrolled past, clear of an overlay
  // scroll bar.
  const fit = () => {
    const ratio = devicePixelRatio, gap = ratio % 1 ? 1 : 0;
    canvas.style.width = (width / ratio) + "px";
    canvas.style.height = (height / ratio) + "px";
    canvas.style.marginTop = canvas.style.marginLeft = (gap / ratio) + "px";
    document.body.style.minWidth = ((width + gap) / ratio + 16) + "px";
  };
  // A zoom changes the ratio with a resize; a move to a screen of another
  // scale, or a changed device scale, may change it without one. A media query
  // for the present ratio tells of the change; it is made anew for each ratio.
  const watchRatio = () => {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener("change", () => {
      fit();
      watchRatio();
    }, {once: true});
  };
  fit();
  watchRatio();
  addEventListener("resize", fit);
  // A scroll offset in a fraction of a device pixel (Firefox's, after the
  // scroll bar's thumb is dragged) moves the positions the page is told
  // against the pixels it paints, so once a scroll has ended the offset is
  // put on the nearest whole device pixel; never during it, against the thumb.
  addEventListener("scrollend", () => {
    const ratio = devicePixelRatio, x = Math.round(scrollX * ratio) / ratio, y = Math.round(scrollY * ratio) / ratio;
    if (x !== scrollX || y !== scrollY) scrollTo(x, y);
  });
  document.body.insertBefore(canvas, document.body.firstChild);
  // The caption says how to draw, so it is shown only with the picture.
  document.getElementById("bezier-caption").hidden = false;
  document.title = UTF8ToString(title);
  Module.bezierCanvas = canvas;
  Module.bezierContext = context;
  return true;
});

// In an app's window (display-mode standalone: an installed app, or Chromium's
// --app), which a page may size, the window's first size fits the canvas and
// the caption beside it, so that it opens without scroll bars where the
// screen allows: the caption's share is its flex basis and margins, the room
// below the canvas its margin. A window
// the screen cannot hold at that size fits the canvas alone, the caption below.
// A tab keeps its size.
EM_JS(void, FitAppWindow, (), {
  if (!matchMedia("(display-mode: standalone)").matches) return;
  // The canvas's far edges, past the gap before it.
  const box = Module.bezierCanvas.getBoundingClientRect();
  const canvasWidth = Math.ceil(box.right), canvasHeight = Math.ceil(box.bottom);
  let captionWidth = 0;
  const caption = document.getElementById("bezier-caption");
  if (caption) {
    const style = getComputedStyle(caption);
    captionWidth = Math.ceil(parseFloat(style.flexBasis) + parseFloat(style.marginLeft) + parseFloat(style.marginRight));
  }
  // A page laid out with a scroll bar may keep it at the new size, where the
  // caption, narrowed by the bar, wraps below the canvas: the window is made
  // wider by the bar it has now, if any.
  const bar = innerWidth - document.documentElement.clientWidth;
  // The room the page leaves below the canvas, for overlay scroll bars, is part of its height.
  const below = parseFloat(getComputedStyle(Module.bezierCanvas).marginBottom) || 0;
  const frameWidth = outerWidth - innerWidth, frameHeight = outerHeight - innerHeight;
  let inner = canvasWidth + captionWidth + bar;
  if (inner + frameWidth > screen.availWidth) inner = canvasWidth + bar;
  resizeTo(Math.min(inner + frameWidth, screen.availWidth), Math.min(canvasHeight + Math.ceil(below) + frameHeight, screen.availHeight));
});
// clang-format on

// The page places the canvas: the asked position has no meaning here, and the
// size is the surface's, which is the only one the program asks for.
HWND OpenSystemWindow(const char* title, int, int, int width, int height) {
  if (!MakeCanvas(width, height, title)) return nullptr;
  FitAppWindow();
  StartInput();
  return reinterpret_cast<HWND>(&WindowToken);
}

// The canvas is on the page from its creation.
void ShowSystemWindow() {}

// The canvas keeps its picture on the page; it only stops taking input.
void CloseSystemWindow() { StopInput(); }
