// One test of the page in a browser engine, with trusted input:
//   node --experimental-websocket page_test.mjs --engine ENGINE --scale SCALE [--at corner|middle] CASE [FILE]
// ENGINE is chromium, firefox or webkit; SCALE the device pixel ratio; --at
// where in its device pixel each press and release goes, for an engine whose
// input takes fractions of a CSS pixel (page.mjs, perform). CASE is a name in
// the table Cases below: draw (the presses, moves and releases of FILE),
// release-outside, edges (a pen a hair either side of pixels' edges),
// keys-and-end, rest, served (over HTTP), no-canvas, scale-change (the ratio
// changed at the same CSS size, then a drawing), screen (what the screen
// shows after the drawing of FILE; Chromium only), colour-order (FILE: a page
// of the program with colours it never draws put into the surface), the pages
// that cannot start (no WebAssembly, no SIMD, a failed start, no JavaScript),
// and the cases of touch, pen, the end's banner, the caption, a restored
// canvas, the accessibility tree and the icon (FILE: its PNG), which set up
// the window they need, most of them through Chromium's own protocol (one
// finger and a second finger, a restored canvas and the icon need only the
// driver's common calls). The canvas is read back
// with getImageData and compared, byte for
// byte, with what the native bezier-replay draws for the presses and releases
// that landed on it.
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
import { Height, Width, canvasGap, canvasPlace, landedEvents, openPage, parseActions, parseHands, perform, performHands, pressKey,
         readCanvas, receivedEvents, sleep, waitFor, waitHandled } from "./page.mjs";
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
const CaptionText = "Drag twice on the picture with the left button, a pen or one finger: the first drag sets " +
                    "the curve's start and its first handle, the second its second handle and its end. " +
                    "Escape ends the program.";
const NoWebAssemblyText = "The program needs WebAssembly, which this browser does not offer or has turned off.";
const NoSimdText = "The program needs WebAssembly SIMD, which this browser does not offer or has turned off.";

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

// The canvas's box at the page's top-left corner, a gap of one device pixel
// from it at a fractional ratio (platform/web/window.cpp), as near as the
// engine's layout units come.
function checkCanvasPlace(box, ratio, what) {
  const gap = canvasGap(ratio);
  check(Math.abs(box.left * ratio - gap) < 0.05 && Math.abs(box.top * ratio - gap) < 0.05,
        `${what}canvas at (${box.left}, ${box.top}) at ratio ${ratio}, not ${gap} device pixel from the corner`);
}

// The pixel ratio an engine reports for a scale asked for: Firefox's viewport
// (the driver's, as here) keeps it in single precision (1.3 gives
// 1.2999999523162842). (A window scaled by Firefox's own setting instead
// makes 60 / round(60 / s) of it, 1.7647 of 1.75: real_pointer_test.mjs.)
const engineRatio = (browser, scale) => browser.engine === "firefox" ? Math.fround(scale) : scale;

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
  const expected = engineRatio(browser, ratio);
  console.log(`devicePixelRatio ${window.ratio} for the scale ${ratio}`);
  check(window.ratio === expected, `devicePixelRatio ${window.ratio}, expected ${expected} for the scale ${ratio}`);
  check(window.canvases === 1 && window.width === Width && window.height === Height,
        `${window.canvases} canvas of ${window.width} x ${window.height} device pixels`);
  checkCanvasPlace(window, window.ratio, "");
  check(Math.abs(window.cssWidth * window.ratio - Width) < 0.05 && Math.abs(window.cssHeight * window.ratio - Height) < 0.05,
        `canvas laid out at ${window.cssWidth} x ${window.cssHeight} CSS pixels at ratio ${window.ratio}`);
  check(window.title === "Bezier curves  sse2", `page title '${window.title}'`);
}

// What the page says: its lines and its banner.
const pageWords = (browser) => browser.evaluate(`({lines: Array.from(document.querySelectorAll(".bezier-note"))
  .filter((p) => !p.hidden).map((p) => p.textContent), banner: document.getElementById("bezier-banner").textContent})`);

// A page without a picture: it says why in its one line, shows no caption of
// how to draw and holds no canvas.
async function checkNoPicture(browser, text) {
  const page = await browser.evaluate(`({lines: Array.from(document.querySelectorAll(".bezier-note"))
    .filter((p) => p.getClientRects().length > 0).map((p) => p.textContent.replace(/\\s+/g, " ")),
    caption: document.getElementById("bezier-caption").getClientRects().length,
    canvases: document.querySelectorAll("canvas").length})`);
  check(JSON.stringify(page.lines) === JSON.stringify([text]), `the page's words: ${JSON.stringify(page.lines)}`);
  check(page.caption === 0, "the caption is shown without a picture");
  check(page.canvases === 0, "a canvas on the page");
}

