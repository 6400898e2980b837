// One test of the page in headless Chromium, with trusted input:
//   node page_test.mjs CASE SCALE [FILE]
// CASE is draw (the presses, moves and releases of FILE), release-outside,
// keys-and-end, rest, served (over HTTP) or no-canvas; SCALE the device scale factor. The canvas
// is read back with getImageData and compared, byte for byte, with what the
// native bezier-replay draws for the presses and releases that landed on it.
// Settings: E2E_BUILD (the web build: its bezier.html is the page),
// E2E_NATIVE_BUILD (the native build whose bezier-replay draws the reference),
// CHROMIUM (the browser) and WORK (a scratch folder).
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { launchChromium } from "./chromium.mjs";
import { Height, Width, openPage, parseActions, perform, pressKey, readCanvas, receivedEvents, sleep, waitFor,
         waitHandled } from "./page.mjs";

const [caseName, scaleText, file] = process.argv.slice(2);
const scale = Number(scaleText);
const pagePath = join(process.env.E2E_BUILD, "bezier.html");
const replayTool = join(process.env.E2E_NATIVE_BUILD, "bezier-replay");
const pageUrl = pathToFileURL(pagePath).href;
const work = process.env.WORK;
mkdirSync(work, { recursive: true });
const EndText = "The program has ended. Reload the page to start it again.";

let failures = 0;
function check(condition, what) {
  if (!condition) {
    console.error(`FAIL: ${what}`);
    failures++;
  }
}
// The native tool's image of the events, as RGB bytes.
function replayImage(name, events) {
  const eventsFile = join(work, `${name}.events`);
  const imageFile = join(work, `${name}.ppm`);
  writeFileSync(eventsFile, events);
  execFileSync(replayTool, ["-o", imageFile, eventsFile]);
  const ppm = readFileSync(imageFile);
  const header = `P6\n${Width} ${Height}\n255\n`;
  if (ppm.subarray(0, header.length).toString("latin1") !== header) throw new Error("unexpected PPM header");
  return ppm.subarray(header.length);
}

// Whole images: every pixel's red, green and blue equal, every alpha 255.
function checkSamePicture(rgba, rgb, what) {
  check(rgba.length === Width * Height * 4, `${what}: the canvas holds ${rgba.length} bytes`);
  let differing = 0, first = null;
  for (let i = 0; i < Width * Height; i++) {
    const same = rgba[4 * i] === rgb[3 * i] && rgba[4 * i + 1] === rgb[3 * i + 1] &&
                 rgba[4 * i + 2] === rgb[3 * i + 2] && rgba[4 * i + 3] === 255;
    if (!same) {
      differing++;
      if (!first) first = `(${i % Width}, ${Math.floor(i / Width)})`;
    }
  }
  check(differing === 0, `${what}: ${differing} pixels differ from bezier-replay's image, the first at ${first}`);
}

async function checkPicture(browser, name, events) {
  checkSamePicture(await readCanvas(browser), replayImage(name, events), name);
}

// The window: a canvas of 1280 x 1024 device pixels at the page's corner, the
// page's title the window's.
async function checkWindow(browser) {
  const window = await browser.evaluate(`(() => {
    const canvas = document.querySelector("canvas"), box = canvas.getBoundingClientRect();
    return {ratio: devicePixelRatio, width: canvas.width, height: canvas.height, canvases: document.querySelectorAll("canvas").length,
            left: box.left, top: box.top, cssWidth: box.width, cssHeight: box.height,
            // document.title collapses runs of spaces when read; the element holds what was set
            title: document.querySelector("title").textContent};
  })()`);
  check(window.ratio === scale, `devicePixelRatio ${window.ratio}, expected ${scale}`);
  check(window.canvases === 1 && window.width === Width && window.height === Height,
        `${window.canvases} canvas of ${window.width} x ${window.height} device pixels`);
  check(window.left === 0 && window.top === 0, `canvas at (${window.left}, ${window.top})`);
  check(window.cssWidth === Width / scale && window.cssHeight === Height / scale,
        `canvas of ${window.cssWidth} x ${window.cssHeight} CSS pixels at scale ${scale}`);
  check(window.title === "Bezier curves  sse2", `page title '${window.title}'`);
}

const pageLines = (browser) =>
  browser.evaluate(`Array.from(document.querySelectorAll(".bezier-note")).map((p) => p.textContent)`);

