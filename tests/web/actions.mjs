// Input as WebDriver action sources, the same in W3C WebDriver (webkit.mjs)
// and in WebDriver BiDi (firefox.mjs): the moves, presses and releases of a
// mouse, a pen and fingers at positions in CSS pixels of the viewport, and a
// key pressed and let go.
const KeyValues = { Escape: "\uE00C", ArrowUp: "\uE013", a: "a" };

// A hand's pointer source: `mouse`, `pen`, or a finger's letter, each finger a
// touch source of its own, so that several can be down at once.
function handSource(hand) {
  const pointerType = hand === "mouse" || hand === "pen" ? hand : "touch";
  const id = pointerType === "touch" ? `finger-${hand}` : hand;
  return { type: "pointer", id, parameters: { pointerType }, actions: [] };
}

// Steps {hand, kind: "move" | "down" | "up", x, y}, in turn: each press and
// release is preceded by a move to its place, and while one hand acts the
// others pause for that tick.
export function handSources(steps) {
  const sources = new Map();
  for (const { hand } of steps) if (!sources.has(hand)) sources.set(hand, handSource(hand));
  const tick = (hand, action) => {
    for (const [other, source] of sources) source.actions.push(other === hand ? action : { type: "pause", duration: 0 });
  };
  for (const { hand, kind, x, y } of steps) {
    tick(hand, { type: "pointerMove", x, y, origin: "viewport", duration: 0 });
    if (kind === "down") tick(hand, { type: "pointerDown", button: 0 });
    if (kind === "up") tick(hand, { type: "pointerUp", button: 0 });
  }
  return [...sources.values()];
}

// Steps {kind, x, y} of the mouse.
export const pointerSource = (steps) =>
  handSources(steps.map((step) => ({ hand: "mouse", ...step })))[0] ?? handSource("mouse");

export function keySource(key) {
  const value = KeyValues[key];
  return { type: "key", id: "keyboard", actions: [{ type: "keyDown", value }, { type: "keyUp", value }] };
}
