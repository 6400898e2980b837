// The page in a headed browser window, as people have it, pressed by a real
// pointer (real-pointer.mjs):
//   node --experimental-websocket real_pointer_test.mjs --engine ENGINE --scale SCALE --setup SETUP
// SETUP is default (the browser's own window, its bars above the page),
// bookmarks (Chromium's with the bookmarks bar shown), app (Chromium's --app
// window, no bars), thumb (Firefox's window smaller than the canvas, the page
// scrolled by dragging the scroll bar's thumb) or wheel (the same, scrolled by
// the wheel). The canvas is found on the screen (the black rectangle), not
// from what the browser tells the page; 30 drags at its visible edges,
// corners and middles (its row 0 and column 0 among them, where they show)
// are pressed at screen pixels, the first of them after a reload with the
// pointer already there; the canvas is then compared, byte for byte, with the
// native bezier-replay's image of the canvas pixels the pointer was over.
// Prints how many of the 60 presses and releases the page put elsewhere, and
// (scrolled) the page's scrollY and the canvas's top; one is a failure.
// Settings: as page_test.mjs (E2E_BUILD, E2E_NATIVE_BUILD, CHROMIUM, FIREFOX,
// WORK); PAGE names another page to measure instead of the build's.
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { launchChromium } from "./chromium.mjs";
import { launchFirefox } from "./firefox.mjs";
import { Height, Width, openPage, readCanvas, sleep, waitFor, waitHandled } from "./page.mjs";
import { findBlack, startScreen } from "./real-pointer.mjs";

const { values: options } = parseArgs({
  options: { engine: { type: "string" }, scale: { type: "string" }, setup: { type: "string" } },
});
const scale = Number(options.scale), setup = options.setup, engine = options.engine;
const Setups = { chromium: ["default", "bookmarks", "app"], firefox: ["default", "thumb", "wheel"] };
if (!Setups[engine]?.includes(setup)) throw new Error(`no setup ${setup} for ${engine}`);
const pageUrl = pathToFileURL(process.env.PAGE || join(process.env.E2E_BUILD, "bezier.html")).href;
const work = process.env.WORK;
mkdirSync(work, { recursive: true });
const scrolled = setup === "thumb" || setup === "wheel";

// A window that holds the whole canvas below the browser's bars, or (scrolled)
// one shorter than the canvas, so that its lower part needs scrolling.
// Firefox takes the size in CSS pixels.
const windowSize = scrolled ? [Math.round(1400 / scale), Math.round(800 / scale)]
                            : [Math.ceil(Width + 60 * scale), Math.ceil(Height + 200 * scale)];
// A test stopped by its time limit still ends its Xvfb and browser.
process.once("SIGTERM", () => process.exit(143));
const screen = await startScreen();
let browser = null;
try {
  if (engine === "chromium") {
    const profileFiles = setup === "bookmarks"
      ? { "Default/Preferences": JSON.stringify({ bookmark_bar: { show_on_all_tabs: true } }) } : {};
    // --test-type in the app's window: no bar about the sandbox's flag, which
    // running as root needs, opening over the page's top rows while it is
    // pressed (the tab's window has it from the start, among its bars).
    browser = await launchChromium({ scale, screen, windowSize, profileFiles,
                                     extraArgs: setup === "app" ? [`--app=${pageUrl}`, "--test-type"] : [] });
  } else {
    browser = await launchFirefox({ scale, screen, windowSize,
                                    preferences: { "widget.gtk.overlay-scrollbars.enabled": false } });
  }
  await run();
} finally {
  if (browser) await browser.close();
  screen.close();
}

