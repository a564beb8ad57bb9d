// The web page's figures, one row each as `figure<TAB>value<TAB>target<TAB>ok|MISSED` (empty
// for a figure without a target): its download gzipped, a whole option-2 game flat out in the
// page against native (played again in its tab, as a new tab's first, and as the first of a
// new tab after a visit), the time from loading to the title on this machine, and the
// browser's CPU while the menu waits and while a game that sounds runs (every Chromium
// process, from /proc) beside the floors any page pays: a bare canvas changing as often, and
// a bare page whose audio context runs; for the table of scripts/bench.sh. BEFORE_PAGE=DIR
// puts the page built in DIR (another checkout's build/web) into the same rounds of the
// game's CPU, its rows marked "before"; ROUNDS=N sets their number (3).
//   node bench/web/web_page.mjs NATIVE_DURLO OPTION2_KEYS
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { launchBrowser, pageDir, programEnd, programTime, shippedRecords, startServer }
  from "../../tests/web/support.mjs";
import { pageFiles } from "../../tests/web/serve.mjs";

const [nativeBinary, optionTwoKeys] = process.argv.slice(2);
const header = "# durlo keys, clock 13:05:07, date 03-05-1987\n";
const optionTwo = header + readFileSync(optionTwoKeys, "utf8");
const row = (figure, value, target, met) =>
  console.log([figure, value, target, met === null ? "" : met ? "ok" : "MISSED"].join("\t"));
const median = (values) => values.slice().sort((a, b) => a - b)[values.length >> 1];

// --- what a visitor downloads, gzipped as a web server sends it
const gzipped = (name) => gzipSync(readFileSync(join(pageDir, name)), { level: 9 }).length;
// Every file the page's service worker keeps (the page, its pad and its icons) and the worker.
const files = pageFiles(pageDir);
const sizes = ["durlo.wasm", "durlo.js", "page.js"].map(gzipped);
const total = files.map(gzipped).reduce((a, b) => a + b, 0);
const kb = (n) => (n / 1000).toFixed(1);
row("page: its files gzipped, with the service worker", `${kb(total)} KB (wasm ` +
    `${kb(sizes[0])}, durlo.js ${kb(sizes[1])}, page.js ${kb(sizes[2])}, ${files.length} files)`,
    "< 120 KB", total < 120000);

// --- a whole option-2 game on the virtual clock, in the page and natively (medians of nine):
// the game played again in its tab, whose code the browser compiled for the first; the first
// game of a new tab, which pays for compiling the code as it first runs it; and the first game
// of a new tab once a visit has left the page's files with its service worker, from whose
// cache the browser may also keep the compiled code
const loadAtStart = loadavg()[0];
// Pages served beside the game's: their scripts are files of their own, as the page's policy
// runs no script written into a page.
const bare = (name, body, script) => [[`/${name}.html`, `<!doctype html>${body}` +
  `<script src="${name}.js"></script>`], [`/${name}.js`, script]];
// A canvas as the page's (the page's size, opaque, desynchronized), a corner of which changes
// `rate` times a second.
const floorPage = bare("floor", `<style>body{margin:0}canvas{width:100vw;height:100vh}</style>
<canvas id=c></canvas>`, `const c = document.getElementById("c");
c.width = innerWidth * devicePixelRatio;
c.height = innerHeight * devicePixelRatio;
const g = c.getContext("2d", { alpha: false, desynchronized: true });
const rate = Number(new URLSearchParams(location.search).get("rate")) || 1;
window.floorPictures = 0;
setInterval(() => {
  g.fillStyle = ++window.floorPictures % 2 ? "#f0f" : "#0ff";
  g.fillRect(8, 8, 4, 4);
}, 1000 / rate);`);
// An audio context that runs, with a square wave as the page's through a closed gate: what
// the browser spends on any page while its audio runs.
const audioPage = bare("audio", "", `const context = new AudioContext();
const wave = context.createOscillator();
wave.type = "square";
const gate = context.createGain();
gate.gain.value = 0;
wave.connect(gate).connect(context.destination);
wave.start();
window.audioRuns = () => context.state === "running";`);
const served = await startServer(new Map([["/option2.keys", optionTwo], ...floorPage,
                                          ...audioPage]));
