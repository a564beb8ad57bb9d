// The page as a static site: installable, playing offline after one visit, a new build taking
// over whole, under any sub-path, opened from a file, and the server that serves it.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import {
  assertShot, launchBrowser, pageDir, programTime, replayNow, shippedRecords, shoot, startServer,
  statusClock,
} from "./support.mjs";

let browser;
const servers = [];  // stopped at the end, whatever became of their tests
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await Promise.all(servers.map((s) => stop(s)));
});
// The page served as startServer serves it, stopped at the end at the latest.
async function site(...how) {
  const served = await startServer(...how);
  servers.push(served.server);
  return served;
}

// A page of the browser, with what it let escape and the answers it got of 400 and more.
async function newPage() {
  const page = await browser.newPage();
  page.escaped = [];
  page.failed = [];
  page.on("pageerror", (e) => page.escaped.push(String(e)));
  page.on("response", (r) => r.status() >= 400 && page.failed.push(`${r.status()} ${r.url()}`));
  return page;
}
// Waits until the page's service worker runs it and has kept its files.
const keptOffline = (page) =>
  page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 });
const stop = (server) => new Promise((done) => {
  if (!server.listening) return done();
  server.close(done);
  server.closeAllConnections();
});

test("installable, and played offline after one visit with the records kept",
     { timeout: 120000 }, async () => {
  const served = await site();
  const page = await newPage();
  await page.goto(served.url);
  await programTime(page, 500);
  await keptOffline(page);
  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);
  const { url, errors } = await cdp.send("Page.getAppManifest");
  assert.match(url, /manifest\.webmanifest$/);
  assert.deepEqual(errors, []);

  // A record of option 4 kept in the storage, then the server gone.
  const records = Buffer.from(shippedRecords());
  records.write("042 \xafANNE     ", 1 + 23 * 3, "latin1");
  await page.evaluate((b) => localStorage.setItem("durlo.rec", btoa(String.fromCharCode(...b))),
                      Array.from(records));
  await stop(served.server);
  await page.reload();
  await programTime(page, 1500);
  const shots = [await shoot(page, "menu.png")];
  await assertShot(page, "menu.png", await replayNow(page, shots, records), statusClock);
  assert.deepEqual(page.escaped, []);
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

test("served under a sub-path, every request stays under it and none fails",
     { timeout: 120000 }, async () => {
  const served = await site(new Map(), "/games/durlo/");
  const page = await newPage();
  const asked = [];
  page.on("request", (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(served.url);
  await programTime(page, 1000);
  await keptOffline(page);
  assert.deepEqual(page.failed, []);
  assert.deepEqual(asked.filter((p) => !p.startsWith("/games/durlo/")), []);
  assert.deepEqual(page.escaped, []);
  await page.close();
  await stop(served.server);
});

test("a new build served over an old one kept offline takes over whole at a later visit",
     { timeout: 120000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), "durlo-site-"));
  try {
    cpSync(pageDir, dir, { recursive: true, filter: (f) => !/CMake|\.a$|\.ninja|hosts$/.test(f) });
    const served = await site(new Map(), "/", dir);
    const page = await newPage();
    await page.goto(served.url);
    await programTime(page, 500);
    await keptOffline(page);
    const oldCache = await page.evaluate(() => caches.keys());
    // The next build: another page, another worker.
    const html = readFileSync(join(dir, "index.html"), "utf8");
    writeFileSync(join(dir, "index.html"), html.replace("<title>DURLO</title>",
                                                        "<title>DURLO, new</title>"));
    const worker = readFileSync(join(dir, "sw.js"), "utf8");
    writeFileSync(join(dir, "sw.js"), worker.replace(/durlo-[0-9a-f]+/, "durlo-0000000000000001"));
    // The next visit is the old build while the new one is fetched beside it.
    await page.reload();
    assert.equal(await page.title(), "DURLO");
    // The caches the page's site keeps, once the new build took over (its worker removes the
    // old one's) or 30 s have gone by.
    const until = Date.now() + 30000;
    const kept = () => page.evaluate(() => caches.keys()).catch(() => []);  // a page on its way
    let names = await kept();
    while (String(names) !== "durlo-0000000000000001" && Date.now() < until) names = await kept();
    assert.deepEqual(names, ["durlo-0000000000000001"], "the new build never took over");
    // The next visit is the new build, whole.
    await page.reload();
    assert.equal(await page.title(), "DURLO, new");
    await programTime(page, 500);
    assert.notDeepEqual(oldCache, ["durlo-0000000000000001"]);
    assert.deepEqual(page.escaped, []);
    await page.close();
    await stop(served.server);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test("opened from a file, or without its program, the page says why",
     { timeout: 120000 }, async () => {
  const page = await newPage();
  await page.goto(pathToFileURL(join(pageDir, "index.html")).href);
  await page.waitForSelector("#message:not([hidden])");
  assert.match(await page.textContent("#message"), /Serve its folder/);

  const served = await site();
  const broken = await newPage();
  await broken.route("**/durlo.wasm", (r) => r.fulfill({ status: 404, body: "" }));
  await broken.goto(served.url);
  await broken.waitForSelector("#message:not([hidden])");
  assert.match(await broken.textContent("#message"), /could not start/);
  await page.close();
  await broken.close();
  await stop(served.server);
});

// One request to the server, with `headers`: its status, headers and body.
const ask = (port, path, headers = {}) => new Promise((done, failed) => {
  request({ host: "127.0.0.1", port, path, headers }, (response) => {
    const parts = [];
    response.on("data", (d) => parts.push(d));
    response.on("end", () => done({ status: response.statusCode, headers: response.headers,
                                    body: Buffer.concat(parts) }));
  }).on("error", failed).end();
});

test("the server answers as a static host for this machine only, and says when its port is taken",
     { timeout: 120000 }, async () => {
  const served = await site();
  const port = served.server.address().port;
  const here = { host: `127.0.0.1:${port}` };
  const wasm = await ask(port, "/durlo.wasm", { ...here, "accept-encoding": "gzip, br" });
  assert.equal(wasm.status, 200);
  assert.equal(wasm.headers["content-type"], "application/wasm");
  assert.equal(wasm.headers["content-encoding"], "gzip");
  assert.ok(wasm.body.length < readFileSync(join(pageDir, "durlo.wasm")).length / 1.5);
  assert.equal(wasm.headers["x-content-type-options"], "nosniff");
  assert.match(wasm.headers["content-security-policy"], /script-src 'self' 'wasm-unsafe-eval'/);
  assert.match(wasm.headers["content-security-policy"], /frame-ancestors 'none'/);
  assert.doesNotMatch(wasm.headers["cache-control"], /no-store/);
  const again = await ask(port, "/durlo.wasm", { ...here, "if-none-match": wasm.headers.etag });
  assert.equal(again.status, 304);
  const cases = [
    ["/", { host: `localhost:${port}` }, 200],
    ["/index.html", { host: "rebound.example:" + port }, 421],
    ["/index.html", { host: "127.0.0.1" }, 421],
    ["/CMakeCache.txt", here, 404],  // in the build folder, not one of the page's files
    ["/../CMakeCache.txt", here, 404],
    ["/hosts/", here, 404],
  ];
  for (const [path, headers, status] of cases)
    assert.equal((await ask(port, path, headers)).status, status, `${path} for ${headers.host}`);

  const taken = await new Promise((done) => execFile(process.execPath,
    [join(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "serve.mjs"), pageDir,
     String(port)], (error, stdout, stderr) => done({ code: error?.code, stderr })));
  assert.equal(taken.code, 1);
  assert.match(taken.stderr, /^serve: port \d+ of 127\.0\.0\.1 is taken; [^\n]*\n$/);
  await stop(served.server);
});
