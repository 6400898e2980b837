// What the page's tests, its demo and its measurement share, whatever the
// engine: opening the page, waiting for its frame loop, sending trusted input
// at the CSS positions that name device pixels, reading the canvas back. Each
// engine's driver (chromium.mjs, firefox.mjs, webkit.mjs) gives evaluate,
// navigate, pointer and key; Chromium's and Firefox's also hands and
// touchScreen, for fingers (and in Chromium the pen).
export const Width = 1280, Height = 1024;

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(browser, expression, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await browser.evaluate(expression)) return;
    await sleep(10);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The page, running: its first presentation has been made.
export async function openPage(browser, url) {
  await browser.navigate(url);
  await waitFor(browser, "typeof Module !== 'undefined' && !!Module.bezierLayer && Module.bezierLayer.writes > 0",
                "the first presentation");
}

// Every queued event taken, and a pass made after the last one was handled.
export async function waitHandled(browser) {
  await waitFor(browser, "Module.bezierInput.length === 0", "the queued input to be taken");
  const passes = await browser.evaluate("Module.bezierLayer.passes");
  await waitFor(browser, `Module.bezierLayer.passes > ${passes}`, "a pass after the input");
}

// The hand's actions: `down X Y`, `move X Y`, `up X Y` in device pixels of the
// canvas; blank lines and # comments skipped. A position off the canvas is
// allowed: the page lies in a larger viewport.
export function parseActions(text) {
  const actions = [];
  for (const line of text.split("\n")) {
    const trimmed = line.trim();
    if (trimmed === "" || trimmed.startsWith("#")) continue;
    const [kind, x, y] = trimmed.split(/\s+/);
    if (!["down", "move", "up"].includes(kind)) throw new Error(`bad action: ${line}`);
    actions.push({ kind, x: Number(x), y: Number(y) });
  }
  return actions;
}

export const onCanvas = (a) => a.x >= 0 && a.y >= 0 && a.x < Width && a.y < Height;

// What the program receives: the presses and releases on the canvas.
export const receivedEvents = (actions) =>
  actions.filter((a) => a.kind !== "move" && onCanvas(a)).map((a) => `${a.kind} ${a.x} ${a.y}\n`).join("");

// Where the page has the canvas now, and the ratio the engine reports (which
// may not be the scale asked for: Firefox makes 60 / round(60 / s) of a scale
// s, 1.7647 of 1.75): the canvas's top-left corner in device pixels of the
// viewport, a whole pixel, (0, 0) at a whole ratio and (1, 1) at a fractional
// one (the page's gap before the canvas, platform/web/window.cpp).
export async function canvasPlace(browser) {
  return browser.evaluate(`(() => {
    const box = Module.bezierCanvas.getBoundingClientRect(), ratio = devicePixelRatio;
    return {ratio, x: Math.round(box.left * ratio), y: Math.round(box.top * ratio)};
  })()`);
}

// The gap the page keeps before the canvas at a ratio, in device pixels.
export const canvasGap = (ratio) => (ratio % 1 ? 1 : 0);

// The CSS position an engine's input is given for device pixel d of the
// canvas along `axis` ("x" or "y") at its place `where` (canvasPlace), and
// the device pixel of the canvas that position names, which is d wherever the
// engine's input can name it. `at` is "corner" ((o + d) / ratio, the position
// a real pointer on the pixel reports, o being the canvas's corner in the
// viewport) or "middle" ((o + d + 0.5) / ratio). An engine that sends whole
// CSS pixels only gets the last whole CSS pixel at or before the corner,
// c = floor((o + d) / ratio), which names device pixel floor(c * ratio) - o, at
// most d: a corner where c * ratio is whole, the middle of a pixel at scale 1.5
// and odd c. But a position more than half a device pixel past the pixel's
// edge would name the next pixel if the page took it for a mouse's, whose
// positions keep one fraction (platform/web/messages.cpp): whole CSS pixels
// at 1.75 have fractions 0, 0.75, 0.5 and 0.25, and two with 0.75 may come
// in a row. So the CSS pixel before is taken then, until one names its
// pixel either way. (A hair short of a pixel's edge, in the ratio's single
// precision, is on it.)
export function place(browser, d, where, axis, at = "middle") {
  const { ratio } = where, origin = where[axis];
  if (browser.wholeCssPixels) {
    const named = (css) => Math.floor(css * ratio - origin + 1 / 4096);
    let css = Math.floor((origin + d) / ratio);
    while (css * ratio - origin - named(css) > 0.5) css--;
    return { css, device: named(css) };
  }
  return { css: (origin + d + (at === "corner" ? 0 : 0.5)) / ratio, device: d };
}

// Events `down X Y` and `up X Y` as they land: each position the device pixel
// that the input for it names (place).
export async function landedEvents(browser, events) {
  const where = await canvasPlace(browser);
  return events.replace(/^(\w+) (\d+) (\d+)$/gm, (_, kind, x, y) =>
    `${kind} ${place(browser, Number(x), where, "x").device} ${place(browser, Number(y), where, "y").device}`);
}

// Sends the actions as trusted mouse input and returns them with the device
// pixel each one names (place).
export async function perform(browser, actions, at = "middle") {
  const where = await canvasPlace(browser), landed = [], steps = [];
  for (const a of actions) {
    const x = place(browser, a.x, where, "x", at), y = place(browser, a.y, where, "y", at);
    steps.push({ kind: a.kind, x: x.css, y: y.css });
    landed.push({ kind: a.kind, x: x.device, y: y.device });
  }
  let held = false;
  for (const step of steps) {
    if (step.kind === "down" && held) throw new Error("a press while the button is held");
    if (step.kind !== "move") held = step.kind === "down";
  }
  await browser.pointer(steps);
  return landed;
}

export const pressKey = (browser, key) => browser.key(key);

// The canvas's RGBA bytes, through base64 in slices small enough for one call.
export async function readCanvas(browser) {
  const base64 = await browser.evaluate(`(() => {
    const bytes = Module.bezierContext.getImageData(0, 0, ${Width}, ${Height}).data;
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  })()`);
  return Buffer.from(base64, "base64");
}

// Several hands at once: `HAND KIND X Y` lines, HAND being `mouse`, `pen` or a
// finger's letter (`A`, `B`), KIND `down`, `move` or `up`, in device pixels of
// the canvas; blank lines and # comments skipped. Touches need the driver's
// touchScreen first.
export function parseHands(text) {
  const steps = [];
  for (const line of text.split("\n")) {
    const trimmed = line.trim();
    if (trimmed === "" || trimmed.startsWith("#")) continue;
    const [hand, kind, x, y] = trimmed.split(/\s+/);
    if (!["down", "move", "up"].includes(kind)) throw new Error(`bad step: ${line}`);
    steps.push({ hand, kind, x: Number(x), y: Number(y) });
  }
  return steps;
}

// Sends the steps as trusted input, each at the CSS position for its device
// pixel (place, at the pixel's middle where the engine takes fractions).
export async function performHands(browser, steps) {
  const where = await canvasPlace(browser);
  await browser.hands(steps.map((s) => ({ ...s, x: place(browser, s.x, where, "x").css,
                                          y: place(browser, s.y, where, "y").css })));
}
