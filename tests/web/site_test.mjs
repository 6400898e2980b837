// One test of the page as an app, the folder build/web/site/ served over HTTP:
//   node --experimental-websocket site_test.mjs --engine ENGINE [--scale S] [--path PATH] CASE
// PATH is where the folder is served ("/" or "/some/path/"). CASE is one of
// the table Cases below: installable (Chromium's own verdict and the
// manifest's icons), offline (visit, the worker installed, the server gone,
// reload: the page from the cache, drawing exactly), update (version A served
// and visited, then version B: two reloads later the page runs B and A's cache
// is gone), from-disk (index.html opened from file:// registers no worker and
// draws), window (Chromium's --app window in an Xvfb, its first size, and
// presses of a real pointer at corners, edges and middles).
// ENGINE is chromium, firefox or webkit (installable and window are Chromium's).
// Settings: E2E_BUILD (the web build: site/ and bezier.html), E2E_NATIVE_BUILD
// (its bezier-replay draws the reference), CHROMIUM, FIREFOX, WEBKIT_DRIVER,
// WEBKIT_BROWSER, WORK (a scratch folder), and for the update CMAKE,
// SITE_SCRIPT, SITE_TEMPLATES and SITE_ICONS, which write another version of
// the folder as the build does.
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { launchChromium } from "./chromium.mjs";
import { launchFirefox } from "./firefox.mjs";
import { Height, Width, canvasGap, openPage, parseActions, perform, readCanvas, receivedEvents, sleep, waitFor,
         waitHandled } from "./page.mjs";
import { findBlack, startScreen } from "./real-pointer.mjs";
import { serve } from "./serve.mjs";
import { launchWebKit } from "./webkit.mjs";

const { values: options, positionals } = parseArgs({
  options: { engine: { type: "string" }, scale: { type: "string", default: "1" },
             path: { type: "string", default: "/" } },
  allowPositionals: true,
});
const [caseName] = positionals;
const scale = Number(options.scale);
const path = options.path;
const site = join(process.env.E2E_BUILD, "site");
const replayTool = join(process.env.E2E_NATIVE_BUILD, "bezier-replay");
const work = process.env.WORK;
mkdirSync(work, { recursive: true });
const Engines = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };
if (!Engines[options.engine]) throw new Error(`unknown engine ${options.engine}`);
if (!(scale > 0)) throw new Error(`bad scale ${options.scale}`);
if (!/^\/(.+\/)?$/.test(path)) throw new Error(`bad path ${path}`);

let failures = 0;
function check(condition, what) {
  if (!condition) {
    console.error(`FAIL: ${what}`);
    failures++;
  }
}

// The canvas against the native tool's image of the presses and releases, RGB
// for RGB, every alpha 255.
function checkPicture(rgba, name, events) {
  const eventsFile = join(work, `${name}.events`), imageFile = join(work, `${name}.ppm`);
  writeFileSync(eventsFile, events);
  execFileSync(replayTool, ["-o", imageFile, eventsFile]);
  const ppm = readFileSync(imageFile);
  const header = `P6\n${Width} ${Height}\n255\n`;
  if (ppm.subarray(0, header.length).toString("latin1") !== header) throw new Error("unexpected PPM header");
  const rgb = ppm.subarray(header.length);
  check(rgba.length === Width * Height * 4, `${name}: the canvas holds ${rgba.length} bytes`);
  let differing = 0, first = null;
  for (let i = 0; i < Width * Height; i++) {
    if (rgba[4 * i] !== rgb[3 * i] || rgba[4 * i + 1] !== rgb[3 * i + 1] || rgba[4 * i + 2] !== rgb[3 * i + 2] ||
        rgba[4 * i + 3] !== 255) {
      if (differing++ === 0) first = `(${i % Width}, ${Math.floor(i / Width)})`;
    }
  }
  check(differing === 0, `${name}: ${differing} pixels differ from bezier-replay's image, the first at ${first}`);
}