async function run() {
  await openPage(browser, pageUrl);
  await sleep(500);
  if (scrolled) await scroll();
  await sleep(300);
  const shot = screen.shot();
  writeFileSync(join(work, "screen.rgb"), shot);
  const found = findBlack(screen, shot);
  if (!found) throw new Error("no canvas on the screen");
  // The canvas's top-left screen pixel: its left edge always shows; its top
  // is the top of the black when it is not scrolled off, otherwise 1024 rows
  // above its bottom edge.
  const left = found.left, top = found.bottom - found.top === Height ? found.top : found.bottom - Height;
  if (found.right - left !== Width && !scrolled) throw new Error(`the black is ${found.right - left} wide`);
  const page = await browser.evaluate(`({scrollY, top: document.querySelector("canvas").getBoundingClientRect().top,
                                         ratio: devicePixelRatio})`);
  console.log(`canvas on the screen at (${left}, ${top}); the page: ratio ${page.ratio}, scrollY ${page.scrollY}, ` +
              `canvas top ${page.top}`);
  // The visible part of the canvas, in its own pixels.
  const view = { x0: 0, y0: Math.max(0, found.top - top), x1: Math.min(Width, found.right - left),
                 y1: found.bottom - top };
  const points = pressPoints(view);
  // The first press comes after a reload, the pointer already over its place.
  if (!scrolled) {
    screen.move(left + points[0][0], top + points[0][1]);
    await openPage(browser, pageUrl);
    await sleep(300);
  }
  await browser.evaluate(`(() => {
    window.bezierDelivered = [];
    const input = Module.bezierInput, push = input.push;
    input.push = (...records) => { for (const r of records) bezierDelivered.push([r[2] & 0xFFFF, r[2] >>> 16]); return push.apply(input, records); };
  })()`);
  let events = "";
  for (let i = 0; i < points.length; i += 2) {
    const [[x0, y0], [x1, y1]] = [points[i], points[i + 1]];
    if (i > 0 || scrolled) screen.move(left + x0, top + y0);
    screen.down();
    screen.move(left + Math.round((x0 + x1) / 2), top + Math.round((y0 + y1) / 2));
    screen.move(left + x1, top + y1);
    screen.up();
    events += `down ${x0} ${y0}\nup ${x1} ${y1}\n`;
    await sleep(30);
  }
  await waitHandled(browser);
  const delivered = await browser.evaluate("bezierDelivered");
  // In order: a delivered position near the place is that press put
  // elsewhere, none near it a press lost.
  let wrong = 0;
  for (let i = 0, j = 0; i < points.length; i++) {
    const got = delivered[j], [x, y] = points[i];
    const near = got && Math.abs(got[0] - x) <= 2 && Math.abs(got[1] - y) <= 2;
    if (near) j++;
    if (!near || got[0] !== x || got[1] !== y) wrong++;
    if (process.env.VERBOSE) console.log(`over ${points[i]}: ${near ? got : "lost"}`);
  }
  if (delivered.length !== points.length) console.log(`${delivered.length} of ${points.length} delivered`);
  console.log(`${engine} ${setup} at ${scale}: ${wrong} of ${points.length} presses and releases wrong`);
  const failures = compare(await readCanvas(browser), events);
  if (failures || wrong) process.exitCode = 1;  // the browser and the screen are closed first
  else console.log("passed");
}

// 60 places in the visible part of the canvas: its corners, its edges' rows
// and columns and pixels inside, in pairs (press, release).
function pressPoints({ x0, y0, x1, y1 }) {
  const l = x0, t = y0, r = x1 - 1, b = y1 - 1, mx = Math.floor((l + r) / 2), my = Math.floor((t + b) / 2);
  const points = [[l, t], [r, b], [r, t], [l, b], [mx, t], [mx, b], [l, my], [r, my], [mx, my], [mx + 1, my + 1]];
  for (let i = 0; points.length < 60; i++) {
    const fx = (i * 37 % 97) / 97, fy = (i * 61 % 89) / 89;
    const x = Math.round(l + fx * (r - l)), y = Math.round(t + fy * (b - t));
    points.push(i % 4 === 0 ? [x, t + (i % 3)] : i % 4 === 1 ? [l + (i % 3), y] : [x, y]);
  }
  return points;
}

function compare(rgba, events) {
  const eventsFile = join(work, "real-pointer.events"), imageFile = join(work, "real-pointer.ppm");
  writeFileSync(eventsFile, events);
  execFileSync(join(process.env.E2E_NATIVE_BUILD, "bezier-replay"), ["-o", imageFile, eventsFile]);
  const ppm = readFileSync(imageFile);
  const rgb = ppm.subarray(`P6\n${Width} ${Height}\n255\n`.length);
  let differing = 0, first = null;
  for (let i = 0; i < Width * Height; i++) {
    if (rgba[4 * i] !== rgb[3 * i] || rgba[4 * i + 1] !== rgb[3 * i + 1] || rgba[4 * i + 2] !== rgb[3 * i + 2]) {
      differing++;
      if (!first) first = `(${i % Width}, ${Math.floor(i / Width)})`;
    }
  }
  if (differing) console.error(`FAIL: ${differing} pixels differ from the expected image, the first at ${first}`);
  return differing;
}

// The page scrolled down by the scroll bar's thumb, dragged by the real
// pointer, or by the wheel.
async function scroll() {
  if (setup === "wheel") {
    screen.move(700, 500);
    for (let i = 0; i < 4; i++) execFileSync("xdotool", ["click", "5"], { env: screen.env });
    await sleep(800);
    return;
  }
  // The thumb: the darker pixels of the right-most column of the viewport's
  // scroll bar, found on the screen.
  const box = await browser.evaluate(`({inner: innerWidth, client: document.documentElement.clientWidth,
                                        screenX: mozInnerScreenX, screenY: mozInnerScreenY, ratio: devicePixelRatio})`);
  const x = Math.round((box.screenX + (box.client + box.inner) / 2) * box.ratio);
  const rgb = screen.shot();
  let y = Math.round(box.screenY * box.ratio) + 2;
  const grey = (yy) => { const i = 3 * (yy * screen.width + x); return rgb[i] < 200 && rgb[i] > 20; };
  while (y < screen.height && !grey(y)) y++;
  if (y >= screen.height) throw new Error("no scroll bar thumb found");
  screen.move(x, y + 10);
  screen.down();
  const drag = { 1: 203, 1.5: 250 }[scale] ?? 250;
  for (let dy = 5; dy <= drag; dy += 5) screen.move(x, y + 10 + dy);
  screen.move(x, y + 10 + drag);
  console.log(`scrollY ${await browser.evaluate("scrollY")} while the thumb is held`);
  screen.up();
  await sleep(800);
}