let browser = await launchBrowser();
const runs = 9;
async function flatGame(page) {
  await page.goto(served.url + "?flat&keys=option2.keys");
  if ((await programEnd(page)) !== 0) throw new Error("the flat run in the page failed");
  return page.evaluate(() => window.durloRunMilliseconds);
}
async function firstGames() {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const page = await browser.newPage();
    times.push(await flatGame(page));
    await page.close();
  }
  return times;
}
const firstInTab = await firstGames();
const again = [];
{
  const page = await browser.newPage();
  await flatGame(page);
  for (let i = 0; i < runs; ++i) again.push(await flatGame(page));
  await page.close();
}
// A visit: the page loaded, its service worker in charge, and a few seconds for the browser
// to keep what it keeps of the compiled code.
{
  const page = await browser.newPage();
  await page.goto(served.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             { timeout: 30000 });
  await page.waitForTimeout(5000);
  await page.close();
}
const afterVisit = await firstGames();
const native = [];
const dir = mkdtempSync(join(tmpdir(), "durlo-bench-"));
try {
  writeFileSync(join(dir, "game.keys"), optionTwo);
  for (let i = 0; i < runs; ++i) {
    writeFileSync(join(dir, "durlo.rec"), shippedRecords());
    const t0 = process.hrtime.bigint();
    execFileSync(nativeBinary, ["--headless", "--keys", "game.keys"], { cwd: dir });
    native.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
} finally {
  rmSync(dir, { recursive: true, force: true });
}
const ratio = (times) => median(times) / median(native);
const against = (times) => `${ratio(times).toFixed(2)}× (${median(times).toFixed(1)} ms in the ` +
  `page, ${median(native).toFixed(1)} ms native)`;
row("page: whole option-2 game on the virtual clock, played again in its tab, against native",
    against(again), "< 1.5×", ratio(again) < 1.5);
row("page: the same, as the first game of a new tab (the browser compiling as it runs)",
    against(firstInTab), "—", null);
row("page: the same, as the first game of a new tab after a visit (the service worker's files)",
    against(afterVisit), "< 1.2×", ratio(afterVisit) < 1.2);

// --- loading to the title: a fresh browser each time, so nothing comes from its cache
const loads = [];
for (let i = 0; i < runs; ++i) {
  await browser.close();
  browser = await launchBrowser();
  const page = await browser.newPage();
  await page.goto(served.url);
  await page.waitForFunction(() => window.durloPage?.firstPicture() > 0);
  loads.push(await page.evaluate(() => window.durloPage.firstPicture()));
  await page.close();  // its game would run on beside the pages whose CPU is measured below
}
row("page: loading to the title on 127.0.0.1 (median of nine)", `${median(loads).toFixed(0)} ms`,
    "< 300 ms", median(loads) < 300);

// --- the browser's CPU: every process under this one (Chromium's), from the kernel's count
const ticksPerSecond = 100;
function descendantsCpuTicks() {
  const parent = new Map(), ticks = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(name, fields[1]);
      ticks.set(name, Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  const mine = new Map();
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p && p !== "0"; p = parent.get(p)) {
      if (p === String(process.pid)) {
        mine.set(pid, t);
        break;
      }
    }
  }
  return mine;
}
// Over the processes alive at the end (a page closed before leaves with its count).
async function cpuShare(seconds) {
  const before = descendantsCpuTicks();
  const t0 = performance.now();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const elapsed = (performance.now() - t0) / 1000;
  let ticks = 0;
  for (const [pid, t] of descendantsCpuTicks()) ticks += t - (before.get(pid) ?? 0);
  return (100 * ticks) / ticksPerSecond / elapsed;
}
const measure = 8;
let page = await browser.newPage();
await page.goto(served.url);
await programTime(page, 2000);
const menu = await cpuShare(measure);
await page.close();
// A game that sounds: option 2 in real time, whose time gauge sounds a step every 0.9 s. In
// rounds, each one the game, the same game without sound (a browser without Web Audio), the
// bare canvas changing as often as the game's picture, and the bare page whose audio runs.
const pictures = (p) => p.evaluate(() => {
  const r = window.durloPage.redraws();
  return r.whole + r.partial;
});
async function inGame(silent, url = served.url) {
  const p = await browser.newPage();
  if (silent) await p.addInitScript(() => delete window.AudioContext);
  await p.goto(url + "?keys=option2.keys");
  await programTime(p, 4000);
  const before = await pictures(p);
  const share = await cpuShare(measure);
  const rate = (await pictures(p) - before) / measure;
  await p.close();
  return { share, rate };
}
async function bareShare(address, ready) {
  const p = await browser.newPage();
  await p.goto(served.url + address);
  await p.waitForFunction(ready);
  const share = await cpuShare(measure);
  await p.close();
  return share;
}
const beforeDir = process.env.BEFORE_PAGE;
const before = beforeDir &&
  await startServer(new Map([["/option2.keys", optionTwo]]), "/", resolve(beforeDir));