// Drags at odd device pixels and the canvas's far corner, drawn and compared.
async function drawAndCompare(browser, name) {
  const actions = parseActions("down 301 203\nmove 500 400\nup 641 513\ndown 17 1023\nmove 900 900\nup 1279 1023\n" +
                               "down 1279 0\nup 0 1023\n");
  const landed = await perform(browser, actions);
  await waitHandled(browser);
  checkPicture(await readCanvas(browser), name, receivedEvents(landed));
}

// The folder's files and the cache the worker names, read from the worker.
function workerOf(folder) {
  const text = readFileSync(join(folder, "service-worker.js"), "utf8");
  const cache = /^const Cache = Prefix \+ "([^"]+)";$/m.exec(text)?.[1];
  const files = JSON.parse(/^const Files = (\[.*\]);$/m.exec(text)?.[1] ?? "null");
  if (!cache || !files) throw new Error(`no cache name or file list in ${folder}/service-worker.js`);
  return { cache, files };
}

// The page as the app, served at url: running, under the control of its
// worker, which has finished its install. The cache names of the origin.
async function openApp(browser, url) {
  await openPage(browser, url);
  await waitFor(browser, "navigator.serviceWorker.controller !== null", "the worker to take the page over", 60);
  return browser.evaluate("caches.keys()");
}

// A reload from the page itself, in every engine alike; done when the new
// page has made its first presentation.
async function reload(browser) {
  await browser.evaluate("(window.bezierBeforeReload = true, setTimeout(() => location.reload(), 0), 0)");
  await waitFor(browser, "typeof bezierBeforeReload === 'undefined' && typeof Module !== 'undefined' && " +
                         "!!Module.bezierLayer && Module.bezierLayer.writes > 0", "the reloaded page", 60);
}

const version = (browser) => browser.evaluate(`document.querySelector("meta[name=bezier-version]")?.content ?? null`);
const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// Each file of the folder as the page fetches it now: its SHA-256, or the error.
const fetchedFiles = (browser, files) => browser.evaluate(`Promise.all(${JSON.stringify(files)}.map((file) =>
  fetch(file).then((response) => response.ok ? response.arrayBuffer().then((bytes) => crypto.subtle.digest("SHA-256", bytes))
                                                 .then((hash) => Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, "0")).join(""))
                                             : "status " + response.status,
                     (error) => String(error))))`);

// An image of the folder as the browser decodes it: its size, and its RGBA
// bytes where asked.
const decodedImage = (browser, file, pixels) => browser.evaluate(`new Promise((resolve) => {
  const image = new Image();
  image.onload = () => {
    const canvas = document.createElement("canvas");
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    resolve({width: image.naturalWidth, height: image.naturalHeight,
             rgba: ${pixels} ? Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data) : null});
  };
  image.onerror = () => resolve(null);
  image.src = ${JSON.stringify(file)};
})`);