// A copy of the page whose first script, which every engine runs before the
// program's, sets up the browser as a case needs it.
async function navigateToCopy(browser, name, script) {
  const copy = join(work, `${name}.html`);
  writeFileSync(copy, readFileSync(pagePath, "utf8").replace("<head>", `<head>${script}`));
  await browser.navigate(pathToFileURL(copy).href);
  await waitFor(browser, "document.readyState === 'complete'", "the page to load");
}

const Cases = {
  async draw(browser) {
    const actions = parseActions(readFileSync(file, "utf8"));
    await openPage(browser, pageUrl);
    await checkWindow(browser);
    const landed = await perform(browser, actions, at);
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
    const landed = await perform(browser, actions, at);
    await waitHandled(browser);
    const events = receivedEvents(landed);
    const kinds = events.split("\n").filter((line) => line).map((line) => line.split(" ")[0]).join(" ");
    check(kinds === "down down up down", `delivered: ${events}`);
    await checkPicture(browser, "release-outside", events);
  },

  // Up (the canvas focused by a press) and other keys do nothing; Escape
  // ends the program: the picture stays, the page says so, and from then on
  // nothing does anything, a second Escape included.
  async "keys-and-end"(browser) {
    await openPage(browser, pageUrl);
    const landed = await perform(browser, parseActions("down 100 100\nup 500 300\n"), at);
    // Up is the program's: it does not scroll a page scrolled down.
    await browser.evaluate("(document.body.style.paddingBottom = '3000px', scrollTo(0, 100), 0)");
    await waitFor(browser, "scrollY === 100", "the page scrolled down");
    await pressKey(browser, "ArrowUp");
    await pressKey(browser, "a");
    await waitHandled(browser);
    await sleep(200);  // a scroll would have begun by now
    check(await browser.evaluate("scrollY") === 100, `Up scrolled the page to ${await browser.evaluate("scrollY")}`);
    check(await browser.evaluate("document.activeElement === Module.bezierCanvas"), "the press gave the canvas no focus");
    // Without the focus on the canvas Up scrolls the page, back up; Escape
    // below ends the program wherever the focus is.
    await browser.evaluate("(document.activeElement.blur(), 0)");
    await pressKey(browser, "ArrowUp");
    await waitFor(browser, "scrollY < 100", "Up to scroll the page without the canvas's focus", 5);
    await browser.evaluate("(scrollTo(0, 0), document.body.style.paddingBottom = '', 0)");
    await checkPicture(browser, "keys", receivedEvents(landed));
    check((await pageWords(browser)).lines.length === 0, "a line on the page before the end");
    await pressKey(browser, "Escape");
    await waitFor(browser, "Module.exitCode !== undefined", "the program to end");
    check(await browser.evaluate("Module.exitCode") === 0, "exit code after Escape");
    const ended = JSON.stringify({ lines: [], banner: EndText });
    check(JSON.stringify(await pageWords(browser)) === ended, `page after Escape: ${JSON.stringify(await pageWords(browser))}`);
    const passes = await browser.evaluate("Module.bezierLayer.passes");
    await perform(browser, parseActions("down 700 700\nup 800 800\n"), at);
    await pressKey(browser, "Escape");
    await sleep(300);
    check(await browser.evaluate("Module.bezierLayer.passes") === passes, "passes after the end");
    check(JSON.stringify(await pageWords(browser)) === ended,
          `page after a second Escape: ${JSON.stringify(await pageWords(browser))}`);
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
    const landed = await perform(browser, parseActions("down 517 333\nup 517 333\n"), at);
    await waitHandled(browser);
    const areas = await browser.evaluate("Module.bezierLayer.areas");
    const { x, y } = landed[0];
    check(JSON.stringify(areas) === JSON.stringify([[x, y, 1, 1], [x, y, 1, 1]]),
          `canvas writes for one click at (${x}, ${y}): ${JSON.stringify(areas)}`);
    await checkPicture(browser, "click", receivedEvents(landed));
  },

  // The one-file page from a plain static web server (Python's): the same
  // one file works over HTTP as from disk, and it is the one request: the icon
  // is inside it, so the browser asks for no /favicon.ico.
  async served(browser) {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                     "--directory", dirname(pagePath)]);
    let requests = "";
    server.stderr.on("data", (data) => { requests += data; });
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
      const landed = await perform(browser, parseActions("down 640 512\nup 1000 900\n"), at);
      await waitHandled(browser);
      await checkPicture(browser, "served", receivedEvents(landed));
      await sleep(500);  // a browser asks for a missing icon soon after the page has loaded
      const asked = requests.split("\n").filter((line) => line.includes('"GET ')).map((line) => /"GET (\S+)[^"]*" (\d+)/.exec(line)?.slice(1).join(" "));
      check(JSON.stringify(asked) === JSON.stringify([`/${basename(pagePath)} 200`]), `requests: ${JSON.stringify(asked)}`);
    } finally {
      server.kill();
    }
  },

  // A browser without a 2D canvas: the start-up fails, as it says on the page.
  // The page is a copy whose first script takes the 2D context away, which
  // every engine runs before the program's.
  async "no-canvas"(browser) {
    const copy = join(work, "no-canvas.html");
    // The console's warnings and errors are kept too: the error box's text goes there as well.
    const noContext = "<script>HTMLCanvasElement.prototype.getContext = function () { return null; };" +
      "window.bezierConsole = [];" +
      "for (const level of ['warn', 'error']) console[level] = (...words) => bezierConsole.push([level, words.join(' ')]);" +
      "</script>";
    writeFileSync(copy, readFileSync(pagePath, "utf8").replace("<head>", `<head>${noContext}`));
    await browser.navigate(pathToFileURL(copy).href);
    await waitFor(browser, "typeof Module !== 'undefined' && Module.exitCode !== undefined", "the program to end");
    check(await browser.evaluate("Module.exitCode") === 1, "exit code of a failed start-up");
    const words = await pageWords(browser);
    check(JSON.stringify(words) === JSON.stringify({ lines: ["Startup failed."], banner: EndText }),
          `page: ${JSON.stringify(words)}`);
    check(await browser.evaluate("document.querySelectorAll('canvas').length") === 0, "a canvas on the page");
    check(await browser.evaluate("document.getElementById('bezier-caption').getClientRects().length") === 0,
          "the caption is shown without a picture");
    const logged = await browser.evaluate("JSON.stringify(bezierConsole)");
    check(logged === JSON.stringify([["warn", "Startup failed."]]), `the console: ${logged}`);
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
    for (const ratio of [scale, 2, scale]) {
      await browser.setScale(ratio);
      await waitFor(browser, `devicePixelRatio === ${engineRatio(browser, ratio)}`, `the ratio ${ratio}`);
      await waitFor(browser, `Math.abs(document.querySelector("canvas").getBoundingClientRect().width * devicePixelRatio - ${Width}) < 0.05`,
                    `the canvas laid out for ratio ${ratio}`);
      await checkWindow(browser, ratio);
    }
    check(await browser.evaluate("window.bezierResizes") === 0, "a resize event came: the test proves nothing");
    const landed = await perform(browser, parseActions(readFileSync(file, "utf8")), at);
    await waitHandled(browser);
    await checkPicture(browser, "scale-change", receivedEvents(landed));
  },

  // What the screen shows is the canvas: a screenshot of the canvas's place,
  // after drawing, holds the replay image (ImageMagick turns it into RGB).
  async screen(browser) {
    if (!browser.screenshot) throw new Error(`${browser.engine} takes no screenshots`);
    await openPage(browser, pageUrl);
    const landed = await perform(browser, parseActions(readFileSync(file, "utf8")), at);
    await waitHandled(browser);
    // The viewport's corner to the canvas's far corner, the canvas cut out.
    const where = await canvasPlace(browser);
    const shot = await browser.screenshot((where.x + Width) / where.ratio, (where.y + Height) / where.ratio);
    const rgb = execFileSync("convert", ["png:-", "-crop", `${Width}x${Height}+${where.x}+${where.y}`, "+repage",
                                         "-depth", "8", "rgb:-"], { input: shot, maxBuffer: 64 << 20 });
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

  // Touch and pen are the left button, one pointer at a time (the cases below).
  // A one-finger drag draws as the mouse does, a release off the canvas
  // included, which the touch's implicit capture brings to the canvas anyway:
  // it is dropped and frees the left button for the next touch, another
  // pointer.
  async "touch-one-finger"(browser) {
    await browser.touchScreen();
    await openPage(browser, pageUrl);
    await performHands(browser, parseHands(`A down 201 301\nA move 231 211\nA up 261 121\n` +
                                           `A down 601 101\nA move 651 251\nA up 701 401\nA down 0 0\nA up 1279 1023\n` +
                                           `A down 1101 601\nA move 1450 701\nA up 1450 701\nC down 1201 1011\nC up 1277 1021\n`));
    await waitHandled(browser);
    await checkPicture(browser, `touch-${scale}`, await landedEvents(browser,
      "down 201 301\nup 261 121\ndown 601 101\nup 701 401\ndown 0 0\nup 1279 1023\ndown 1101 601\ndown 1201 1011\n" +
      "up 1277 1021\n"));
  },

  // While the first finger is down no other pointer is input: a second
  // finger's tap, lifted before or after the first, and the mouse. Once the
  // first finger is up the mouse is the left button again. (Two fingers that
  // move are a pinch or a pan: touch-two-fingers.)
  async "touch-second-finger"(browser) {
    await browser.touchScreen();
    await openPage(browser, pageUrl);
    await performHands(browser, parseHands(`
      A down 201 301
      A move 211 281
      B down 801 601
      B up 801 601
      A move 231 211
      A up 261 121
      # the first finger lifted first: the second stays no input
      A down 601 101
      B down 901 201
      A up 701 401
      B up 901 201
      # the mouse while a finger is down, then after it
      A down 301 901
      mouse down 501 501
      mouse up 511 511
      A up 501 1001
      mouse down 101 101
      mouse up 201 201`));
    await waitHandled(browser);
    await checkPicture(browser, `second-finger-${scale}`, await landedEvents(browser,
      "down 201 301\nup 261 121\ndown 601 101\nup 701 401\ndown 301 901\nup 501 1001\ndown 101 101\nup 201 201\n"));
  },

  // Two fingers that move: the browser takes them for the page's zoom or
  // scroll and cancels both (at (0, 0)). The first finger's press stays a
  // press without a release. The window is smaller than the canvas, so that
  // the page can scroll.
  async "touch-two-fingers"(browser) {
    const rows = [["pinch", "A down 301 201\nB down 601 401\nA move 251 151\nB move 701 501\nA move 201 101\n" +
                            "B move 801 601\nB up 801 601\nA up 201 101\n"],
                  ["pan", "A down 301 601\nB down 601 601\nA move 301 501\nB move 601 501\nA move 301 401\n" +
                          "B move 601 401\nA move 301 301\nB move 601 301\nB up 601 301\nA up 301 301\n"]];
    await browser.touchScreen();
    await browser.page("Emulation.setDeviceMetricsOverride", { width: 1024, height: 768, deviceScaleFactor: scale, mobile: false });
    for (const [gesture, steps] of rows) {
      await openPage(browser, pageUrl);
      await browser.evaluate(`window.cancels = 0; addEventListener("pointercancel", () => cancels++)`);
      await performHands(browser, parseHands(steps));
      await waitHandled(browser);
      const view = await browser.evaluate("({cancels, zoom: visualViewport.scale, scrolled: scrollY})");
      check(view.cancels === 2, `${gesture}: pointercancel events: ${view.cancels}`);
      if (gesture === "pinch") check(view.zoom > 1, `pinch: the page's zoom ${view.zoom}`);
      else check(view.zoom === 1 && view.scrolled > 0, `pan: the page's zoom ${view.zoom}, scrolled by ${view.scrolled}`);
      await checkPicture(browser, `${gesture}-${scale}`, gesture === "pinch" ? "down 301 201\n" : "down 301 601\n");
    }
  },

  // A cancelled touch delivers nothing more, and frees the left button: the
  // next finger down is the next press. A mouse release off the canvas, which
  // is not delivered, frees it too.
  async "touch-cancel"(browser) {
    await browser.touchScreen();
    await openPage(browser, pageUrl);
    await performHands(browser, parseHands("A down 401 301\nA move 451 351\n"));
    await browser.page("Input.dispatchTouchEvent", { type: "touchCancel", touchPoints: [] });
    await performHands(browser, parseHands("C down 601 501\nC move 651 551\nC up 701 601\n" +
                                           "mouse down 801 201\nmouse move 1450 301\nmouse up 1450 301\n" +
                                           "D down 901 701\nD up 1001 801\n"));
    await waitHandled(browser);
    await checkPicture(browser, `cancel-${scale}`, "down 401 301\ndown 601 501\nup 701 601\ndown 801 201\n" +
                                                   "down 901 701\nup 1001 801\n");
  },

  // Positions a hair (1/100 of a device pixel) before and after a pixel's
  // edge, and in the canvas's last fraction, from a pen, whose positions carry
  // any fraction: each is the pixel it is over, and a position that hit the
  // canvas is never dropped, while one a hair past its edge is not on it.
  async edges(browser) {
    const hair = 0.01;
    const rows = [[303 - hair, 411 - hair, 302, 410], [303 + hair, 411 + hair, 303, 411],
                  [1280 - hair, 700.5, 1279, 700], [500.5, 1024 - hair, 500, 1023],
                  [1280 - hair, 1024 - hair, 1279, 1023], [0, 0, 0, 0], [hair, 1023 + hair, 0, 1023],
                  [1280 + hair, 600.5, null, null], [600.5, 1024 + hair, null, null],
                  [1279 + hair, 2 - hair, 1279, 1]];
    await openPage(browser, pageUrl);
    await checkWindow(browser);
    const where = await canvasPlace(browser);
    let expected = "";
    for (const [x, y, px, py] of rows) {
      const at = { x: (where.x + x) / where.ratio, y: (where.y + y) / where.ratio };
      await browser.hands([{ hand: "pen", kind: "down", ...at }, { hand: "pen", kind: "up", ...at }]);
      if (px !== null) expected += `down ${px} ${py}\nup ${px} ${py}\n`;
    }
    await waitHandled(browser);
    await checkPicture(browser, `edges-${scale}`, expected);
  },

  // A pen draws as the mouse does; hovering does nothing.
  async pen(browser) {
    await openPage(browser, pageUrl);
    await performHands(browser, parseHands(`pen move 101 101\npen move 301 401\npen down 201 301\npen move 231 211\n` +
                                           `pen up 261 121\npen move 500 500\npen down 601 101\npen move 651 251\n` +
                                           `pen up 701 401\npen move 1279 1023\n`));
    await waitHandled(browser);
    await checkPicture(browser, `pen-${scale}`, await landedEvents(browser, "down 201 301\nup 261 121\ndown 601 101\nup 701 401\n"));
  },

  // A phone, 390 x 844 CSS px: the canvas is shown 1:1, not zoomed out to fit,
  // and one finger draws.
  async phone(browser) {
    await browser.page("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: scale, mobile: true });
    await browser.touchScreen();
    await openPage(browser, pageUrl);
    const view = await browser.evaluate(`(() => {
      const canvas = document.querySelector("canvas"), box = canvas.getBoundingClientRect();
      return {zoom: visualViewport.scale, left: box.left, top: box.top, ratio: devicePixelRatio,
              touchAction: getComputedStyle(canvas).touchAction};
    })()`);
    check(view.zoom === 1, `the page's zoom on a phone: ${view.zoom}`);
    checkCanvasPlace(view, view.ratio, "");
    check(view.touchAction === "pinch-zoom", `the canvas's touch-action: ${view.touchAction}`);
    await performHands(browser, parseHands("A down 201 301\nA move 231 211\nA up 261 121\nA down 1201 1001\nA up 1279 1023\n"));
    await waitHandled(browser);
    await checkPicture(browser, `phone-${scale}`, "down 201 301\nup 261 121\ndown 1201 1001\nup 1279 1023\n");
  },

  // The end is in view at every window size: the banner lies inside the
  // viewport, on top, one line high; the tab's title says it too; the canvas
  // stays at the corner with its picture; a click on the banner or a key
  // dismisses it.
  async "end-banner"(browser) {
    const rows = [[1024, 768, 1, "click"], [1024, 768, 2, "key"], [1920, 960, 1, "key"], [1920, 960, 2, "click"]];
    for (const [width, height, ratio, dismissal] of rows) {
      const what = `${width} x ${height} at scale ${ratio}`;
      await browser.page("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: ratio, mobile: false });
      await openPage(browser, pageUrl);
      const actions = parseActions("down 101 101\nup 901 701\n");  // in view at every size
      const landed = await perform(browser, actions);
      // The banner is in view in a page scrolled to its bottom too.
      await browser.evaluate("(scrollTo(0, document.documentElement.scrollHeight), 0)");
      const scrolled = await browser.evaluate("scrollY");
      check(height >= 1024 / ratio || scrolled > 0, `${what}: the page did not scroll`);
      await pressKey(browser, "Escape");
      await waitFor(browser, "Module.exitCode !== undefined", "the program to end");
      const end = await browser.evaluate(`(() => {
        const banner = document.getElementById("bezier-banner"), box = banner.getBoundingClientRect();
        const view = document.documentElement, style = getComputedStyle(banner);
        const text = document.createRange();
        text.selectNodeContents(banner);
        const canvas = document.querySelector("canvas").getBoundingClientRect();
        return {text: banner.textContent, left: box.left, top: box.top, right: box.right, bottom: box.bottom,
                height: box.height, lines: text.getClientRects().length, viewWidth: view.clientWidth,
                viewHeight: view.clientHeight, lineHeight: parseFloat(style.lineHeight),
                onTop: document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2) === banner,
                canvasLeft: canvas.left + scrollX, canvasTop: canvas.top + scrollY,
                title: document.querySelector("title").textContent};
      })()`);
      check(end.text === EndText, `${what}: banner '${end.text}'`);
      check(end.left >= 0 && end.top >= 0 && end.right <= end.viewWidth && end.bottom <= end.viewHeight,
            `${what}: banner at (${end.left}, ${end.top})-(${end.right}, ${end.bottom}), viewport ${end.viewWidth} x ${end.viewHeight}`);
      check(end.bottom === end.viewHeight, `${what}: banner ends at ${end.bottom}, not at the viewport's bottom`);
      check(end.lines === 1 && end.height <= end.lineHeight + 9, `${what}: banner of ${end.lines} lines, ${end.height} px high`);
      check(end.onTop, `${what}: something covers the banner`);
      checkCanvasPlace({left: end.canvasLeft, top: end.canvasTop}, ratio, `${what}: `);
      check(end.title === "Ended: Bezier curves  sse2", `${what}: title '${end.title}'`);
      check((await pageWords(browser)).lines.length === 0, `${what}: lines on the page after the end`);
      if (dismissal === "click") {
        const x = (end.left + end.right) / 2, y = (end.top + end.bottom) / 2;
        await browser.page("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button: "left", buttons: 1, clickCount: 1 });
        await browser.page("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button: "left", buttons: 0, clickCount: 1 });
      } else {
        await pressKey(browser, "a");
      }
      const shown = await browser.evaluate(`document.getElementById("bezier-banner").getClientRects().length`);
      check(shown === 0, `${what}: the banner is still shown after a ${dismissal}`);
      await checkPicture(browser, `banner-${width}-${ratio}`, receivedEvents(landed));
    }
  },

  // The caption never covers the picture: to the right of the canvas where
  // the window is wide enough, below it otherwise.
  async caption(browser) {
    const rows = [[1920, 960, 1, false, "right"], [1024, 768, 1, false, "below"], [1024, 768, 2, false, "right"],
                  [390, 844, 3, true, "below"]];
    for (const [width, height, ratio, mobile, place] of rows) {
      const what = `${width} x ${height} at scale ${ratio}`;
      await browser.page("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: ratio, mobile });
      await openPage(browser, pageUrl);
      const at = await browser.evaluate(`(() => {
        const caption = document.getElementById("bezier-caption").getBoundingClientRect();
        const canvas = document.querySelector("canvas").getBoundingClientRect();
        return {caption: [caption.left, caption.top, caption.right, caption.bottom],
                canvas: [canvas.left, canvas.top, canvas.right, canvas.bottom],
                scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
                text: document.getElementById("bezier-caption").textContent.replace(/\\s+/g, " ")};
      })()`);
      const [left, top, right, bottom] = at.caption, canvas = at.canvas;
      checkCanvasPlace({left: canvas[0], top: canvas[1]}, ratio, `${what}: `);
      check(at.text === CaptionText, `${what}: caption '${at.text}'`);
      const covers = left < canvas[2] && right > canvas[0] && top < canvas[3] && bottom > canvas[1];
      check(!covers, `${what}: caption ${at.caption} over the canvas ${canvas}`);
      // Scrolled to its end, the page moves the canvas 16 px clear of an
      // overlay scroll bar at the right and at the bottom.
      check(at.scrollWidth >= Math.floor(canvas[2] + 16) && at.scrollHeight >= Math.floor(canvas[3] + 16),
            `${what}: the page is ${at.scrollWidth} x ${at.scrollHeight}, the canvas ends at ${canvas[2]}, ${canvas[3]}`);
      const found = left >= canvas[2] && top < canvas[3] ? "right" : top >= canvas[3] ? "below" : "elsewhere";
      check(found === place, `${what}: caption ${found} of the canvas, expected ${place}`);
    }
  },

  // The browser gave the canvas back blank: the next presentation puts the
  // whole surface on it, once; after the end the event's handler does.
  async "context-restored"(browser) {
    const actions = parseActions("down 201 301\nup 261 121\ndown 601 101\nup 701 401\n");
    const blank = () => browser.evaluate(`Module.bezierContext.clearRect(0, 0, ${Width}, ${Height})`);
    const restore = () => browser.evaluate(`Module.bezierCanvas.dispatchEvent(new Event("contextrestored"))`);
    await openPage(browser, pageUrl);
    const landed = await perform(browser, actions);
    await waitHandled(browser);
    await blank();
    await checkPicture(browser, `blank-${scale}`, "");
    await browser.evaluate("Module.bezierLayer.areas = []");
    await restore();
    const passes = await browser.evaluate("Module.bezierLayer.passes");
    await waitFor(browser, `Module.bezierLayer.passes > ${passes}`, "a pass after the restore");
    await checkPicture(browser, `restored-${scale}`, receivedEvents(landed));
    await sleep(300);
    const areas = await browser.evaluate("Module.bezierLayer.areas");
    check(JSON.stringify(areas) === JSON.stringify([[0, 0, Width, Height]]), `canvas writes after a restore: ${JSON.stringify(areas)}`);

    await pressKey(browser, "Escape");
    await waitFor(browser, "Module.exitCode !== undefined", "the program to end");
    await blank();
    await checkPicture(browser, `blank-after-end-${scale}`, "");
    await restore();
    await checkPicture(browser, `restored-after-end-${scale}`, receivedEvents(landed));
  },

  // What assistive technology is given: the canvas a picture with a name and
  // the caption as its description; after the end, the banner as a status and
  // the page's name saying it has ended. Prints both trees.
  async accessibility(browser) {
    await browser.page("Accessibility.enable");
    const tree = async () => {
      const { nodes } = await browser.page("Accessibility.getFullAXTree");
      const byId = new Map(nodes.map((n) => [n.nodeId, n]));
      const shown = [];
      const walk = (node, depth) => {
        if (!node.ignored) {
          const description = node.description?.value;
          shown.push({ depth, role: node.role?.value, name: node.name?.value, ...(description ? { description } : {}) });
        }
        for (const child of node.childIds || []) if (byId.has(child)) walk(byId.get(child), node.ignored ? depth : depth + 1);
      };
      walk(nodes[0], 0);
      return shown;
    };
    const print = (what, nodes) => console.log(`${what}:\n` + nodes.map((n) =>
      `${"  ".repeat(n.depth)}${n.role} "${n.name ?? ""}"${n.description ? ` (description "${n.description}")` : ""}`).join("\n"));
    await openPage(browser, pageUrl);
    const start = await tree();
    print("accessibility tree at start", start);
    const canvas = start.filter((n) => n.role === "image");
    // The tree's names and descriptions collapse runs of spaces, as titles do.
    check(canvas.length === 1 && canvas[0].name === "Bezier curves sse2" && canvas[0].description === CaptionText,
          `the canvas's node: ${JSON.stringify(canvas)}`);
    check(start[0].role === "RootWebArea" && start[0].name === "Bezier curves sse2", `the page's node: ${JSON.stringify(start[0])}`);
    check(start.some((n) => n.role === "StaticText" && n.name === CaptionText), "no caption text");
    const emptyStatus = start.findIndex((n) => n.role === "status");  // there from the start, so that its words are said
    check(emptyStatus >= 0 && start[emptyStatus + 1]?.depth !== start[emptyStatus].depth + 1,
          `the status before the end: ${JSON.stringify(start.slice(emptyStatus, emptyStatus + 2))}`);

    await pressKey(browser, "Escape");
    await waitFor(browser, "Module.exitCode !== undefined", "the program to end");
    const end = await tree();
    print("accessibility tree after the end", end);
    const status = end.findIndex((n) => n.role === "status");
    check(status >= 0 && end[status + 1]?.role === "StaticText" && end[status + 1]?.name === EndText,
          `the status after the end: ${JSON.stringify(end.slice(status, status + 2))}`);
    check(end[0].name === "Ended: Bezier curves sse2", `the page's name after the end: ${end[0].name}`);
  },

  // The icon is inside the page: the PNG drawn from packaging/bezier.svg (FILE),
  // byte for byte, and the browser shows it at 32 x 32.
  async favicon(browser) {
    await openPage(browser, pageUrl);
    const href = await browser.evaluate(`document.querySelector("link[rel=icon]").href`);
    const prefix = "data:image/png;base64,";
    check(href.startsWith(prefix), `the icon's address starts '${href.slice(0, 40)}'`);
    const bytes = Buffer.from(href.slice(prefix.length), "base64");
    check(bytes.equals(readFileSync(file)), `the icon's ${bytes.length} bytes differ from ${file}`);
    const size = await browser.evaluate(`new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
      image.onerror = () => resolve(null);
      image.src = document.querySelector("link[rel=icon]").href;
    })`);
    check(JSON.stringify(size) === "[32,32]", `the icon as the browser reads it: ${JSON.stringify(size)}`);
  },

  // A browser without WebAssembly: the page says so in words.
  async "no-webassembly"(browser) {
    await browser.navigate(pageUrl);
    await waitFor(browser, "document.readyState === 'complete'", "the page to load");
    check(await browser.evaluate("typeof WebAssembly") === "undefined", "the browser still has WebAssembly");
    await checkNoPicture(browser, NoWebAssemblyText);
  },

  // A browser with WebAssembly but without its SIMD, which the program is
  // built for: it validates no module that uses SIMD and refuses to compile
  // one. The page says so, and does not try to start.
  async "no-simd"(browser) {
    const noSimd = `<script>(() => {
      const simd = (bytes) => new Uint8Array(bytes.buffer || bytes).includes(0xfd);
      const refuse = () => Promise.reject(new WebAssembly.CompileError("SIMD is not supported"));
      const { validate, compile, instantiate } = WebAssembly;
      WebAssembly.validate = (bytes) => !simd(bytes) && validate(bytes);
      WebAssembly.compile = (bytes) => simd(bytes) ? refuse() : compile(bytes);
      WebAssembly.instantiate = (bytes, imports) => simd(bytes) ? refuse() : instantiate(bytes, imports);
    })();</script>`;
    await navigateToCopy(browser, "no-simd", noSimd);
    await checkNoPicture(browser, NoSimdText);
  },

  // Any other failure to start the module: the page says what went wrong.
  async "start-failure"(browser) {
    const refusal = `<script>WebAssembly.instantiate = () =>
      Promise.reject(new WebAssembly.CompileError("the test's refusal"));</script>`;
    await navigateToCopy(browser, "start-failure", refusal);
    await waitFor(browser, "!document.getElementById('bezier-no-webassembly').hidden", "the page's words");
    await checkNoPicture(browser, "The program could not start: the test's refusal");
  },

  // A browser with JavaScript turned off: the page says it needs it, on a row
  // of its own, and no caption tells how to draw on a picture that is not there.
  async "no-javascript"(browser) {
    await browser.page("Emulation.setScriptExecutionDisabled", { value: true });
    await browser.navigate(pageUrl);
    await waitFor(browser, "document.readyState === 'complete'", "the page to load");
    const page = await browser.evaluate(`(() => {
      const note = document.querySelector("noscript p"), box = note.getBoundingClientRect();
      return {text: note.textContent, left: box.left, right: box.right, view: document.documentElement.clientWidth,
              margin: parseFloat(getComputedStyle(note).marginLeft),
              caption: document.getElementById("bezier-caption").getClientRects().length,
              canvases: document.querySelectorAll("canvas").length};
    })()`);
    check(page.text === "The program needs JavaScript.", `the page's words: ${page.text}`);
    check(page.left === page.margin && page.right === page.view - page.margin,
          `the words from ${page.left} to ${page.right} in a page ${page.view} wide: not a row of their own`);
    check(page.caption === 0, "the caption is shown without a picture");
    check(page.canvases === 0, "a canvas on the page");
  },
};

if (!Cases[caseName]) throw new Error(`unknown case ${caseName}`);
// A browser whose JavaScript engine runs without compiling, as a browser's
// stricter security settings make it, has no WebAssembly.
// Firefox turns it off by a preference.
const LaunchArguments = { "no-webassembly": ["--js-flags=--jitless"] };
const LaunchPreferences = { "no-webassembly": { "javascript.options.wasm": false } };
const browser = await Engines[options.engine]({ scale: caseName === "scale-change" ? 1 : scale,
                                                extraArgs: LaunchArguments[caseName] || [],
                                                preferences: LaunchPreferences[caseName] || {} });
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
