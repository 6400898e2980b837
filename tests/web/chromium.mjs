// Headless Chromium driven over the DevTools protocol on a pipe
// (--remote-debugging-pipe: JSON messages ending in a NUL byte, ours on file
// descriptor 3, its own on 4), so nothing but Node's own modules is needed.
// Input sent with Input.dispatchMouseEvent and dispatchKeyEvent is trusted:
// the page sees it as a person's.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";

const ChromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

// `screen` (real-pointer.mjs) runs it headed there instead, in a window of
// `windowSize` device pixels at the screen's corner; `profileFiles` are
// written into the profile first (Default/Preferences, say).
export async function launchChromium({ scale = 1, extraArgs = [], screen = null, windowSize = [1600, 1200],
                                       profileFiles = {} } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "bezier-chromium-"));
  for (const [name, text] of Object.entries(profileFiles)) {
    mkdirSync(dirname(join(profile, name)), { recursive: true });
    writeFileSync(join(profile, name), text);
  }
  const args = [
    ...(screen ? ["--window-position=0,0"] : ["--headless"]),
    "--disable-gpu", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--no-first-run", "--no-default-browser-check", `--user-data-dir=${profile}`,
    "--remote-debugging-pipe", `--force-device-scale-factor=${scale}`, `--window-size=${windowSize.join(",")}`,
    ...extraArgs, ...(extraArgs.some((arg) => arg.startsWith("--app=")) ? [] : ["about:blank"]),
  ];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid() === 0) args.unshift("--no-sandbox");
  const child = spawn(ChromiumPath, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
                                            env: screen ? screen.env : process.env });
  let log = "";
  child.stderr.on("data", (data) => { log += data; });
  const toBrowser = child.stdio[3];
  const fromBrowser = child.stdio[4];
  let nextId = 1;
  const waiting = new Map();
  const listeners = [];
  let buffer = "";
  fromBrowser.on("data", (data) => {
    buffer += data.toString("utf8");
    let end;
    while ((end = buffer.indexOf("\0")) >= 0) {
      const message = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      if (message.id && waiting.has(message.id)) {
        const { resolve, reject, method } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of listeners) listener(message);
      }
    }
  });
  const exited = new Promise((resolve) => child.on("exit", resolve));
  exited.then(() => {
    for (const { reject, method } of waiting.values()) reject(new Error(`${method}: Chromium ended\n${log}`));
  });

  function send(method, params = {}, sessionId = undefined) {
    const id = nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    toBrowser.write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
  }

  // An --app window is the page itself; any other run gets a tab of its own.
  const app = extraArgs.some((arg) => arg.startsWith("--app="));
  let targetId;
  while (app && !targetId) {
    const { targetInfos } = await send("Target.getTargets");
    targetId = targetInfos.find((target) => target.type === "page")?.targetId;
    if (!targetId) await new Promise((resolve) => setTimeout(resolve, 50));
  }
  if (!app) ({ targetId } = await send("Target.createTarget", { url: "about:blank" }));
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  const exceptions = [];
  listeners.push((message) => {
    if (message.sessionId === sessionId && message.method === "Runtime.exceptionThrown") {
      exceptions.push(message.params.exceptionDetails);
    }
  });
  await page("Page.enable");
  await page("Runtime.enable");

  // The pressed-button mask as the protocol wants it with each mouse event.
  let buttons = 0;
  const mouse = (type, x, y, extra = {}) => page("Input.dispatchMouseEvent", { type, x, y, buttons, ...extra });
  const KeyCodes = { Escape: 27, ArrowUp: 38, a: 65 };

  return {
    engine: "chromium",
    // Mouse positions go as they are given, fractions of a CSS pixel included.
    wholeCssPixels: false,
    page,
    exceptions: () => exceptions.map((e) => e.exception?.description || e.text),
    // For a case whose page throws on purpose.
    forgetExceptions: () => { exceptions.length = 0; },
    async navigate(url) {
      await page("Page.navigate", { url });
    },
    // Steps of the hand, {kind: "move" | "down" | "up", x, y} in CSS pixels of
    // the viewport: each press and release is preceded by a move to its place.
    async pointer(steps) {
      for (const { kind, x, y } of steps) {
        await mouse("mouseMoved", x, y);
        if (kind === "move") continue;
        buttons = kind === "down" ? 1 : 0;
        await mouse(kind === "down" ? "mousePressed" : "mouseReleased", x, y, { button: "left", clickCount: 1 });
      }
    },
    // Steps of several hands, {hand, kind, x, y} in CSS pixels of the
    // viewport, hand being `mouse`, `pen` or a finger's letter: a mouse event
    // of the mouse or the pen for each step, or a touch event: a touchStart or
    // touchMove lists every finger on the screen, a touchEnd the finger lifted,
    // as the protocol takes them.
    async hands(steps) {
      const fingers = new Map();
      const held = new Set();
      for (const s of steps) {
        const at = { x: s.x, y: s.y };
        if (s.hand === "mouse" || s.hand === "pen") {
          const type = { down: "mousePressed", move: "mouseMoved", up: "mouseReleased" }[s.kind];
          if (s.kind === "down") held.add(s.hand);
          if (s.kind === "up") held.delete(s.hand);
          const pressed = s.kind !== "move" ? { button: "left", clickCount: 1 } : {};
          await page("Input.dispatchMouseEvent",
                     { type, ...at, ...pressed, buttons: held.has(s.hand) ? 1 : 0, pointerType: s.hand });
        } else if (s.kind === "up") {
          fingers.delete(s.hand);
          await page("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [{ ...at, id: s.hand.charCodeAt(0) }] });
        } else {
          fingers.set(s.hand, { ...at, id: s.hand.charCodeAt(0) });
          await page("Input.dispatchTouchEvent",
                     { type: s.kind === "down" ? "touchStart" : "touchMove", touchPoints: [...fingers.values()] });
        }
      }
    },
    // Touch events reach a page only while the protocol shows it a touch screen.
    touchScreen: () => page("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 }),
    async key(key) {
      const common = { key, code: key === "a" ? "KeyA" : key, windowsVirtualKeyCode: KeyCodes[key] };
      await page("Input.dispatchKeyEvent", { type: "keyDown", ...common });
      await page("Input.dispatchKeyEvent", { type: "keyUp", ...common });
    },
    // A new device scale at the same CSS size of the viewport, as a move to a
    // screen of another scale gives: no resize event.
    // Headless Chromium draws a frame only when asked, and a page hears of
    // media changes at a frame; a window moved to another screen is drawn
    // anew there, so a frame is asked for (a screenshot of one pixel).
    async setScale(ratio) {
      await page("Emulation.setDeviceMetricsOverride", { width: 1600, height: 1200, deviceScaleFactor: ratio, mobile: false });
      await page("Page.captureScreenshot", { format: "png", clip: { x: 0, y: 0, width: 1, height: 1, scale: 1 } });
    },
    // The value of a JavaScript expression in the page, awaited if a promise.
    async evaluate(expression) {
      const reply = await page("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
      if (reply.exceptionDetails) throw new Error(`${expression}: ${reply.exceptionDetails.exception?.description}`);
      return reply.result.value;
    },
    async close() {
      try { await send("Browser.close"); } catch { /* it may be gone already */ }
      await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
      child.kill("SIGKILL");
      rmSync(profile, { recursive: true, force: true });
    },
    // What the screen shows of the viewport's top-left width x height CSS
    // pixels, as a PNG of its device pixels.
    async screenshot(width, height) {
      const shot = await page("Page.captureScreenshot", { format: "png", clip: { x: 0, y: 0, width, height, scale: 1 } });
      return Buffer.from(shot.data, "base64");
    },
    version: async () => (await send("Browser.getVersion")).product,
    processInfo: () => send("SystemInfo.getProcessInfo"),
  };
}
