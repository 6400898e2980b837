// Headless Firefox ESR driven through its own WebDriver BiDi agent: started
// with --remote-debugging-port=0, it picks a free port and names it on
// standard error, and Node's WebSocket client (node --experimental-websocket
// on Node 20) speaks to it, so nothing but Node is needed. input.performActions
// sends trusted input, at whole CSS pixels; browsingContext.setViewport sets
// the device pixel ratio.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { handSources, keySource, pointerSource } from "./actions.mjs";

const FirefoxPath = process.env.FIREFOX || "/usr/bin/firefox-esr";
const Viewport = { width: 1600, height: 1200 };

// Quiet start: no first-run pages, no updates, no network chatter.
const Preferences = {
  "browser.shell.checkDefaultBrowser": false,
  "browser.startup.homepage_override.mstone": "ignore",
  "datareporting.policy.dataSubmissionEnabled": false,
  "app.update.disabledForTesting": true,
  "browser.aboutwelcome.enabled": false,
  "network.captive-portal-service.enabled": false,
};

// `preferences` are set beside the quiet start's, for a case that needs a
// browser set up otherwise (JavaScript or WebAssembly turned off).
// `screen` (real-pointer.mjs) runs it headed there, its scale then set by
// the layout's preference as a person sets it, not by the driver, and its
// window `windowSize` large.
export async function launchFirefox({ scale = 1, preferences = {}, screen = null, windowSize = [1600, 1200] } = {}) {
  if (screen) preferences = { "layout.css.devPixelsPerPx": String(scale), ...preferences };
  const profile = mkdtempSync(join(tmpdir(), "bezier-firefox-"));
  writeFileSync(join(profile, "user.js"),
                Object.entries({ ...Preferences, ...preferences }).map(([k, v]) => `user_pref("${k}", ${JSON.stringify(v)});\n`).join(""));
  const window = screen ? ["--width", String(windowSize[0]), "--height", String(windowSize[1])] : ["--headless"];
  const child = spawn(FirefoxPath, [...window, "--no-remote", "--remote-debugging-port=0",
                                    "--profile", profile, "about:blank"],
                      { stdio: ["ignore", "ignore", "pipe"], env: screen ? screen.env : process.env });
  // Firefox outlives a driver that is gone without closing it: not ours.
  process.on("exit", () => child.kill("SIGKILL"));
  let log = "";
  const address = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`Firefox named no BiDi address in 60 s\n${log}`)), 60000);
    child.stderr.on("data", (data) => {
      log += data;
      const found = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(log);
      if (found) { clearTimeout(timer); resolve(found[1]); }
    });
    child.on("exit", (code) => reject(new Error(`Firefox ended with ${code}\n${log}`)));
  });
  const exited = new Promise((resolve) => child.on("exit", resolve));

  const socket = new WebSocket(`${address}/session`);
  await new Promise((resolve, reject) => {
    socket.onopen = resolve;
    socket.onerror = () => reject(new Error(`no BiDi session at ${address}`));
  });
  let nextId = 1;
  const waiting = new Map();
  const errors = [];
  socket.onmessage = (event) => {
    const message = JSON.parse(event.data);
    if (message.id !== undefined && waiting.has(message.id)) {
      const { resolve, reject, method } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.type === "error") reject(new Error(`${method}: ${message.error}: ${message.message}`));
      else resolve(message.result);
    } else if (message.method === "log.entryAdded" && message.params.type === "javascript" &&
               message.params.level === "error") {
      errors.push(message.params.text);
    }
  };
  socket.onclose = () => {
    for (const { reject, method } of waiting.values()) reject(new Error(`${method}: the BiDi session closed\n${log}`));
  };
  const send = (method, params = {}) => {
    const id = nextId++;
    socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
  };

  const session = await send("session.new", { capabilities: {} });
  const { contexts } = await send("browsingContext.getTree", {});
  const context = contexts[0].context;
  if (!screen) await send("browsingContext.setViewport", { context, viewport: Viewport, devicePixelRatio: scale });
  await send("session.subscribe", { events: ["log.entryAdded"] });

  const perform = (sources) => send("input.performActions", { context, actions: sources });

  return {
    engine: "firefox",
    // Pointer actions land on whole CSS pixels.
    wholeCssPixels: true,
    exceptions: () => errors.slice(),
    version: async () => `Firefox/${session.capabilities.browserVersion}`,
    async navigate(url) {
      await send("browsingContext.navigate", { context, url, wait: "complete" });
    },
    // The value of a JavaScript expression in the page, awaited if a promise;
    // it travels as JSON text.
    async evaluate(expression) {
      const reply = await send("script.evaluate", {
        expression: `Promise.resolve(${expression}).then((value) => JSON.stringify(value === undefined ? null : value))`,
        target: { context }, awaitPromise: true, resultOwnership: "none",
      });
      if (reply.type === "exception") throw new Error(`${expression}: ${reply.exceptionDetails.text}`);
      return JSON.parse(reply.result.value);
    },
    pointer: (steps) => perform([pointerSource(steps)]),
    // Touch sources are fingers, several at once; pen sources this version
    // refuses ("Unimplemented pointerMove for pointerType pen").
    hands: (steps) => perform(handSources(steps)),
    // Touch sources reach the page as touches with nothing set up.
    touchScreen: async () => {},
    key: (key) => perform([keySource(key)]),
    // A new ratio at the same CSS size of the viewport: no resize event.
    async setScale(ratio) {
      await send("browsingContext.setViewport", { context, viewport: Viewport, devicePixelRatio: ratio });
    },
    async close() {
      try { await send("browser.close"); } catch { /* it may be gone already */ }
      await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5000))]);
      child.kill("SIGKILL");
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
