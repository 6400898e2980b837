// A real pointer over a headed browser: an Xvfb of its own (it names its
// display on a descriptor, -displayfd, so no display number is fixed), the X
// pointer moved and its button pressed through XTest (xdotool), and the screen
// read back (ImageMagick's import). What the page is told and what the screen
// shows can differ by a fraction of a device pixel in a real window (the
// browser's own bars above the page, a scroll offset), so a test finds the
// canvas on the screen itself (the root window is white, -wr, so only the
// blank canvas is black) and presses at screen pixels.
import { execFileSync, spawn } from "node:child_process";

export async function startScreen(width = 2200, height = 1700) {
  const child = spawn("Xvfb", ["-displayfd", "3", "-wr", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp"],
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
  process.on("exit", () => child.kill());  // never left behind, however the test ends
  const env = { ...process.env, DISPLAY: display };
  const xdotool = (...args) => execFileSync("xdotool", args.map(String), { env });
  return {
    display, width, height, env,
    // The pointer to screen pixel (x, y); X pointers are on whole pixels.
    move: (x, y) => xdotool("mousemove", "--sync", x, y),
    down: () => xdotool("mousedown", 1),
    up: () => xdotool("mouseup", 1),
    key: (name) => xdotool("key", name),
    // The whole screen as RGB bytes, width x height.
    shot() {
      return execFileSync("import", ["-window", "root", "-depth", "8", "rgb:-"], { env, maxBuffer: 64 << 20 });
    },
    close() {
      child.kill();
    },
  };
}

// The pixel (x, y) of a shot as [r, g, b].
export const pixelOf = (screen, rgb, x, y) => Array.from(rgb.subarray(3 * (y * screen.width + x), 3 * (y * screen.width + x) + 3));

const isBlack = (screen, rgb, x, y) => {
  const i = 3 * (y * screen.width + x);
  return rgb[i] === 0 && rgb[i + 1] === 0 && rgb[i + 2] === 0;
};

// The black rectangle of the blank canvas on the screen, as far as it shows:
// its left, top, right and bottom edges (right and bottom past its last
// pixels), found from the row and column through the screen's first run of
// at least `least` black pixels in both directions. Null when there is none.
export function findBlack(screen, rgb, least = 200) {
  for (let y = 0; y < screen.height; y += 16) {
    let run = 0;
    for (let x = 0; x < screen.width; x++) {
      run = isBlack(screen, rgb, x, y) ? run + 1 : 0;
      if (run < least) continue;
      const atX = x - Math.floor(least / 2);
      let top = y, bottom = y, left = atX, right = atX;
      while (top > 0 && isBlack(screen, rgb, atX, top - 1)) top--;
      while (bottom < screen.height && isBlack(screen, rgb, atX, bottom)) bottom++;
      if (bottom - top < least) break;
      const atY = Math.floor((top + bottom) / 2);
      while (left > 0 && isBlack(screen, rgb, left - 1, atY)) left--;
      while (right < screen.width && isBlack(screen, rgb, right, atY)) right++;
      return { left, top, right, bottom };
    }
  }
  return null;
}
