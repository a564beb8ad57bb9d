// The page's life beside the browser's: hidden, it stands still and goes on where it was;
// its program's end is shown and a new one can start.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  assertShot, launchBrowser, programTime, replayNow, shippedRecords, shoot, startServer,
  statusClock,
} from "./support.mjs";

let served, browser;
before(async () => {
  served = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

// The page as the browser hides it behind another tab, or shows it again.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
  Object.defineProperty(document, "visibilityState", { configurable: true,
                                                       get: () => (h ? "hidden" : "visible") });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);
const programNow = (page) => page.evaluate(() => window.durloPage.programTime());
// Waits until `ms` milliseconds of the page's real clock have gone by.
const realTimePasses = (page, ms) => page.evaluate((t) => new Promise((done) => {
  const until = performance.now() + t;
  const look = () => (performance.now() >= until ? done() : setTimeout(look, 50));
  look();
}), ms);

test("a hidden page stands still, program time, picture and sound, and goes on where it was",
     async () => {
  const page = await browser.newPage();
  await page.addInitScript(() => {
    const make = window.AudioContext;
    window.AudioContext = function () {
      window.durloAudio = new make();
      return window.durloAudio;
    };
  });
  await page.goto(served.url);
  await programTime(page, 1000);
  await page.keyboard.press("Enter");  // a game, with its tune
  await programTime(page, (await programNow(page)) + 300);
  const shots = [await shoot(page, "before.png")];
  await setHidden(page, true);
  await realTimePasses(page, 300);
  const hiddenAt = await programNow(page);
  const presented = await page.evaluate(() => window.durloPage.redraws());
  await realTimePasses(page, 2000);
  assert.equal(await programNow(page), hiddenAt, "program time went on while hidden");
  assert.deepEqual(await page.evaluate(() => window.durloPage.redraws()), presented);
  assert.equal(await page.evaluate(() => window.durloAudio.state), "suspended");

  await setHidden(page, false);
  assert.ok((await programNow(page)) < hiddenAt + 1000, "program time jumped on");
  await programTime(page, hiddenAt + 500);
  shots.push(await shoot(page, "after.png"));
  // The game went on: the snake moved, and the session replays natively as the same game.
  const native = await replayNow(page, shots, shippedRecords());
  for (const [name] of shots) await assertShot(page, name, native, statusClock);
  await page.close();
});

// The quit screen as the program leaves it: the screen cleared and the field's three frames
// drawn in colour 1 (outer and inner frame, the status box).
const frames = [[0, 0, 319, 174], [2, 2, 317, 172], [0, 176, 319, 199]];
const onFrame = (x, y) => frames.some(([x0, y0, x1, y1]) =>
  ((x === x0 || x === x1) && y >= y0 && y <= y1) || ((y === y0 || y === y1) && x >= x0 && x <= x1));

test("after the quit entry the page shows the program's last picture, and plays again",
     async () => {
  const page = await browser.newPage();
  const escaped = [];
  page.on("pageerror", (e) => escaped.push(String(e)));
  await page.goto(served.url);
  await programTime(page, 1000);
  await page.keyboard.press("ArrowUp");  // from 1 facile to F fin
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.durloEnded === 0, null, { timeout: 15000 });
  const picture = await page.evaluate(() => window.durloPage.picture());
  const green = picture.slice(0, 3);
  assert.notDeepEqual(green, [0, 0, 0]);
  let wrong = null;
  for (let i = 0; i < 64000 && !wrong; ++i) {
    const x = i % 320, y = Math.floor(i / 320);
    if (String(picture.slice(3 * i, 3 * i + 3)) !== String(onFrame(x, y) ? green : [0, 0, 0]))
      wrong = { x, y };
  }
  assert.equal(wrong, null, "the last picture is not the quit screen");

  assert.equal(await page.isVisible("#again"), true);
  await page.click("#again");
  assert.equal(await page.isVisible("#again"), false);
  await page.waitForFunction(() => window.durloEnded === undefined);
  await programTime(page, 1500);
  const shots = [await shoot(page, "title.png")];
  await assertShot(page, "title.png", await replayNow(page, shots, shippedRecords()), statusClock);
  assert.deepEqual(escaped, []);
  await page.close();
});

