// Touch to picture on a phone: how long after the finger's move that stands for a key the
// canvas shows what it changed, against a key press of the same key in the same run. In the
// menu, 20 presses of Down and 20 swipes up in turn; each time runs from the input event's own
// time stamp to the page's first drawing on the canvas after it (both on the page's clock).
// One row for scripts/bench.sh: `figure<TAB>value<TAB>target<TAB>ok|MISSED`.
//   node bench/web/touch_to_picture.mjs
import { centre, launchBrowser, phone, startServer } from "../../tests/web/support.mjs";

const row = (figure, value, target, met) =>
  console.log([figure, value, target, met === null ? "" : met ? "ok" : "MISSED"].join("\t"));
const median = (values) => values.slice().sort((a, b) => a - b)[values.length >> 1];
const refresh = 1000 / 60;

const served = await startServer();
const browser = await launchBrowser(phone());
const page = browser.pages()[0] ?? (await browser.newPage());
// Every drawing on a canvas, and every key and finger move, with the page's time of it.
await page.addInitScript(() => {
  window.drawnAt = [];
  for (const name of ["drawImage", "putImageData"]) {
    const draw = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) {
      window.drawnAt.push(performance.now());
      return draw.apply(this, args);
    };
  }
  window.inputAt = [];
  for (const type of ["keydown", "touchmove"])
    addEventListener(type, (e) => window.inputAt.push(e.timeStamp), { capture: true });
});
await page.goto(served.url);
await page.waitForFunction(() => window.durloPage?.firstPicture() > 0);
await page.waitForTimeout(1500);  // the menu is up under the title
const [x, y] = await centre(page, "#screen");
const cdp = await page.context().newCDPSession(page);
const finger = (type, at) =>
  cdp.send("Input.dispatchTouchEvent", { type, touchPoints: at ? [{ x, y: at, id: 1 }] : [] });

// The time from the last input to the first drawing after it.
async function latency(act) {
  await page.evaluate(() => { window.inputAt = []; window.drawnAt = []; });
  await act();
  return page.evaluate(async () => {
    const from = window.inputAt.at(-1);
    for (let waited = 0; waited < 2000; waited += 5) {
      const drawn = window.drawnAt.find((t) => t >= from);
      if (drawn !== undefined) return drawn - from;
      await new Promise((r) => setTimeout(r, 5));
    }
    return Infinity;
  });
}

const keys = [], touches = [];
for (let i = 0; i < 20; ++i) {
  keys.push(await latency(() => page.keyboard.press("ArrowDown")));
  touches.push(await latency(async () => {
    await finger("touchStart", y);
    await finger("touchMove", y - 40);  // past the swipe's threshold: Up is sent now
    await finger("touchEnd");
  }));
  await page.waitForTimeout(100);
}
await cdp.detach();
await browser.close();
await served.close?.();
const key = median(keys), touch = median(touches);
row("page: touch to picture on a phone, a swipe against the key it stands for (medians of 20)",
    `${touch.toFixed(1)} ms against ${key.toFixed(1)} ms (worst ${Math.max(...touches).toFixed(1)} ms)`,
    "within one refresh (16.7 ms) of the key", touch - key <= refresh);
process.exit(0);
