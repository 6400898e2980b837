// Input as WebDriver action sources, the same in W3C WebDriver (webkit.mjs)
// and in WebDriver BiDi (firefox.mjs): a mouse's moves, presses and releases
// at positions in CSS pixels of the viewport, and a key pressed and let go.
const KeyValues = { Escape: "\uE00C", ArrowUp: "\uE013", a: "a" };

// Steps {kind: "move" | "down" | "up", x, y}: each press and release is
// preceded by a move to its place.
export function pointerSource(steps) {
  const actions = [];
  for (const { kind, x, y } of steps) {
    actions.push({ type: "pointerMove", x, y, origin: "viewport", duration: 0 });
    if (kind === "down") actions.push({ type: "pointerDown", button: 0 });
    if (kind === "up") actions.push({ type: "pointerUp", button: 0 });
  }
  return { type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions };
}

export function keySource(key) {
  const value = KeyValues[key];
  return { type: "key", id: "keyboard", actions: [{ type: "keyDown", value }, { type: "keyUp", value }] };
}
