// The web page's figures, one row each as `figure<TAB>value<TAB>target<TAB>ok|MISSED` (empty
// for a figure without a target): its download gzipped, a whole option-2 game flat out in the
// page against native (played again in its tab, and as a new tab's first), the time
// from loading to the title on this machine, and the browser's CPU while the menu waits and
// while a game runs (every Chromium process, from /proc), for the table of scripts/bench.sh.
//   node bench/web/web_page.mjs NATIVE_DURLO OPTION2_KEYS GAME_KEYS
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launchBrowser, pageDir, programEnd, programTime, shippedRecords, startServer }
  from "../../tests/web/support.mjs";
import { pageFiles } from "../../tests/web/serve.mjs";

const [nativeBinary, optionTwoKeys, gameKeys] = process.argv.slice(2);
const header = "# durlo keys, clock 13:05:07, date 03-05-1987\n";
const optionTwo = header + readFileSync(optionTwoKeys, "utf8");
const game = readFileSync(gameKeys, "utf8");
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

// --- a whole option-2 game on the virtual clock, in the page and natively (medians of five):
// the game played again in its tab (the page says "reload the page to play again"), whose
// code the browser compiled for the first, and the first game of a new tab, which pays for
// compiling the code as it first runs it
// A canvas as the page's (the page's size, opaque, desynchronized), a corner of which changes
// `rate` times a second.
const floorPage = `<!doctype html><style>body{margin:0}canvas{width:100vw;height:100vh}</style>
<canvas id=c></canvas><script>
const c = document.getElementById("c");
c.width = innerWidth * devicePixelRatio;
c.height = innerHeight * devicePixelRatio;
const g = c.getContext("2d", { alpha: false, desynchronized: true });
const rate = Number(new URLSearchParams(location.search).get("rate")) || 1;
window.floorPictures = 0;
setInterval(() => {
  g.fillStyle = ++window.floorPictures % 2 ? "#f0f" : "#0ff";
  g.fillRect(8, 8, 4, 4);
}, 1000 / rate);
</script>`;
const served = await startServer(new Map([["/option2.keys", optionTwo], ["/game.keys", game],
                                          ["/floor.html", floorPage]]));
let browser = await launchBrowser();
const runs = 5;
async function flatGame(page) {
  await page.goto(served.url + "?flat&keys=option2.keys");
  if ((await programEnd(page)) !== 0) throw new Error("the flat run in the page failed");
  return page.evaluate(() => window.durloRunMilliseconds);
}
const firstInTab = [];
for (let i = 0; i < runs; ++i) {
  const page = await browser.newPage();
  firstInTab.push(await flatGame(page));
  await page.close();
}
const again = [];
{
  const page = await browser.newPage();
  await flatGame(page);
  for (let i = 0; i < runs; ++i) again.push(await flatGame(page));
  await page.close();
}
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
row("page: loading to the title on 127.0.0.1 (median of five)", `${median(loads).toFixed(0)} ms`,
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
const measure = 10;
let page = await browser.newPage();
await page.goto(served.url);
await programTime(page, 2000);
const menu = await cpuShare(measure);
await page.close();
page = await browser.newPage();
await page.goto(served.url + "?keys=game.keys");
await programTime(page, 4000);
const pictures = () => page.evaluate(() => {
  const r = window.durloPage.redraws();
  return r.whole + r.partial;
});
const picturesBefore = await pictures();
const playing = await cpuShare(measure);
const perSecond = (await pictures() - picturesBefore) / measure;
await page.close();
// What the browser spends on any page whose canvas changes as often: a 4 × 4 patch of a
// canvas of the same size and kind, changed at the game's rate of pictures.
page = await browser.newPage();
await page.goto(served.url + `floor.html?rate=${perSecond}`);
await page.waitForFunction(() => window.floorPictures > 5);
const floor = await cpuShare(measure);
await page.close();
row("page: Chromium's CPU while the menu waits", `${menu.toFixed(2)} % of a core`, "< 3 %",
    menu < 3);
row("page: Chromium's CPU during a game", `${playing.toFixed(2)} % of a core ` +
    `(${perSecond.toFixed(1)} pictures a second)`, "< 3 %", playing < 3);
row("page: Chromium's CPU for a bare canvas changing as often (the browser's floor)",
    `${floor.toFixed(2)} % of a core`, "—", null);
await browser.close();
served.server.close();
