// One test of the page in a browser engine, with trusted input:
//   node --experimental-websocket page_test.mjs --engine ENGINE --scale SCALE [--at corner|middle] CASE [FILE]
// ENGINE is chromium, firefox or webkit; SCALE the device pixel ratio; --at
// where in its device pixel each press and release goes, for an engine whose
// input takes fractions of a CSS pixel (page.mjs, perform). CASE is draw (the
// presses, moves and releases of FILE), release-outside, keys-and-end, rest,
// served (over HTTP), no-canvas, scale-change (the ratio changed at the same
// CSS size, then a drawing), screen (what the screen shows after the drawing
// of FILE; Chromium only) or colour-order (FILE: a page of the program with
// colours it never draws put into the surface). The canvas is read back with
// getImageData and compared, byte for byte, with what the native bezier-replay
// draws for the presses and releases that landed on it.
// Settings: E2E_BUILD (the web build: its bezier.html is the page),
// E2E_NATIVE_BUILD (the native build whose bezier-replay draws the reference),
// CHROMIUM, FIREFOX, WEBKIT_DRIVER (the browsers) and WORK (a scratch folder).
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { launchChromium } from "./chromium.mjs";
import { launchFirefox } from "./firefox.mjs";
import { Height, Width, openPage, parseActions, perform, pressKey, readCanvas, receivedEvents, sleep, waitFor,
         waitHandled } from "./page.mjs";
import { launchWebKit } from "./webkit.mjs";

const { values: options, positionals } = parseArgs({
  options: { engine: { type: "string" }, scale: { type: "string" }, at: { type: "string", default: "middle" } },
  allowPositionals: true,
});
const [caseName, file] = positionals;
const scale = Number(options.scale);
const at = options.at;
const Engines = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };
if (!Engines[options.engine]) throw new Error(`unknown engine ${options.engine}`);
if (!(scale > 0)) throw new Error(`bad scale ${options.scale}`);
if (!["corner", "middle"].includes(at)) throw new Error(`bad position in the pixel ${at}`);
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
  check(differing === 0, `${what}: ${differing} pixels differ from the expected image, the first at ${first}`);
}

async function checkPicture(browser, name, events) {
  checkSamePicture(await readCanvas(browser), replayImage(name, events), name);
}

// The window: a canvas of 1280 x 1024 device pixels at the page's corner, laid
// out at 1280 / ratio CSS pixels (as near as the engine's layout units come,
// far closer than a device pixel), the page's title the window's.
async function checkWindow(browser, ratio = scale) {
  const window = await browser.evaluate(`(() => {
    const canvas = document.querySelector("canvas"), box = canvas.getBoundingClientRect();
    return {ratio: devicePixelRatio, width: canvas.width, height: canvas.height, canvases: document.querySelectorAll("canvas").length,
            left: box.left, top: box.top, cssWidth: box.width, cssHeight: box.height,
            // document.title collapses runs of spaces when read; the element holds what was set
            title: document.querySelector("title").textContent};
  })()`);
  check(window.ratio === ratio, `devicePixelRatio ${window.ratio}, expected ${ratio}`);
  check(window.canvases === 1 && window.width === Width && window.height === Height,
        `${window.canvases} canvas of ${window.width} x ${window.height} device pixels`);
  check(window.left === 0 && window.top === 0, `canvas at (${window.left}, ${window.top})`);
  check(Math.abs(window.cssWidth * ratio - Width) < 0.05 && Math.abs(window.cssHeight * ratio - Height) < 0.05,
        `canvas laid out at ${window.cssWidth} x ${window.cssHeight} CSS pixels at ratio ${ratio}`);
  check(window.title === "Bezier curves  sse2", `page title '${window.title}'`);
}

const pageLines = (browser) =>
  browser.evaluate(`Array.from(document.querySelectorAll(".bezier-note")).map((p) => p.textContent)`);

