// What the page's tests share: the served page, Debian's Chromium driven headless, and native
// headless runs of the same key scripts for comparison.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve, dirname } from "node:path";
import { inflateSync } from "node:zlib";
import { fileURLToPath } from "node:url";
import assert from "node:assert/strict";
import { chromium } from "playwright-core";
import { serve } from "./serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
export const pageDir = resolve(process.env.DURLO_WEB_DIR || join(here, "../../build/web"));
export const nativeBinary = resolve(process.env.DURLO_BINARY || join(here, "../../build/debug/durlo"));
const chromiumPath = process.env.DURLO_CHROMIUM || "/usr/lib/chromium/chromium";

// The page served on the loopback interface under the path `base`, extra files (key
// scripts) beside it.
export async function startServer(extra = new Map(), base = "/", dir = pageDir) {
  const server = await serve(dir, 0, extra, base);
  return { server, url: `http://127.0.0.1:${server.address().port}${base}` };
}

// A fresh headless Chromium with a profile of its own, removed when it closes; `options` add
// to the context's (a phone's screen and touch, say).
export async function launchBrowser(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), "durlo-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, headless: true, args, ignoreDefaultArgs: ["--enable-automation"],
    acceptDownloads: true, viewport: { width: 960, height: 900 }, ...options,
  });
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return context;
}

// The RGB bytes of a 320 × 200 palette PNG, as the game's headless shots write them.
export function pngRgb(bytes) {
  let offset = 8;
  let width = 0, height = 0, depth = 0, type = 0;
  let palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const name = bytes.toString("latin1", offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (name === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; type = body[9];
    } else if (name === "PLTE") palette = body;
    else if (name === "IDAT") data.push(body);
    offset += 12 + length;
  }
  if (type !== 3 || !palette) throw new Error(`not a palette picture (colour type ${type})`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = Math.ceil((width * depth) / 8);
  const rgb = [];
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i > 0 ? line[i - 1] : 0, b = previous[i], c = i > 0 ? previous[i - 1] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (line[i] + predictor) & 255;
    }
    const perByte = 8 / depth;
    for (let x = 0; x < width; ++x) {
      const shift = 8 - depth * ((x % perByte) + 1);
      const colour = (line[Math.floor(x / perByte)] >> shift) & ((1 << depth) - 1);
      rgb.push(palette[3 * colour], palette[3 * colour + 1], palette[3 * colour + 2]);
    }
    previous = line;
  }
  return rgb;
}

// The status row's clock (text row 24, columns 31 to 38): in a page that reads the wall clock
// it need not show the time a replay from the recorded start shows.
export const statusClock = { x: 240, y: 184, width: 64, height: 8 };

// Whether two RGB pictures differ, leaving out `mask` (a rectangle) if given; the first
// differing pixel, or null.
export function pictureDifference(got, want, mask = null) {
  for (let i = 0; i < 64000; ++i) {
    const x = i % 320, y = Math.floor(i / 320);
    if (mask && x >= mask.x && x < mask.x + mask.width && y >= mask.y && y < mask.y + mask.height)
      continue;
    for (let c = 0; c < 3; ++c) if (got[3 * i + c] !== want[3 * i + c]) return { x, y };
  }
  return null;
}

// A native headless run of a key script in a fresh directory holding `records` as durlo.rec:
// its shots (by file name, as colour numbers), its sound log and its records file after.
export function runNative(script, records, extraArgs = []) {
  if (!existsSync(nativeBinary)) throw new Error(`no native build at ${nativeBinary}`);
  const dir = mkdtempSync(join(tmpdir(), "durlo-native-"));
  try {
    writeFileSync(join(dir, "durlo.rec"), records);
    writeFileSync(join(dir, "session.keys"), script);
    execFileSync(nativeBinary, ["--headless", "--keys", "session.keys", "--sound-log", "sound.log",
                                ...extraArgs], { cwd: dir, stdio: ["ignore", "ignore", "pipe"] });
    const shots = new Map();
    for (const line of script.split("\n")) {
      const m = /^\s*\+?\d+\s+shot\s+(\S+)/.exec(line);
      if (m) shots.set(m[1], pngRgb(readFileSync(join(dir, m[1]))));
    }
    return { shots, soundLog: readFileSync(join(dir, "sound.log"), "utf8"),
             records: readFileSync(join(dir, "durlo.rec")) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

export const shippedRecords = () => readFileSync(join(here, "../../data/durlo.rec"));

// Waits until the page's program has ended, and gives its exit status.
export async function programEnd(page, timeout = 60000) {
  await page.waitForFunction(() => window.durloEnded !== undefined, null, { timeout });
  return page.evaluate(() => window.durloEnded);
}

// Waits until the page's program time has reached `milliseconds`.
export async function programTime(page, milliseconds, timeout = 60000) {
  await page.waitForFunction((t) => window.durloPage?.programTime() >= t, milliseconds,
                             { timeout, polling: 20 });
}

// The records file in the page's storage, as bytes (null: none stored).
export const storedRecords = (page) =>
  page.evaluate(() => {
    const t = localStorage.getItem("durlo.rec");
    return t === null ? null : Array.from(atob(t), (c) => c.charCodeAt(0));
  });

// A phone held upright (or, with the sides swapped, sideways): its screen, density and touch.
export const phone = (width = 390, height = 844) =>
  ({ viewport: { width, height }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });

// A finger drawn over the page through `points` ([x, y] in CSS pixels), as the touch screen
// reports it: down at the first, moved through the others, up at the last.
export async function swipe(page, points) {
  const cdp = await page.context().newCDPSession(page);
  const at = ([x, y]) => [{ x, y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(points[0]) });
  for (const p of points.slice(1))
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(p) });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// The centre of the element `selector`, in CSS pixels.
export async function centre(page, selector) {
  const r = await page.locator(selector).boundingBox();
  return [r.x + r.width / 2, r.y + r.height / 2];
}

// The page's shot `name` is the native one, pixel for pixel (leaving out `mask`).
export async function assertShot(page, name, native, mask = null) {
  const shot = await page.evaluate((n) => window.durloPage.shot(n), name);
  assert.ok(shot, `the page took no shot ${name}`);
  assert.equal(pictureDifference(shot.rgb, native.shots.get(name), mask), null, name);
}

// A page's recording with shots put in at the program times the page took them.
export function withShots(recording, shots) {
  const lines = recording.trimEnd().split("\n");
  for (const [name, milliseconds] of shots) {
    let i = lines.findIndex((l) => /^\d+ /.test(l) && Number(l.split(" ")[0]) > milliseconds);
    if (i < 0) i = lines.length;
    lines.splice(i, 0, `${milliseconds} shot ${name}`);
  }
  return lines.join("\n") + "\n";
}

// A shot taken by the page now, and its program time.
export const shoot = async (page, name) =>
  [name, (await page.evaluate((n) => window.durloPage.shoot(n), name)).milliseconds];

// The page's recording so far, with `shots` put in, replayed natively over `records`.
export async function replayNow(page, shots, records) {
  const recording = await page.evaluate(() => window.durloPage.recording());
  return runNative(withShots(recording, shots), records);
}
