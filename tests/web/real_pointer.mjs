// A real pointer for a headed browser: an Xvfb of its own (the X server picks
// a free display and names it, -displayfd) and the core pointer moved and
// pressed through XTest by xdotool, in whole device pixels of the screen, as
// a mouse moves it.
import { execFileSync, spawn } from "node:child_process";

export async function startDisplay(width = 1920, height = 1200) {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let log = "";
  server.stderr.on("data", (data) => { log += data; });
  const display = await new Promise((resolve, reject) => {
    let named = "";
    server.stdio[3].on("data", (data) => {
      named += data;
      if (named.includes("\n")) resolve(`:${named.trim()}`);
    });
    server.on("exit", (code) => reject(new Error(`Xvfb ended with ${code}\n${log}`)));
  });
  const xdotool = (...args) => execFileSync("xdotool", args.map(String), { env: { ...process.env, DISPLAY: display } });
  return {
    display,
    moveTo: (x, y) => xdotool("mousemove", x, y),
    press: () => xdotool("mousedown", 1),
    release: () => xdotool("mouseup", 1),
    stop() {
      server.kill();
    },
  };
}