const Cases = {
  async draw(browser) {
    const actions = parseActions(readFileSync(file, "utf8"));
    await openPage(browser, pageUrl);
    await checkWindow(browser);
    const landed = await perform(browser, actions, scale, at);
    await waitHandled(browser);
    await checkPicture(browser, "draw", receivedEvents(landed));
  },

  // A drag that ends off the canvas: its release is not delivered, so the next
  // press is the second of the cycle. Odd device pixels, which a scale of 2
  // reaches only through fractional positions.
  async "release-outside"(browser) {
    const actions = parseActions(`down 301 203\nmove 900 500\nmove 1400 700\nup 1400 700\n` +
                                 `down 641 513\nmove 1279 1023\nup 903 707\ndown 17 1023\nup 1401 1101\n`);
    await openPage(browser, pageUrl);
    const landed = await perform(browser, actions, scale, at);
    await waitHandled(browser);
    const events = receivedEvents(landed);
    const kinds = events.split("\n").filter((line) => line).map((line) => line.split(" ")[0]).join(" ");
    check(kinds === "down down up down", `delivered: ${events}`);
    await checkPicture(browser, "release-outside", events);
  },

  // Up and other keys do nothing; Escape ends the program: the picture stays,
  // the page says so, and from then on nothing does anything, a second Escape
  // included.
  async "keys-and-end"(browser) {
    await openPage(browser, pageUrl);
    const landed = await perform(browser, parseActions("down 100 100\nup 500 300\n"), scale, at);
    await pressKey(browser, "ArrowUp");
    await pressKey(browser, "a");
    await waitHandled(browser);
    await checkPicture(browser, "keys", receivedEvents(landed));
    check((await pageLines(browser)).length === 0, "a line on the page before the end");
    await pressKey(browser, "Escape");
    await waitFor(browser, "Module.exitCode !== undefined", "the program to end");
    check(await browser.evaluate("Module.exitCode") === 0, "exit code after Escape");
    check(JSON.stringify(await pageLines(browser)) === JSON.stringify([EndText]),
          `page after Escape: ${JSON.stringify(await pageLines(browser))}`);
    const passes = await browser.evaluate("Module.bezierLayer.passes");
    await perform(browser, parseActions("down 700 700\nup 800 800\n"), scale, at);
    await pressKey(browser, "Escape");
    await sleep(300);
    check(await browser.evaluate("Module.bezierLayer.passes") === passes, "passes after the end");
    check(JSON.stringify(await pageLines(browser)) === JSON.stringify([EndText]),
          `page after a second Escape: ${JSON.stringify(await pageLines(browser))}`);
    await checkPicture(browser, "end", receivedEvents(landed));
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
    const landed = await perform(browser, parseActions("down 517 333\nup 517 333\n"), scale, at);
    await waitHandled(browser);
    const areas = await browser.evaluate("Module.bezierLayer.areas");
    const { x, y } = landed[0];
    check(JSON.stringify(areas) === JSON.stringify([[x, y, 1, 1], [x, y, 1, 1]]),
          `canvas writes for one click at (${x}, ${y}): ${JSON.stringify(areas)}`);
    await checkPicture(browser, "click", receivedEvents(landed));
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
      await openPage(browser, `http://127.0.0.1:${port}/${basename(pagePath)}`);
      const landed = await perform(browser, parseActions("down 640 512\nup 1000 900\n"), scale, at);
      await waitHandled(browser);
      await checkPicture(browser, "served", receivedEvents(landed));
    } finally {
      server.kill();
    }
  },

  // A browser without a 2D canvas: the start-up fails, as it says on the page.
  // The page is a copy whose first script takes the 2D context away, which
  // every engine runs before the program's.
  async "no-canvas"(browser) {
    const copy = join(work, "no-canvas.html");
    const noContext = "<script>HTMLCanvasElement.prototype.getContext = function () { return null; };</script>";
    writeFileSync(copy, readFileSync(pagePath, "utf8").replace("<head>", `<head>${noContext}`));
    await browser.navigate(pathToFileURL(copy).href);
    await waitFor(browser, "typeof Module !== 'undefined' && Module.exitCode !== undefined", "the program to end");
    check(await browser.evaluate("Module.exitCode") === 1, "exit code of a failed start-up");
    const lines = await pageLines(browser);
    check(JSON.stringify(lines) === JSON.stringify(["Startup failed.", EndText]), `page: ${JSON.stringify(lines)}`);
    check(await browser.evaluate("document.querySelectorAll('canvas').length") === 0, "a canvas on the page");
  },

  // The ratio changes at the same CSS size of the viewport, as when the window
  // moves to a screen of another scale: no resize event comes, and the canvas
  // is laid out anew for each ratio; then presses land on their pixels at the
  // last one. The engine starts at ratio 1.
  async "scale-change"(browser) {
    await browser.setScale(1);  // any resize that setting the viewport makes comes before the page
    await openPage(browser, pageUrl);
    await checkWindow(browser, 1);
    await browser.evaluate("(window.bezierResizes = 0, addEventListener('resize', () => window.bezierResizes++), 0)");
    for (const ratio of [2, scale]) {
      await browser.setScale(ratio);
      await waitFor(browser, `devicePixelRatio === ${ratio}`, `the ratio ${ratio}`);
      await waitFor(browser, `Math.abs(document.querySelector("canvas").getBoundingClientRect().width * ${ratio} - ${Width}) < 0.05`,
                    `the canvas laid out for ratio ${ratio}`);
      await checkWindow(browser, ratio);
    }
    check(await browser.evaluate("window.bezierResizes") === 0, "a resize event came: the test proves nothing");
    const landed = await perform(browser, parseActions(readFileSync(file, "utf8")), scale, at);
    await waitHandled(browser);
    await checkPicture(browser, "scale-change", receivedEvents(landed));
  },

  // What the screen shows is the canvas: a screenshot of the canvas's place,
  // after drawing, holds the replay image (ImageMagick turns it into RGB).
  async screen(browser) {
    if (!browser.screenshot) throw new Error(`${browser.engine} takes no screenshots`);
    await openPage(browser, pageUrl);
    const landed = await perform(browser, parseActions(readFileSync(file, "utf8")), scale, at);
    await waitHandled(browser);
    const shot = await browser.screenshot(Width / scale, Height / scale);
    const rgb = execFileSync("convert", ["png:-", "-depth", "8", "rgb:-"], { input: shot, maxBuffer: 64 << 20 });
    const rgba = Buffer.alloc(Width * Height * 4, 255);
    for (let i = 0; i < Math.min(rgb.length / 3, Width * Height); i++) rgba.set(rgb.subarray(3 * i, 3 * i + 3), 4 * i);
    check(rgb.length === Width * Height * 3, `the screenshot holds ${rgb.length} bytes of RGB`);
    checkSamePicture(rgba, replayImage("screen", receivedEvents(landed)), "screen");
  },

  // The program with colours it never draws put into its surface: the canvas
  // shows each one's red, green and blue where they belong, and ignores the
  // top byte. The expected pixels are the page's own list.
  async "colour-order"(browser) {
    await openPage(browser, pathToFileURL(file).href);
    const colours = await browser.evaluate("Module.bezierColours");
    check(Array.isArray(colours) && colours.length > 0, `the page's colours: ${JSON.stringify(colours)}`);
    const expected = Buffer.alloc(Width * Height * 3);
    for (const [x, y, word] of colours) {
      expected.set([(word >>> 16) & 0xFF, (word >>> 8) & 0xFF, word & 0xFF], 3 * (y * Width + x));
    }
    checkSamePicture(await readCanvas(browser), expected, "colour-order");
  },
};

if (!Cases[caseName]) throw new Error(`unknown case ${caseName}`);
const browser = await Engines[options.engine]({ scale: caseName === "scale-change" ? 1 : scale });
try {
  await Cases[caseName](browser);
  const exceptions = browser.exceptions();
  check(exceptions.length === 0, `exceptions in the page: ${exceptions.join("; ")}`);
} finally {
  await browser.close();
}
const where = `${caseName} in ${options.engine} at scale ${scale}${browser.wholeCssPixels ? "" : `, pressed at the ${at}`}`;
if (failures > 0) {
  console.error(`${where}: ${failures} failures`);
  process.exit(1);
}
console.log(`${where}: passed`);
