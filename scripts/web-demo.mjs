// Draws the demo on the page in headless Chromium, for machines without a
// display: opens URL, draws the curves of tools/demo.events with trusted mouse
// input, saves a screenshot of the canvas and ends the program with Escape.
//   node scripts/web-demo.mjs URL OUT.png
import { readFileSync, writeFileSync } from "node:fs";
import { launchChromium } from "../tests/web/chromium.mjs";
import { Height, Width, canvasPlace, openPage, parseActions, perform, pressKey, waitFor, waitHandled } from "../tests/web/page.mjs";

const [url, out] = process.argv.slice(2);
const demo = new URL("../tools/demo.events", import.meta.url);
const browser = await launchChromium({ scale: 1 });
try {
  await openPage(browser, url);
  await perform(browser, parseActions(readFileSync(demo, "utf8")));
  await waitHandled(browser);
  const where = await canvasPlace(browser);  // the canvas's corner: at scale 1 the viewport's
  const clip = { x: where.x, y: where.y, width: Width, height: Height, scale: 1 };
  const shot = await browser.page("Page.captureScreenshot", { format: "png", clip });
  writeFileSync(out, Buffer.from(shot.data, "base64"));
  await pressKey(browser, "Escape");
  await waitFor(browser, "Module.exitCode === 0", "the program to end");
} finally {
  await browser.close();
}
