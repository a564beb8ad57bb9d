// The game in Debian's Chromium, compared with native headless runs of the same sessions.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, runNative, shippedRecords, startServer, waitForPicture } from "./support.mjs";

const header = "# durlo keys, clock 13:05:07, date 03-05-1987\n";
// The menu, a name typed with an accent, option 2 chosen, then the page is left.
const menuScript = header + "500 key Down\n+300 type Hé\n+400 shot menu.png\n+300 close\n";

let served, browser;
before(async () => {
  served = await startServer(new Map([["/menu.keys", menuScript]]));
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

const storedRecords = (page) =>
  page.evaluate(() => {
    const t = localStorage.getItem("durlo.rec");
    return t === null ? null : Array.from(atob(t), (c) => c.charCodeAt(0));
  });

test("a key script's menu picture is the native headless shot, pixel for pixel", async () => {
  const native = runNative(menuScript, shippedRecords());
  const page = await browser.newPage();
  await page.goto(served.url + "?keys=menu.keys");
  await page.waitForFunction(() => window.durloEnded !== undefined, null, { timeout: 15000 });
  const shot = await page.evaluate(() => window.durloPage.shot("menu.png"));
  assert.ok(shot, "the page kept no shot");
  assert.deepEqual(Uint8Array.from(shot), native.shots.get("menu.png"));
  assert.deepEqual(await storedRecords(page), Array.from(native.records));
  await page.close();
});

test("keys pressed in the page are recorded as a script whose native replay is the same game",
     { todo: "the end picture does not always match yet" }, async () => {
  const page = await browser.newPage();
  await page.goto(served.url);
  await page.waitForFunction(() => window.durloPage.pixels().some((p) => p !== 0));
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.type("Zoé");  // no key press comes for the é: it is text input
  await page.waitForFunction(() => (window.durloPage.recording() || "").includes("key 130:"));
  const recording = await page.evaluate(() => window.durloPage.recording());
  const keys = recording.split("\n").filter((l) => / key /.test(l)).map((l) => l.split(" ")[2]);
  assert.deepEqual(keys, ["0:80", "0:80", "0:72", "90:44", "111:24", "130:0"]);
  // The picture of the page at the end of the recording is the native replay's, but for the
  // status row's clock: the page reads the wall clock, the replay runs from the recorded start.
  const script = recording.replace(/^(\d+) close$/m, "$1 shot end.png\n$1 close");
  const native = runNative(script, shippedRecords());
  await waitForPicture(page, native.shots.get("end.png"), { rows: 192 });
  await page.close();
});

test("import refuses a file that is not 128 bytes and changes nothing", async () => {
  const page = await browser.newPage();
  await page.goto(served.url);
  await page.waitForFunction(() => window.durloPage.pixels().some((p) => p !== 0));
  const before = await storedRecords(page);
  await page.setInputFiles("#import", { name: "durlo.rec", mimeType: "application/octet-stream",
                                        buffer: Buffer.alloc(127) });
  await page.waitForSelector("#message:not([hidden])");
  assert.match(await page.textContent("#message"), /exactly 128 bytes, this one has 127/);
  assert.deepEqual(await storedRecords(page), before);
  await page.close();
});

test("a damaged stored file sends the game to its error handler, and restore mends it",
     { todo: "the error picture does not match the native one yet" }, async () => {
  const page = await browser.newPage();
  await page.goto(served.url);
  await page.evaluate(() => localStorage.setItem("durlo.rec", btoa("x")));
  await page.reload();
  const damaged = runNative(header + "1000 shot error.png\n+10 close\n", Buffer.from("x"));
  await waitForPicture(page, damaged.shots.get("error.png"), { rows: 192 });
  await page.click("#restore");
  await page.waitForFunction(() => window.durloPage?.pixels().some((p) => p !== 0));
  assert.equal(await page.evaluate(() => localStorage.getItem("durlo.rec")), null);
  const shipped = runNative(header + "1000 shot title.png\n+10 close\n", shippedRecords());
  await waitForPicture(page, shipped.shots.get("title.png"), { rows: 192 });
  await page.close();
});
