// The page's frame loop in headless Chromium, beside a reference page that
// runs only the same 2 ms pause through the browser:
//   node bench/web-loop.mjs PAGE REFERENCE_PAGE SECONDS
// CPU time is read from /proc for every thread of every process the browser
// names (SystemInfo.getProcessInfo gives each one's type and process id):
// /proc/PID/task/*/schedstat counts each thread's time on a CPU in
// nanoseconds, where the browser's own count moves in 10 ms steps and misses
// threads. Passes are the page's count of StretchDIBits calls. Drawing is
// measured three ways on the page, to see where a click's cost goes: as it
// is, with its canvas writes left out (putImageData replaced by nothing), and
// with the clicks off the canvas, where no message is made.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { launchChromium } from "../tests/web/chromium.mjs";
import { openPage, sleep, waitFor } from "../tests/web/page.mjs";

const [page, reference, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 30);
const ClickPeriod = 20;      // milliseconds between clicks while drawing
const DrawingSeconds = 5;

// Seconds on a CPU of every thread alive in the process; 0 once it is gone.
function processCpu(pid) {
  let total = 0;
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      try {
        total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]) / 1e9;
      } catch { /* the thread ended meanwhile */ }
    }
  } catch { /* the process ended meanwhile */ }
  return total;
}

// Per process of the browser, by its id: its type and CPU seconds so far.
async function cpuTimes(browser) {
  const { processInfo } = await browser.processInfo();
  return new Map(processInfo.map((p) => [p.id, { type: p.type, cpu: processCpu(p.id) }]));
}

// CPU seconds between two readings of the renderers and of the rest (browser,
// GPU, utilities), over the processes alive at both.
function cpuSpent(before, after) {
  const spent = { renderer: 0, others: 0 };
  for (const [id, { type, cpu }] of after) {
    if (!before.has(id)) continue;
    spent[type === "renderer" ? "renderer" : "others"] += cpu - before.get(id).cpu;
  }
  return spent;
}

// CPU seconds per second over `seconds` of rest, and the passes made meanwhile.
async function measureRest(browser, countPasses) {
  await sleep(1000);  // past the start-up
  const passes = () => (countPasses ? browser.evaluate("Module.bezierLayer.passes") : 0);
  const passes0 = await passes(), cpu0 = await cpuTimes(browser), t0 = Date.now();
  await sleep(seconds * 1000);
  const cpu1 = await cpuTimes(browser), t1 = Date.now(), passes1 = await passes();
  const elapsed = (t1 - t0) / 1000, spent = cpuSpent(cpu0, cpu1);
  return { renderer: spent.renderer / elapsed, others: spent.others / elapsed, passes: (passes1 - passes0) / elapsed };
}

// Places for the clicks, in CSS pixels of the 1600 x 1200 viewport: a new one
// each time, on the 1280 x 1024 canvas or right of it.
const OnCanvas = (i) => ({ x: 100.5 + (i * 37) % 1000, y: 100.5 + (i * 53) % 800 });
const OffCanvas = (i) => ({ x: 1290.5 + (i * 37) % 300, y: 100.5 + (i * 53) % 800 });

// Clicks, one every ClickPeriod ms for DrawingSeconds: CPU per click, less
// what the same time at rest costs (restPerSecond), and the canvas writes the
// page made for them.
async function measureClicks(browser, { place, countWrites, restPerSecond }) {
  const writes = () => (countWrites ? browser.evaluate("Module.bezierLayer.writes") : 0);
  const cpu0 = await cpuTimes(browser), writes0 = await writes(), t0 = Date.now();
  const clicks = Math.round(DrawingSeconds * 1000 / ClickPeriod);
  for (let i = 0; i < clicks; i++) {
    const { x, y } = place(i);
    await browser.pointer([{ kind: "down", x, y }, { kind: "up", x, y }]);
    const next = t0 + (i + 1) * ClickPeriod;
    if (next > Date.now()) await sleep(next - Date.now());
  }
  if (countWrites) await waitFor(browser, "Module.bezierInput.length === 0", "the clicks to be taken");
  await sleep(100);
  const cpu1 = await cpuTimes(browser), elapsed = (Date.now() - t0) / 1000, spent = cpuSpent(cpu0, cpu1);
  return {
    clicks,
    renderer: (spent.renderer - restPerSecond.renderer * elapsed) / clicks,
    others: (spent.others - restPerSecond.others * elapsed) / clicks,
    writes: (await writes()) - writes0,
  };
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
  const drawing = await measureClicks(browser, { place: OnCanvas, countWrites: true, restPerSecond: rest });
  const offCanvas = await measureClicks(browser, { place: OffCanvas, countWrites: false, restPerSecond: rest });
  await browser.evaluate("(Module.bezierContext.putImageData = () => {}, 0)");
  const unwritten = await measureClicks(browser, { place: OnCanvas, countWrites: true, restPerSecond: rest });
  return { ...rest, drawing, unwritten, offCanvas };
});
const base = await run(reference, async (browser, url) => {
  await browser.navigate(url);
  const rest = await measureRest(browser, false);
  return { ...rest, drawing: await measureClicks(browser, { place: OnCanvas, countWrites: false, restPerSecond: rest }) };
});

const ratio = program.renderer / base.renderer;
const clickRatio = program.drawing.renderer / base.drawing.renderer;
const f = (value, digits = 4) => value.toFixed(digits).padStart(10);
const us = (value) => f(value * 1e6, 1);
console.log(`the page's frame loop in headless ${version}, ${seconds} s at rest`);
console.log(`                                                 page  reference`);
console.log(`at rest: CPU per second, renderer processes  ${f(program.renderer)} ${f(base.renderer)}`);
console.log(`at rest: CPU per second, browser + GPU       ${f(program.others)} ${f(base.others)}`);
console.log(`at rest: passes per second                   ${f(program.passes, 1)}`);
console.log(`drawing: CPU per click, renderer (us)        ${us(program.drawing.renderer)} ${us(base.drawing.renderer)}`);
console.log(`drawing: CPU per click, browser + GPU (us)   ${us(program.drawing.others)} ${us(base.drawing.others)}`);
console.log(`  one click every ${ClickPeriod} ms for ${DrawingSeconds} s: ${program.drawing.clicks} clicks, ` +
            `${program.drawing.writes} canvas writes on the page; the time at rest taken off`);
console.log(`  the page without canvas writes, renderer   ${us(program.unwritten.renderer)}`);
console.log(`  the page, clicks off the canvas, renderer  ${us(program.offCanvas.renderer)}`);
console.log(`page size: ${statSync(page).size} bytes (${page})`);
console.log(`at rest, page / reference: ${ratio.toFixed(2)}  (target at most 1.2)  ${ratio <= 1.2 ? "met" : "NOT met"}`);
console.log(`drawing, per click page / reference: ${clickRatio.toFixed(2)}  (target at most 1.5)  ` +
            `${clickRatio <= 1.5 ? "met" : "NOT met"}`);
