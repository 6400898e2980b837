// The page's frame loop in headless Chromium, beside a reference page that
// runs only the same 2 ms pause through the browser:
//   node bench/web-loop.mjs PAGE REFERENCE_PAGE SECONDS
// CPU time is the browser's own count per process (SystemInfo.getProcessInfo),
// summed over its renderer processes (the page's, and idle ones that both runs
// have alike); passes are the page's count of StretchDIBits calls.
import { statSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { launchChromium } from "../tests/web/chromium.mjs";
import { openPage, sleep, waitFor } from "../tests/web/page.mjs";

const [page, reference, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 10);
const ClickPeriod = 20;      // milliseconds between clicks while drawing
const DrawingSeconds = 5;

async function cpuTimes(browser) {
  const { processInfo } = await browser.processInfo();
  const sum = (type) => processInfo.filter((p) => p.type === type).reduce((total, p) => total + p.cpuTime, 0);
  return { renderer: sum("renderer"), others: sum("browser") + sum("GPU") };
}

// CPU seconds per second of the renderers and of the browser and GPU
// processes over `seconds` of rest, and the passes made meanwhile.
async function measureRest(browser, countPasses) {
  await sleep(1000);  // past the start-up
  const passes0 = countPasses ? await browser.evaluate("Module.bezierLayer.passes") : 0;
  const cpu0 = await cpuTimes(browser), t0 = Date.now();
  await sleep(seconds * 1000);
  const cpu1 = await cpuTimes(browser), t1 = Date.now();
  const passes1 = countPasses ? await browser.evaluate("Module.bezierLayer.passes") : 0;
  const elapsed = (t1 - t0) / 1000;
  return { renderer: (cpu1.renderer - cpu0.renderer) / elapsed, others: (cpu1.others - cpu0.others) / elapsed,
           passes: (passes1 - passes0) / elapsed };
}

// Clicks, one every ClickPeriod ms for DrawingSeconds, each at a new place:
// renderer CPU per click, and how many canvas writes the page made for them.
// On the reference page, which draws nothing, that is the input's own cost.
async function measureClicks(browser, countWrites) {
  const writes = () => (countWrites ? browser.evaluate("Module.bezierLayer.writes") : 0);
  const cpu0 = await cpuTimes(browser);
  const writes0 = await writes();
  const clicks = Math.round(DrawingSeconds * 1000 / ClickPeriod);
  const start = Date.now();
  for (let i = 0; i < clicks; i++) {
    const at = { x: 100.5 + (i * 37) % 1000, y: 100.5 + (i * 53) % 800 };
    await browser.page("Input.dispatchMouseEvent", { type: "mouseMoved", ...at, buttons: 0 });
    await browser.page("Input.dispatchMouseEvent", { type: "mousePressed", ...at, button: "left", buttons: 1, clickCount: 1 });
    await browser.page("Input.dispatchMouseEvent", { type: "mouseReleased", ...at, button: "left", buttons: 0, clickCount: 1 });
    const next = start + (i + 1) * ClickPeriod;
    if (next > Date.now()) await sleep(next - Date.now());
  }
  if (countWrites) await waitFor(browser, "Module.bezierInput.length === 0", "the clicks to be taken");
  await sleep(100);
  const cpu1 = await cpuTimes(browser);
  return { clicks, perClick: (cpu1.renderer - cpu0.renderer) / clicks, writes: (await writes()) - writes0 };
}

async function run(file, measure) {
  const browser = await launchChromium({ scale: 1 });
  try {
    return await measure(browser, pathToFileURL(resolve(file)).href);
  } finally {
    await browser.close();
  }
}

const version = await run(page, (browser) => browser.version());
const program = await run(page, async (browser, url) => {
  await openPage(browser, url);
  const rest = await measureRest(browser, true);
  return { ...rest, drawing: await measureClicks(browser, true) };
});
const base = await run(reference, async (browser, url) => {
  await browser.page("Page.navigate", { url });
  const rest = await measureRest(browser, false);
  return { ...rest, drawing: await measureClicks(browser, false) };
});

const ratio = program.renderer / base.renderer;
const f = (value, digits = 4) => value.toFixed(digits).padStart(10);
console.log(`the page's frame loop in headless ${version}, ${seconds} s at rest`);
console.log(`                                                 page  reference`);
console.log(`at rest: CPU per second, renderer processes  ${f(program.renderer)} ${f(base.renderer)}`);
console.log(`at rest: CPU per second, browser + GPU       ${f(program.others)} ${f(base.others)}`);
console.log(`at rest: passes per second                   ${f(program.passes, 1)}`);
console.log(`drawing: CPU per click, renderer (us)         ${f(program.drawing.perClick * 1e6, 1)} ${f(base.drawing.perClick * 1e6, 1)}`);
console.log(`  one click every ${ClickPeriod} ms for ${DrawingSeconds} s: ${program.drawing.clicks} clicks, ` +
            `${program.drawing.writes} canvas writes on the page`);
console.log(`page size: ${statSync(page).size} bytes (${page})`);
console.log(`at rest, page / reference: ${ratio.toFixed(2)}  (target at most 1.2)  ${ratio <= 1.2 ? "met" : "NOT met"}`);