const Cases = {
  async draw(browser) {
    const actions = parseActions(readFileSync(file, "utf8"));
    await openPage(browser, pageUrl);
    await checkWindow(browser);
    await perform(browser, actions, scale);
    await waitHandled(browser);
    await checkPicture(browser, `draw-${scale}`, receivedEvents(actions));
  },

  // A drag that ends off the canvas: its release is not delivered, so the next
  // press is the second of the cycle. Odd device pixels, which a scale of 2
  // reaches only through fractional positions.
  async "release-outside"(browser) {
    const actions = parseActions(`down 301 203\nmove 900 500\nmove 1400 700\nup 1400 700\n` +
                                 `down 641 513\nmove 1279 1023\nup 903 707\ndown 17 1023\nup 1401 1101\n`);
    await openPage(browser, pageUrl);
    await perform(browser, actions, scale);
    await waitHandled(browser);
    const events = receivedEvents(actions);
    check(events === "down 301 203\ndown 641 513\nup 903 707\ndown 17 1023\n", `delivered: ${events}`);
    await checkPicture(browser, `release-outside-${scale}`, events);
  },

  // Up and other keys do nothing; Escape ends the program: the picture stays,
  // the page says so, and from then on nothing does anything, a second Escape
  // included.
  async "keys-and-end"(browser) {
    const actions = parseActions("down 100 100\nup 500 300\n");
    await openPage(browser, pageUrl);
    await perform(browser, actions, scale);
    await pressKey(browser, "ArrowUp");
    await pressKey(browser, "a");
    await waitHandled(browser);
    await checkPicture(browser, `keys-${scale}`, receivedEvents(actions));
    check((await pageLines(browser)).length === 0, "a line on the page before the end");
    await pressKey(browser, "Escape");
    await waitFor(browser, "Module.exitCode !== undefined", "the program to end");
    check(await browser.evaluate("Module.exitCode") === 0, "exit code after Escape");
    check(JSON.stringify(await pageLines(browser)) === JSON.stringify([EndText]),
          `page after Escape: ${JSON.stringify(await pageLines(browser))}`);
    const passes = await browser.evaluate("Module.bezierLayer.passes");
    await perform(browser, parseActions("down 700 700\nup 800 800\n"), scale);
    await pressKey(browser, "Escape");
    await sleep(300);
    check(await browser.evaluate("Module.bezierLayer.passes") === passes, "passes after the end");
    check(JSON.stringify(await pageLines(browser)) === JSON.stringify([EndText]),
          `page after a second Escape: ${JSON.stringify(await pageLines(browser))}`);
    await checkPicture(browser, `end-${scale}`, receivedEvents(actions));
  },

  // At rest the loop runs and writes nothing to the canvas; one click then
  // writes exactly its dot's pixel, once for the press and once for the release.
  async rest(browser) {
    await openPage(browser, pageUrl);
    await browser.evaluate("Module.bezierLayer.areas = []");
    const passes = await browser.evaluate("Module.bezierLayer.passes");
    await sleep(1000);
    const rest = await browser.evaluate("({passes: Module.bezierLayer.passes, areas: Module.bezierLayer.areas})");
    check(rest.passes > passes, `the frame loop made no pass in 1 s of rest`);
    check(rest.areas.length === 0, `canvas writes at rest: ${JSON.stringify(rest.areas)}`);
    const actions = parseActions("down 517 333\nup 517 333\n");
    await perform(browser, actions, scale);
    await waitHandled(browser);
    const areas = await browser.evaluate("Module.bezierLayer.areas");
    check(JSON.stringify(areas) === JSON.stringify([[517, 333, 1, 1], [517, 333, 1, 1]]),
          `canvas writes for one click: ${JSON.stringify(areas)}`);
    await checkPicture(browser, `click-${scale}`, receivedEvents(actions));
  },

  // The page from a web server, as scripts/run.sh --web serves it: the same
  // one file works over HTTP as from disk.
  async served(browser) {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                     "--directory", dirname(pagePath)]);
    try {
      const port = await new Promise((resolve, reject) => {
        let output = "";
        server.stdout.on("data", (data) => {
          output += data;
          const found = /port (\d+)/.exec(output);
          if (found) resolve(found[1]);
        });
        server.on("exit", () => reject(new Error(`the server ended: ${output}`)));
      });
      const actions = parseActions("down 640 512\nup 1000 900\n");
      await openPage(browser, `http://127.0.0.1:${port}/${basename(pagePath)}`);
      await perform(browser, actions, scale);
      await waitHandled(browser);
      await checkPicture(browser, `served-${scale}`, receivedEvents(actions));
    } finally {
      server.kill();
    }
  },

  // A browser without a 2D canvas: the start-up fails, as it says on the page.
  async "no-canvas"(browser) {
    await browser.page("Page.addScriptToEvaluateOnNewDocument",
                       { source: "HTMLCanvasElement.prototype.getContext = function () { return null; };" });
    await browser.page("Page.navigate", { url: pageUrl });
    await waitFor(browser, "typeof Module !== 'undefined' && Module.exitCode !== undefined", "the program to end");
    check(await browser.evaluate("Module.exitCode") === 1, "exit code of a failed start-up");
    const lines = await pageLines(browser);
    check(JSON.stringify(lines) === JSON.stringify(["Startup failed.", EndText]), `page: ${JSON.stringify(lines)}`);
    check(await browser.evaluate("document.querySelectorAll('canvas').length") === 0, "a canvas on the page");
  },
};

if (!Cases[caseName]) throw new Error(`unknown case ${caseName}`);
const browser = await launchChromium({ scale });
try {
  await Cases[caseName](browser);
  check(browser.exceptions.length === 0,
        `exceptions in the page: ${browser.exceptions.map((e) => e.exception?.description || e.text).join("; ")}`);
} finally {
  await browser.close();
}
if (failures > 0) {
  console.error(`${caseName} at scale ${scale}: ${failures} failures`);
  process.exit(1);
}
console.log(`${caseName} at scale ${scale}: passed`);
