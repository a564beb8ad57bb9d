// A static file server for the built page, on the loopback interface only.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".keys": "text/plain; charset=utf-8",
  ".rec": "application/octet-stream", ".png": "image/png",
};

// Serves `root` on 127.0.0.1:`port` (0: any free port); resolves to the server once listening.
export function serve(root, port = 0, extra = new Map()) {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
      if (extra.has(path)) {
        response.writeHead(200, { "Content-Type": types[extname(path)] || "text/plain" });
        response.end(extra.get(path));
        return;
      }
      const file = normalize(join(base, path.endsWith("/") ? path + "index.html" : path));
      if (file !== base && !file.startsWith(base + sep)) throw new Error("outside");
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-store" });
      response.end(body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found\n");
    }
  });
  return new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(port, "127.0.0.1", () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root = ".", port = "8000"] = process.argv.slice(2);
  const server = await serve(root, Number(port));
  console.log(`DURLO is served on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
}
