// Read ahead of the contract's web build (--pre-js): under Node there is no
// page, so this gives the web layer stand-ins for the few parts of one it
// touches: the document, its body and elements by id, canvases with a 2D context that takes
// pictures and shows nothing, the window's listeners, the pixel ratio and
// ImageData. Every element and the window keep their listeners, and
// dispatch(TYPE, EVENT) calls them, as the browser would for a real event.
(function () {
  const listening = (target) => {
    const listeners = {};
    target.addEventListener = (type, listener) => (listeners[type] = listeners[type] || []).push(listener);
    target.removeEventListener = (type, listener) => {
      const list = listeners[type] || [];
      if (list.includes(listener)) list.splice(list.indexOf(listener), 1);
    };
    target.dispatch = (type, event) => (listeners[type] || []).slice().forEach((listener) => listener(event));
    return target;
  };
  const element = (tag) => {
    const made = listening({tagName: tag, style: {}, attributes: {}, children: [], textContent: ""});
    made.setAttribute = (name, value) => (made.attributes[name] = value);
    made.appendChild = (child) => made.children.push(child);
    made.insertBefore = (child) => made.children.unshift(child);
    Object.defineProperty(made, "firstChild", {get: () => made.children[0] || null});
    if (tag === "canvas") {
      made.width = 300;
      made.height = 150;
      made.getContext = () => ({putImageData() {}});
      made.getBoundingClientRect = () => ({left: 0, top: 0, width: made.width, height: made.height});
      made.focus = () => (document.activeElement = made);
    }
    return made;
  };
  // The page's own elements, found by their ids (the caption the layer shows).
  const byId = {};
  globalThis.document = {title: "", body: element("body"), createElement: element,
                         getElementById: (id) => (byId[id] = byId[id] || element("p"))};
  listening(globalThis);
  globalThis.window = globalThis;
  globalThis.devicePixelRatio = 1;
  globalThis.matchMedia = () => listening({matches: false});
  globalThis.ImageData = class {
    constructor(data, width, height) {
      Object.assign(this, {data, width, height});
    }
  };
})();
