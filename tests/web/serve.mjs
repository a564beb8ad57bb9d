// A static file server for the built page, on the loopback interface only, as a static host
// would serve it: only the page's own files (those its service worker names, and the worker),
// compressed, revalidated, with the headers that keep it to itself.
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import { extname, join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".keys": "text/plain; charset=utf-8",
  ".rec": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};
const compressible = new Set([".html", ".js", ".css", ".wasm", ".keys", ".webmanifest"]);
// What the page needs and nothing more: its own files, WebAssembly, pictures it makes itself.
export const contentSecurityPolicy = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self'",
  "img-src 'self' blob: data:", "connect-src 'self'", "worker-src 'self'", "manifest-src 'self'",
  "media-src 'self'", "object-src 'none'", "base-uri 'none'", "form-action 'none'",
  "frame-ancestors 'none'",
].join("; ");

// The page's own files in `root`: those its service worker keeps, and the worker itself.
export function pageFiles(root) {
  const worker = readFileSync(join(root, "sw.js"), "utf8");
  const listed = /^const files = (\[.*\]);$/m.exec(worker);
  if (!listed) throw new Error(`${join(root, "sw.js")} names no files`);
  return ["sw.js", ...JSON.parse(listed[1]).filter((f) => f !== "./")];
}

// Serves the page of `root` on 127.0.0.1:`port` (0: any free port) under the path `base`,
// with `extra` files (path under base → text) beside it; resolves to the server once
// listening. Only the Host names of this machine and port are answered.
export function serve(root, port = 0, extra = new Map(), base = "/") {
  const dir = resolve(root);
  const files = new Set(pageFiles(dir));
  const kept = new Map();  // name → { stamp, body, gzipped, tag }
  const read = (name) => {
    const path = join(dir, name);
    const info = statSync(path);
    const stamp = `${info.size}-${info.mtimeMs}`;
    let k = kept.get(name);
    if (!k || k.stamp !== stamp) {
      const body = readFileSync(path);
      k = { stamp, body, gzipped: compressible.has(extname(name)) ? gzipSync(body) : null,
            tag: `"${stamp}"` };
      kept.set(name, k);
    }
    return k;
  };
  const server = createServer((request, response) => {
    const port = server.address().port;
    const headers = { "X-Content-Type-Options": "nosniff",
                      "Content-Security-Policy": contentSecurityPolicy,
                      "Referrer-Policy": "no-referrer", "Vary": "Accept-Encoding" };
    const answer = (status, type, body, more = {}) => {
      response.writeHead(status, { ...headers, "Content-Type": type, ...more });
      response.end(request.method === "HEAD" ? undefined : body);
    };
    // A page of another site that names this machine (DNS rebinding) is not answered.
    if (request.headers.host !== `127.0.0.1:${port}` && request.headers.host !== `localhost:${port}`)
      return answer(421, "text/plain", "this server answers only for 127.0.0.1 and localhost\n");
    if (request.method !== "GET" && request.method !== "HEAD")
      return answer(405, "text/plain", "only GET and HEAD\n", { Allow: "GET, HEAD" });
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      return answer(400, "text/plain", "bad address\n");
    }
    if (!path.startsWith(base)) return answer(404, "text/plain", "not found\n");
    const name = path.slice(base.length) || "index.html";
    if (extra.has("/" + name)) return answer(200, types[extname(name)] || "text/plain", extra.get("/" + name));
    if (!files.has(name)) return answer(404, "text/plain", "not found\n");
    let file;
    try {
      file = read(name);
    } catch {
      return answer(404, "text/plain", "not found\n");
    }
    const more = { "Cache-Control": "no-cache", ETag: file.tag };
    if (request.headers["if-none-match"] === file.tag) {
      response.writeHead(304, { ...headers, ...more });
      return response.end();
    }
    const gzip = file.gzipped && /\bgzip\b/.test(request.headers["accept-encoding"] || "");
    if (gzip) more["Content-Encoding"] = "gzip";
    return answer(200, types[extname(name)] || "application/octet-stream",
                  gzip ? file.gzipped : file.body, more);
  });
  return new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(port, "127.0.0.1", () => done(server));
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root = ".", port = "8000"] = process.argv.slice(2);
  try {
    const server = await serve(root, Number(port));
    console.log(`DURLO is served on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
  } catch (e) {
    console.error(e.code === "EADDRINUSE"
      ? `serve: port ${port} of 127.0.0.1 is taken; DURLO_WEB_PORT=N scripts/web.sh serves on another`
      : `serve: cannot serve ${root}: ${e.message}`);
    process.exit(1);
  }
}