const Cases = {
  // Chromium would offer to install it: no installability errors, a manifest
  // that parses without errors or warnings, with the members people see;
  // its icons the sizes they say, the maskable one drawn inside the mask's
  // safe zone on black; iOS's icon linked.
  async installable(browser, server) {
    await openApp(browser, server.url);
    const { installabilityErrors } = await browser.page("Page.getInstallabilityErrors");
    console.log(`installability errors: ${JSON.stringify(installabilityErrors)}`);
    check(installabilityErrors.length === 0, `installability errors: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await browser.page("Page.getAppManifest");
    console.log(`manifest at ${manifest.url}: errors ${JSON.stringify(manifest.errors)}`);
    check(manifest.url === new URL("manifest.webmanifest", server.url).href, `the manifest's address ${manifest.url}`);
    check(manifest.errors.length === 0, `the manifest's errors and warnings: ${JSON.stringify(manifest.errors)}`);
    const data = JSON.parse(manifest.data);
    const title = await browser.evaluate(`document.querySelector("title").textContent`);
    const expected = { name: title, short_name: "Bezier", start_url: "./", scope: "./", display: "standalone",
                       background_color: "#000000", theme_color: "#000000" };
    for (const [member, value] of Object.entries(expected)) {
      check(data[member] === value, `the manifest's ${member} ${JSON.stringify(data[member])}, expected ${JSON.stringify(value)}`);
    }
    check(title === "Bezier curves  sse2", `the window's title '${title}'`);
    // As Chromium reads them: the folder's own address, wherever it is served.
    const parsed = manifest.manifest ?? {};
    check(parsed.startUrl === server.url && parsed.scope === server.url,
          `the manifest's start and scope as read: ${parsed.startUrl}, ${parsed.scope}`);

    const icons = [...data.icons.map((icon) => [icon.src, icon.sizes, icon.purpose]),
                   [await browser.evaluate(`document.querySelector("link[rel=apple-touch-icon]")?.getAttribute("href")`),
                    "180x180", "apple-touch-icon"]];
    check(JSON.stringify(icons.map((i) => i.slice(1))) ===
          JSON.stringify([["192x192", "any"], ["512x512", "any"], ["512x512", "maskable"], ["180x180", "apple-touch-icon"]]),
          `the icons: ${JSON.stringify(icons)}`);
    for (const [src, sizes, purpose] of icons) {
      const maskable = purpose === "maskable";
      const image = await decodedImage(browser, src, maskable);
      check(image && `${image.width}x${image.height}` === sizes, `${src}: ${image ? `${image.width} x ${image.height}` : "no image"}`);
      if (!maskable || !image) continue;
      // Outside the safe zone's circle (40% of the width from the middle):
      // the background's black. Inside: the picture.
      const size = image.width, middle = size / 2, radius = 0.4 * size;
      let outsideNotBlack = 0, insideNotBlack = 0;
      for (let y = 0; y < size; y++) {
        for (let x = 0; x < size; x++) {
          const at = 4 * (y * size + x), rgba = image.rgba.slice(at, at + 4);
          const black = rgba[0] === 0 && rgba[1] === 0 && rgba[2] === 0 && rgba[3] === 255;
          // A pixel wholly outside: its nearest point to the middle is too.
          const dx = Math.max(x - middle, middle - x - 1, 0), dy = Math.max(y - middle, middle - y - 1, 0);
          if (Math.hypot(dx, dy) >= radius) outsideNotBlack += black ? 0 : 1;
          else insideNotBlack += black ? 0 : 1;
        }
      }
      check(outsideNotBlack === 0, `${src}: ${outsideNotBlack} pixels outside the safe zone are not black`);
      check(insideNotBlack > 0.05 * size * size, `${src}: only ${insideNotBlack} pixels of the picture in the safe zone`);
    }
  },

  // The app without a network: visited once, its worker installed, the
  // server stopped, reloaded. The page starts and draws exactly, and every file
  // of the folder comes from the cache as it was built.
  async offline(browser, server) {
    const { cache, files } = workerOf(site);
    const caches = await openApp(browser, server.url);
    check(JSON.stringify(caches) === JSON.stringify([`bezier ${server.url} ${cache}`]), `the caches: ${JSON.stringify(caches)}`);
    await server.stop();
    const gone = await fetch(server.url).then(() => false, () => true);
    check(gone, "the server still answers");
    await reload(browser);
    check(await version(browser) !== null, "the reloaded page is not the app's");
    const hashes = await fetchedFiles(browser, files);
    const built = files.map((file) => sha256(readFileSync(join(site, file))));
    check(JSON.stringify(hashes) === JSON.stringify(built),
          `the folder's files offline: ${JSON.stringify(files.map((file, i) => [file, hashes[i] === built[i] ? "same" : hashes[i]]))}`);
    await drawAndCompare(browser, "offline");
    console.log(`offline: ${server.requests.length} requests before the server stopped (${server.requests.join(", ")}); ` +
                `after it, the page, ${files.length} files and the drawing from the cache ${cache}`);
  },

  // An update: version A served and visited; version B (another version
  // string, written as the build writes it) served at the same address. The
  // first reload still runs A whole, while B's worker installs and takes over;
  // the second runs B, and A's cache is gone.
  async update(browser, server) {
    const a = workerOf(site);
    const manifest = JSON.parse(readFileSync(join(site, "manifest.webmanifest"), "utf8"));
    const versionA = /"bezier-version" content="([^"]+)"/.exec(readFileSync(join(site, "index.html"), "utf8"))[1];
    const versionB = `${versionA}+b`;
    const siteB = join(work, "site-b");
    execFileSync(process.env.CMAKE, [`-DPAGE=${join(process.env.E2E_BUILD, "bezier.html")}`,
      `-DICONS=${process.env.SITE_ICONS}`, `-DTEMPLATES=${process.env.SITE_TEMPLATES}`, `-DNAME=${manifest.name}`,
      `-DVERSION=${versionB}`, `-DOUTPUT=${siteB}`, "-P", process.env.SITE_SCRIPT]);
    const b = workerOf(siteB);
    check(b.cache !== a.cache && b.cache.startsWith(`${versionB} `), `the caches of A and B: ${a.cache}, ${b.cache}`);
    const cacheA = `bezier ${server.url} ${a.cache}`, cacheB = `bezier ${server.url} ${b.cache}`;

    const first = await openApp(browser, server.url);
    check(JSON.stringify(first) === JSON.stringify([cacheA]), `the caches with A: ${JSON.stringify(first)}`);
    check(await version(browser) === versionA, `the page's version ${await version(browser)}, expected ${versionA}`);
    server.serveFolder(siteB);
    await reload(browser);
    check(await version(browser) === versionA, `the first reload runs ${await version(browser)}, expected ${versionA}`);
    await waitFor(browser, `caches.keys().then((names) => JSON.stringify(names) === ${JSON.stringify(JSON.stringify([cacheB]))})`,
                  "B's cache alone", 60);
    await reload(browser);
    check(await version(browser) === versionB, `the second reload runs ${await version(browser)}, expected ${versionB}`);
    const last = await browser.evaluate("caches.keys()");
    check(JSON.stringify(last) === JSON.stringify([cacheB]), `the caches with B: ${JSON.stringify(last)}`);
    await drawAndCompare(browser, "update");
    console.log(`update: ${a.cache} -> ${b.cache}; requests: ${server.requests.join(", ")}`);
  },

  // index.html opened from disk: no worker, no failed registration, and the
  // program draws.
  async "from-disk"(browser) {
    await openPage(browser, pathToFileURL(join(site, "index.html")).href);
    await sleep(500);
    const registrations = await browser.evaluate(`navigator.serviceWorker ? navigator.serviceWorker.getRegistrations()
      .then((list) => list.length, (error) => "refused") : "none"`);
    check(registrations === 0 || registrations === "refused" || registrations === "none",
          `workers registered from disk: ${registrations}`);
    await drawAndCompare(browser, "from-disk");
  },
};