const rounds = Number(process.env.ROUNDS) || 3;
const shares = { game: [], silent: [], floor: [], audio: [], gameBefore: [], silentBefore: [] };
let perSecond = 0;
for (let round = 0; round < rounds; ++round) {
  const game = await inGame(false);
  shares.game.push(game.share);
  perSecond = game.rate;
  shares.silent.push((await inGame(true)).share);
  if (before) {
    shares.gameBefore.push((await inGame(false, before.url)).share);
    shares.silentBefore.push((await inGame(true, before.url)).share);
  }
  shares.floor.push(await bareShare(`floor.html?rate=${perSecond}`,
                                    () => window.floorPictures > 5));
  shares.audio.push(await bareShare("audio.html", () => window.audioRuns?.()));
}
const [playing, silent, floor, audioFloor] =
  [shares.game, shares.silent, shares.floor, shares.audio].map(median);
const percent = (x) => `${x.toFixed(2)} % of a core`;
row("page: Chromium's CPU while the menu waits", percent(menu), "< 3 %", menu < 3);
row(`page: Chromium's CPU during a game that sounds (option 2), median of ${rounds} rounds`,
    `${percent(playing)} (${perSecond.toFixed(1)} pictures a second; ` +
    `floor + ${(playing - floor).toFixed(2)})`, "≤ canvas floor + 1 %", playing <= floor + 1);
row("page: the same game without its sound (a browser without Web Audio)", percent(silent), "—",
    null);
row("page: the game's sound alone (the game less the game without it)",
    percent(playing - silent), "—", null);
if (before) {
  const [playingBefore, silentBefore] = [shares.gameBefore, shares.silentBefore].map(median);
  row(`page before (${beforeDir}): the game that sounds, in the same rounds`,
      `${percent(playingBefore)} (floor + ${(playingBefore - floor).toFixed(2)})`, "—", null);
  row("page before: the same game without its sound", `${percent(silentBefore)} (floor + ` +
      `${(silentBefore - floor).toFixed(2)}; after: floor + ${(silent - floor).toFixed(2)})`,
      "—", null);
}
row("page: the browser's floor, a bare canvas changing as often", percent(floor), "—", null);
row("page: the browser's floor, a bare page whose audio context runs", percent(audioFloor), "—",
    null);
row("page: the machine's load average (1 minute) at the start and end of the page's figures",
    `${loadAtStart.toFixed(1)}, ${loadavg()[0].toFixed(1)}`, "—", null);
await browser.close();
served.server.close();
if (before) before.server.close();