// The keys in the page's recording, as code:scan pairs.
const recordedKeys = async (page) =>
  (await page.evaluate(() => window.durloPage.recording())).split("\n")
    .filter((l) => / key /.test(l)).map((l) => l.split(" ")[2]);

test("the browser's shortcuts go to the browser, the controls give the keys back, and every " +
     "control is reached by the keyboard", async () => {
  const page = await browser.newPage();
  await page.goto(served.url);
  await programTime(page, 1000);
  // Whether the page kept the browser from a key, as seen after the page's own listener.
  await page.evaluate(() => window.addEventListener("keydown", (e) => {
    window.durloPrevented = e.defaultPrevented;
  }));
  const prevented = () => page.evaluate(() => window.durloPrevented);
  for (const key of ["Control+r", "Control+f", "Control+Equal", "Control+Minus", "Control+0",
                     "Control+NumpadAdd", "Control+t", "Control+w"]) {
    await page.keyboard.press(key);
    assert.equal(await prevented(), false, key);
  }
  await page.keyboard.press("Control+ArrowLeft");  // a key of the game with Ctrl
  assert.equal(await prevented(), true);
  assert.deepEqual(await recordedKeys(page), ["0:115"]);

  // The volume slider used with the mouse: the arrows are the game's again at once.
  await page.click("#volume");
  const volume = await page.inputValue("#volume");
  await page.keyboard.press("ArrowDown");
  assert.equal(await page.inputValue("#volume"), volume);
  // Alt+Down and Alt+Up are the volume keys and Alt+End the sound switch, as in the window:
  // the program's key rules give the page the command, and the game nothing.
  const control = (id, attribute, value) => page.waitForFunction(
    ([id, attribute, value]) => document.getElementById(id)[attribute] === value,
    [id, attribute, value]);
  await page.keyboard.press("Alt+ArrowDown");
  await control("volume", "value", String(Number(volume) - 10));
  await page.keyboard.press("Alt+ArrowUp");
  await control("volume", "value", volume);
  const muted = await page.getAttribute("#mute", "aria-pressed");
  await page.keyboard.press("Alt+End");
  await control("mute", "ariaPressed", String(muted !== "true"));
  await page.keyboard.press("Alt+End");
  await control("mute", "ariaPressed", muted);
  await page.waitForFunction(() => / key 0:80$/m.test(window.durloPage.recording()));
  assert.deepEqual(await recordedKeys(page), ["0:115", "0:80"]);

  // F10 reaches the controls, Tab goes through them all, Import included; Escape goes back.
  await page.keyboard.press("F10");
  const reached = [await page.evaluate(() => document.activeElement.id)];
  while (reached.at(-1) !== "restore" && reached.length < 20) {
    await page.keyboard.press("Tab");
    reached.push(await page.evaluate(() => document.activeElement.id));
  }
  for (const id of ["fullscreen", "mute", "gamepad", "volume", "screenshot", "export",
                    "import-button", "restore"])
    assert.ok(reached.includes(id), `${id} is not reached by Tab (${reached})`);
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => document.activeElement.id), "typing");
  await page.keyboard.press("ArrowUp");
  await page.waitForFunction(() => / key 0:72$/m.test(window.durloPage.recording()));
  assert.deepEqual(await recordedKeys(page), ["0:115", "0:80", "0:72"]);
  await page.evaluate(() => ["durlo.volume", "durlo.mute"].forEach((k) => localStorage.removeItem(k)));
  await page.close();
});

test("the page speaks the browser's language, French or English, and keeps the player's choice",
     async (t) => {
  const french = await launchBrowser({ locale: "fr-FR" });
  t.after(() => french.close());
  const page = await french.newPage();
  await page.goto(served.url);
  const words = () => page.evaluate(() => [document.documentElement.lang,
    document.getElementById("hint").textContent, document.getElementById("export").textContent,
    document.getElementById("help").hidden, document.getElementById("help-fr").hidden]);
  assert.deepEqual(await words(), ["fr", "Appuyez sur Entrée, ou touchez l'image, pour jouer.",
                                   "Exporter les records", true, false]);
  await page.click("#language");
  const english = ["en", "Press Enter, or tap the picture, to play.", "Export records", false,
                   true];
  assert.deepEqual(await words(), english);
  await page.reload();
  assert.deepEqual(await words(), english);
});
