// A static web server for the page's tests, on 127.0.0.1 at a port the system
// picks: the files of one folder under an address's path (PATH, "/" or
// "/some/path/"), each request kept as "GET /path STATUS". The folder can be
// swapped under the same address (an update, same origin), and the server
// stopped with its connections (the network gone).
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { join, normalize } from "node:path";

const Types = { ".html": "text/html", ".js": "text/javascript", ".webmanifest": "application/manifest+json",
                ".png": "image/png" };

export async function serve(folder, path = "/") {
  let root = folder;
  const requests = [];
  const server = createServer(async (request, response) => {
    const { pathname } = new URL(request.url, "http://127.0.0.1");
    let status = 404, body = "not found", type = "text/plain";
    if (pathname.startsWith(path)) {
      const name = normalize(pathname.slice(path.length) || "index.html");
      if (!name.startsWith("..")) {
        try {
          body = await readFile(join(root, name));
          status = 200;
          type = Types[/\.[^.]*$/.exec(name)?.[0]] || "application/octet-stream";
        } catch { /* stays 404 */ }
      }
    }
    requests.push(`${request.method} ${pathname} ${status}`);
    response.writeHead(status, { "Content-Type": type });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}${path}`,
    requests,
    serveFolder: (other) => { root = other; },
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}
