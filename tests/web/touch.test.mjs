// The page on a phone and a tablet: played by touch (swipes, the pad, a tap, the phone's own
// keyboard) as keys would play it, and laid out for each screen.
import { after, test } from "node:test";
import assert from "node:assert/strict";
import {
  assertShot, centre, launchBrowser, phone, pictureDifference, programEnd, programTime,
  replayNow, shippedRecords, shoot, startServer, statusClock, storedRecords, swipe,
} from "./support.mjs";

const served = await startServer();
const contexts = [];  // closed at the end, whatever became of their tests
after(async () => {
  await Promise.all(contexts.map((c) => c.close()));
  served.server.close();
});

// The page in a fresh browser with `options` (a phone's screen and touch, say).
async function open(options) {
  const context = await launchBrowser(options);
  contexts.push(context);
  const page = await context.newPage();
  const escaped = [];
  page.on("pageerror", (e) => escaped.push(String(e)));
  await page.goto(served.url);
  await programTime(page, 1000);
  return { context, page, escaped };
}

// The program's keys in the page's recording, as code:scan pairs.
const recordedKeys = async (page) =>
  (await page.evaluate(() => window.durloPage.recording())).split("\n")
    .filter((l) => / key /.test(l)).map((l) => l.split(" ")[2]);

// Waits until the recording holds `count` keys.
const keysRecorded = (page, count) =>
  page.waitForFunction((n) => window.durloPage.recording().split("\n")
    .filter((l) => / key /.test(l)).length >= n, count, { timeout: 15000 });

test("a game on a phone: started by a tap, steered by swipes, ended through the pad, replayed " +
     "natively as the same game", async () => {
  const { context, page, escaped } = await open(phone());
  const [x, y] = await centre(page, "#screen");
  const shots = [];
  // The pad's Down moves the menu's pointer; its Up brings it back.
  await page.touchscreen.tap(...(await centre(page, "#pad [data-key=ArrowDown]")));
  await keysRecorded(page, 1);
  shots.push(await shoot(page, "moved.png"));
  await page.touchscreen.tap(...(await centre(page, "#pad [data-key=ArrowUp]")));
  await page.touchscreen.tap(x, y);  // Enter: option 1 starts
  await keysRecorded(page, 3);
  await programTime(page, shots.at(-1)[1] + 3000);
  shots.push(await shoot(page, "game.png"));
  // Up, then in the same stroke right: two turns, each sent as the finger got far enough.
  await swipe(page, [[x, y], [x, y - 15], [x, y - 30], [x + 15, y - 30], [x + 30, y - 30]]);
  await keysRecorded(page, 5);
  await programTime(page, shots.at(-1)[1] + 1500);
  shots.push(await shoot(page, "turned.png"));
  await swipe(page, [[x, y], [x, y + 40]]);  // down
  await keysRecorded(page, 6);
  // Straight on into the frame: the game is over and the menu is back.
  await programTime(page, shots.at(-1)[1] + 15000);
  shots.push(await shoot(page, "over.png"));
  for (let i = 0; i < 5; ++i)
    await page.touchscreen.tap(...(await centre(page, "#pad [data-key=ArrowDown]")));
  await page.touchscreen.tap(...(await centre(page, "#pad [data-key=Enter]")));
  assert.equal(await programEnd(page), 0);

  assert.deepEqual((await recordedKeys(page)).slice(0, 6),
                   ["0:80", "0:72", "13:28", "0:72", "0:77", "0:80"]);
  const native = await replayNow(page, shots, shippedRecords());
  for (const [name] of shots) await assertShot(page, name, native, statusClock);
  assert.notEqual(pictureDifference(native.shots.get("game.png"), native.shots.get("turned.png")),
                  null);
  assert.deepEqual(await storedRecords(page), Array.from(native.records));
  assert.deepEqual(escaped, []);
});

test("the phone keyboard's Backspace and Enter, which have no key code, edit the name and " +
     "start the game", async () => {
  const { context, page, escaped } = await open(phone());
  const cdp = await context.newCDPSession(page);
  await page.focus("#typing");
  await cdp.send("Input.insertText", { text: "Zoé" });
  // Its Backspace, as the field's text deleted.
  await page.evaluate(() => document.execCommand("delete"));
  // Its Enter, as Android keyboards send it: the key's name, no place on a keyboard.
  for (const type of ["keyDown", "keyUp"])
    await cdp.send("Input.dispatchKeyEvent", { type, key: "Enter", code: "",
                                               windowsVirtualKeyCode: 13 });
  await keysRecorded(page, 5);
  assert.deepEqual(await recordedKeys(page), ["90:44", "111:24", "130:0", "8:14", "13:28"]);
  await programTime(page, (await page.evaluate(() => window.durloPage.programTime())) + 2000);
  const shots = [await shoot(page, "started.png")];
  await assertShot(page, "started.png", await replayNow(page, shots, shippedRecords()),
                   statusClock);
  assert.deepEqual(escaped, []);
});

// Each screen: the picture whole on it, the pad (on touch screens) beside or under it and not
// over it, its targets 48 × 48 CSS pixels at least, and no sideways scrolling.
const screens = [
  ["phone upright", phone(390, 844), true],
  ["phone sideways", phone(844, 390), true],
  ["tablet upright", { ...phone(820, 1180), deviceScaleFactor: 2 }, true],
  ["tablet sideways", { ...phone(1180, 820), deviceScaleFactor: 2 }, true],
  ["laptop", { viewport: { width: 1280, height: 800 } }, false],
  ["small desktop", { viewport: { width: 800, height: 600 } }, false],
];
for (const [name, options, touch] of screens) {
  test(`the layout of a ${name}`, async () => {
    const { context, page } = await open(options);
    const { width, height } = options.viewport;
    const box = (selector) => page.locator(selector).boundingBox();
    const picture = await box("#screen");
    assert.ok(picture.x >= 0 && picture.y >= 0 && picture.x + picture.width <= width + 0.5 &&
              picture.y + picture.height <= height + 0.5, `picture at ${JSON.stringify(picture)}`);
    // The 4:3 picture takes the whole width or the whole height of its area.
    assert.ok(Math.min(picture.width / 4, picture.height / 3) * 4 >= Math.min(width, 1.3 * height) * 0.6,
              `a small picture: ${JSON.stringify(picture)}`);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <=
                                           document.documentElement.clientWidth), true);
    assert.equal(await page.isVisible("#pad"), touch);
    if (touch) {
      const pad = await box("#pad");
      const apart = pad.x >= picture.x + picture.width || pad.y >= picture.y + picture.height;
      assert.ok(apart, `the pad ${JSON.stringify(pad)} is over the picture`);
      assert.ok(pad.y + pad.height <= height, "the pad is off the first screen");
      for (const b of await page.locator("#pad button").all()) {
        const r = await b.boundingBox();
        assert.ok(r.width >= 48 && r.height >= 48, `a target of ${r.width} × ${r.height}`);
      }
      // No scroll or selection starts on the picture or the pad.
      for (const selector of ["#screen", "#pad"]) {
        assert.deepEqual(await page.$eval(selector, (e) => {
          const s = getComputedStyle(e);
          return [s.touchAction, s.userSelect];
        }), ["none", "none"]);
      }
      // The rest of the controls wait in a menu.
      assert.equal(await page.isVisible("#volume"), false);
      await page.touchscreen.tap(...(await centre(page, "#more")));
      assert.equal(await page.isVisible("#volume"), true);
    }
  });
}
