// What the page's tests, its demo and its measurement share, whatever the
// engine: opening the page, waiting for its frame loop, sending trusted input
// at the CSS positions that name device pixels, reading the canvas back. Each
// engine's driver (chromium.mjs, firefox.mjs, webkit.mjs) gives evaluate,
// navigate, pointer and key.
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

// Sends the actions as trusted mouse input and returns them with the device
// pixel each one names, which is the one it was given wherever the engine's
// input can name that pixel. `at` is "corner" (d / scale, the position a real
// pointer on device pixel d reports) or "middle" ((d + 0.5) / scale). An engine
// that sends whole CSS pixels only gets the last whole CSS pixel at or before
// the corner, c = floor(d / scale), which names device pixel floor(c * scale),
// at most d: a corner where c * scale is whole, the middle of a pixel at scale
// 1.5 and odd c.
export async function perform(browser, actions, scale, at = "middle") {
  const landed = [], steps = [];
  for (const a of actions) {
    let css, device;
    if (browser.wholeCssPixels) {
      css = { x: Math.floor(a.x / scale), y: Math.floor(a.y / scale) };
      device = { x: Math.floor(css.x * scale), y: Math.floor(css.y * scale) };
    } else {
      const offset = at === "corner" ? 0 : 0.5;
      css = { x: (a.x + offset) / scale, y: (a.y + offset) / scale };
      device = { x: a.x, y: a.y };
    }
    steps.push({ kind: a.kind, ...css });
    landed.push({ kind: a.kind, ...device });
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
// the canvas; blank lines and # comments skipped. Touches need
// Emulation.setTouchEmulationEnabled first.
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

// Sends the steps as trusted input, each position the middle of its device
// pixel. A touchStart or touchMove lists every finger on the screen, a
// touchEnd the finger lifted, as the DevTools protocol takes them.
export async function performHands(browser, steps, scale) {
  const css = (device) => (device + 0.5) / scale;
  const fingers = new Map();
  const held = new Set();
  for (const s of steps) {
    const at = { x: css(s.x), y: css(s.y) };
    if (s.hand === "mouse" || s.hand === "pen") {
      const pointerType = s.hand;
      const type = { down: "mousePressed", move: "mouseMoved", up: "mouseReleased" }[s.kind];
      if (s.kind === "down") held.add(s.hand);
      if (s.kind === "up") held.delete(s.hand);
      const pressed = s.kind !== "move" ? { button: "left", clickCount: 1 } : {};
      await browser.page("Input.dispatchMouseEvent",
                         { type, ...at, ...pressed, buttons: held.has(s.hand) ? 1 : 0, pointerType });
    } else if (s.kind === "up") {
      fingers.delete(s.hand);
      await browser.page("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [{ ...at, id: s.hand.charCodeAt(0) }] });
    } else {
      fingers.set(s.hand, { ...at, id: s.hand.charCodeAt(0) });
      await browser.page("Input.dispatchTouchEvent",
                         { type: s.kind === "down" ? "touchStart" : "touchMove", touchPoints: [...fingers.values()] });
    }
  }
}
