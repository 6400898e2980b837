// WebKitGTK's MiniBrowser driven by WebKitWebDriver over plain W3C WebDriver
// HTTP (Node's own fetch), in an Xvfb of its own that names its display on a
// descriptor (-displayfd), so no display number is fixed. GDK_SCALE sets the
// device pixel ratio, in whole numbers only. W3C pointer actions are trusted
// input, at whole CSS pixels. Of the mouse only: this driver sends touch
// sources as the mouse, one pointer however many fingers, and a pen source's
// events stop after a pointerdown whose default the page prevents, as ours
// does, so neither would show what a finger or a pen does.
import { spawn } from "node:child_process";
import { createServer } from "node:net";
import { keySource, pointerSource } from "./actions.mjs";

const DriverPath = process.env.WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver";
const BrowserPath = process.env.WEBKIT_BROWSER || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A port that was free a moment ago, picked by the system.
const freePort = () => new Promise((resolve, reject) => {
  const server = createServer();
  server.on("error", reject);
  server.listen(0, "127.0.0.1", () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

async function startXvfb(scale) {
  // Large enough for a 1600 x 1200 CSS pixel window at the scale.
  const screen = `${Math.ceil(1700 * scale)}x${Math.ceil(1300 * scale)}x24`;
  const child = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"],
                      { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let log = "";
  child.stderr.on("data", (data) => { log += data; });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    child.stdio[3].on("data", (data) => {
      text += data;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    child.on("exit", (code) => reject(new Error(`Xvfb ended with ${code}\n${log}`)));
  });
  return { child, display };
}

export async function launchWebKit({ scale = 1 } = {}) {
  if (!Number.isInteger(scale)) throw new Error(`GDK_SCALE takes whole numbers, not ${scale}`);
  const xvfb = await startXvfb(scale);
  const children = [xvfb.child];
  let base, driverLog = "";
  // The port may be taken between the pick and the driver's start: try again.
  for (let attempt = 0; attempt < 5 && !base; attempt++) {
    const port = await freePort();
    const driver = spawn(DriverPath, [`--port=${port}`], {
      stdio: ["ignore", "pipe", "pipe"],
      env: { ...process.env, DISPLAY: xvfb.display, GDK_SCALE: String(scale), GDK_BACKEND: "x11" },
    });
    driver.stdout.on("data", (data) => { driverLog += data; });
    driver.stderr.on("data", (data) => { driverLog += data; });
    let ended = false;
    driver.on("exit", () => { ended = true; });
    for (let i = 0; i < 100 && !ended; i++) {
      try {
        const status = await (await fetch(`http://127.0.0.1:${port}/status`)).json();
        if (status.value?.ready) { base = `http://127.0.0.1:${port}`; break; }
      } catch { /* not listening yet */ }
      await sleep(100);
    }
    if (base) children.push(driver);
    else driver.kill("SIGKILL");
  }
  const stopAll = () => children.forEach((child) => child.kill("SIGKILL"));
  if (!base) { stopAll(); throw new Error(`WebKitWebDriver did not start\n${driverLog}`); }

  const call = async (method, path, body) => {
    const reply = await fetch(`${base}${path}`, {
      method, headers: { "Content-Type": "application/json" }, body: body ? JSON.stringify(body) : undefined,
    });
    const answer = await reply.json();
    if (!reply.ok) throw new Error(`${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
    return answer.value;
  };
  let session;
  try {
    session = await call("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: BrowserPath, args: ["--automation"] } } },
    });
  } catch (error) {
    stopAll();
    throw new Error(`${error.message}\n${driverLog}`);
  }
  const at = `/session/${session.sessionId}`;
  await call("POST", `${at}/window/rect`, { x: 0, y: 0, width: 1600, height: 1200 });
  const perform = (source) => call("POST", `${at}/actions`, { actions: [source] });

  return {
    engine: "webkit",
    // Pointer actions land on whole CSS pixels.
    wholeCssPixels: true,
    // Classic WebDriver does not report the page's errors.
    exceptions: () => [],
    version: async () => `WebKitGTK/${session.capabilities.browserVersion}`,
    async navigate(url) {
      await call("POST", `${at}/url`, { url });
    },
    // The value of a JavaScript expression in the page, awaited if a promise;
    // it travels as JSON text, and a failure as its message.
    async evaluate(expression) {
      const script = `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (${expression}))
          .then((value) => done({ json: JSON.stringify(value === undefined ? null : value) }),
                (error) => done({ error: String(error) }));`;
      const answer = await call("POST", `${at}/execute/async`, { script, args: [] });
      if (answer.error !== undefined) throw new Error(`${expression}: ${answer.error}`);
      return JSON.parse(answer.json);
    },
    pointer: (steps) => perform(pointerSource(steps)),
    key: (key) => perform(keySource(key)),
    async close() {
      try { await call("DELETE", at); } catch { /* it may be gone already */ }
      stopAll();
    },
  };
}