// Chromium's --app window in an Xvfb, opened small: its first size fits the
// canvas and the caption without scroll bars, the canvas is 1:1 at the
// corner, and a real pointer's presses land each on the device pixel under
// it, at the canvas's corners, edges and middles. The canvas is found on the
// screen itself (real-pointer.mjs), black before the drawing, and the screen
// shows the drawing there afterwards.
async function appWindow(server) {
  const screen = await startScreen();
  // --test-type: no bar about the sandbox's flag, which running as root
  // needs, over the page's top rows.
  const browser = await launchChromium({ scale, screen, windowSize: [800, 600],
                                         extraArgs: [`--app=${server.url}`, "--test-type"] });
  try {
    await waitFor(browser, "typeof Module !== 'undefined' && !!Module.bezierLayer && Module.bezierLayer.writes > 0",
                  "the first presentation");
    await waitFor(browser, `innerWidth >= ${Width} / devicePixelRatio && innerHeight >= ${Height} / devicePixelRatio`,
                  "the window's first size");
    await sleep(500);  // a layout and a frame after the last resize
    const view = await browser.evaluate(`(() => {
      const canvas = document.querySelector("canvas"), box = canvas.getBoundingClientRect(), root = document.documentElement;
      return {ratio: devicePixelRatio, standalone: matchMedia("(display-mode: standalone)").matches,
              width: canvas.width, height: canvas.height, left: box.left, top: box.top, right: box.right, cssWidth: box.width,
              innerWidth, innerHeight, scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
              clientWidth: root.clientWidth, clientHeight: root.clientHeight,
              caption: document.getElementById("bezier-caption").getBoundingClientRect().left};
    })()`);
    console.log(`app window: ${JSON.stringify(view)}`);
    check(view.ratio === scale && view.standalone, `ratio ${view.ratio}, standalone ${view.standalone}`);
    const gap = canvasGap(scale);  // one device pixel from the corner at a fractional ratio
    check(view.width === Width && view.height === Height && Math.round(view.left * scale) === gap &&
          Math.round(view.top * scale) === gap && Math.abs(view.cssWidth * scale - Width) < 0.05,
          `the canvas ${JSON.stringify(view)}`);
    check(view.scrollWidth <= view.clientWidth && view.scrollHeight <= view.clientHeight &&
          view.clientWidth === view.innerWidth && view.clientHeight === view.innerHeight,
          `scroll bars in the app window: ${JSON.stringify(view)}`);
    check(view.caption >= view.right, `the caption at ${view.caption}, not beside the canvas`);

    const canvas = findBlack(screen, screen.shot());
    console.log(`the canvas on the screen: ${JSON.stringify(canvas)}`);
    if (!canvas) throw new Error("no canvas on the screen");
    check(canvas.right - canvas.left === Width && canvas.bottom - canvas.top === Height,
          `the canvas shows ${canvas.right - canvas.left} x ${canvas.bottom - canvas.top} device pixels`);

    const targets = [[0, 0], [1279, 0], [0, 1023], [1279, 1023], [640, 0], [0, 512], [1279, 511], [639, 1023],
                     [640, 512], [641, 513], [273, 274], [1023, 819], [511, 767], [1, 1022]];
    let events = "";
    for (const [x, y] of targets) {
      screen.move(canvas.left + x, canvas.top + y);
      screen.down();
      screen.up();
      events += `down ${x} ${y}\nup ${x} ${y}\n`;
    }
    await waitHandled(browser);
    checkPicture(await readCanvas(browser), `app-window-${scale}`, events);
    await sleep(300);  // the last presentation on the screen
    const shot = screen.shot(), shown = Buffer.alloc(Width * Height * 4, 255);
    for (let y = 0; y < Height; y++) {
      for (let x = 0; x < Width; x++) {
        const from = 3 * ((canvas.top + y) * screen.width + canvas.left + x);
        shot.copy(shown, 4 * (y * Width + x), from, from + 3);
      }
    }
    checkPicture(shown, `app-window-screen-${scale}`, events);
    const exceptions = browser.exceptions();
    check(exceptions.length === 0, `exceptions in the page: ${exceptions.join("; ")}`);
  } finally {
    await browser.close();
    screen.close();
  }
}

const server = await serve(site, path);
try {
  if (caseName === "window") {
    if (options.engine !== "chromium") throw new Error("the app window is Chromium's");
    await appWindow(server);
  } else {
    if (!Cases[caseName]) throw new Error(`unknown case ${caseName}`);
    const browser = await Engines[options.engine]({ scale });
    try {
      await Cases[caseName](browser, server);
      const exceptions = browser.exceptions();
      check(exceptions.length === 0, `exceptions in the page: ${exceptions.join("; ")}`);
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.stop();
}
const where = `${caseName} in ${options.engine} at scale ${scale}, served at ${path}`;
if (failures > 0) {
  console.error(`${where}: ${failures} failures`);
  process.exit(1);
}
console.log(`${where}: passed`);
