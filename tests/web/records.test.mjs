// The records in the page's storage: kept as soon as they are won, merged with another tab's,
// replaced only when the player agreed (with one undo), and told apart when damaged; key
// scripts the page must refuse.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  launchBrowser, programEnd, programTime, runNative, shippedRecords, startServer, storedRecords,
} from "./support.mjs";

// The README's game: ANNE beats the record of option 4 (the result shows from 15.6 s on).
const recordScript = "# durlo keys, clock 15:42:10, date 05-14-1987\n" +
  "1000 type ANNE\n1100 key Down\n1200 key Down\n1300 key Down\n2800 key Enter\n5750 key Up\n" +
  "6300 key Left\n8880 key Up\n9440 key Right\n";
const header = "# durlo keys, clock 13:05:07, date 03-05-1987\n";
const nulScript = header + "1000 key Enter\n1500 key\0Up\n";
const hugeScript = header + "# " + "x".repeat(17 << 20) + "\n";

let served, browser;
before(async () => {
  served = await startServer(new Map([["/record.keys", recordScript], ["/nul.keys", nulScript],
                                      ["/huge.keys", hugeScript]]));
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

// A page of the browser whose escaped errors are counted.
async function newPage() {
  const page = await browser.newPage();
  page.escaped = [];
  page.on("pageerror", (e) => page.escaped.push(String(e)));
  return page;
}
const clearStorage = (page) => page.evaluate(() => localStorage.clear());
const store = (page, bytes) =>
  page.evaluate((b) => localStorage.setItem("durlo.rec", btoa(String.fromCharCode(...b))),
                Array.from(bytes));

test("a record won is in the storage while the game goes on, merged with another tab's",
     async () => {
  // Natively the record stands in the file once the program closes during the result.
  const native = runNative(recordScript + "17000 close\n", shippedRecords());
  assert.notDeepEqual(native.records, shippedRecords(), "the script beats no record");
  // Meanwhile another tab saved a record of option 1 (ZOE, 120 points).
  const other = Buffer.from(shippedRecords());
  other.write("120 \xafZOE      ", 1, "latin1");
  const merged = Buffer.from(native.records);
  other.copy(merged, 1, 1, 24);

  const page = await newPage();
  await page.goto(served.url);
  await clearStorage(page);
  await page.goto(served.url + "?keys=record.keys");
  await programTime(page, 3000);
  await store(page, other);
  await programTime(page, 17000);
  await page.waitForFunction((want) => {
    const t = localStorage.getItem("durlo.rec");
    return t !== null && atob(t) === want;
  }, merged.toString("latin1"), { timeout: 15000 });
  // The program is still running: nothing closed it.
  assert.equal(await page.evaluate(() => window.durloEnded), undefined);
  assert.deepEqual(page.escaped, []);
  await page.close();
});

test("a page hidden keeps its record at once", async () => {
  const native = runNative(recordScript + "16000 close\n", shippedRecords());
  const page = await newPage();
  await page.goto(served.url);
  await clearStorage(page);
  await page.goto(served.url + "?keys=record.keys");
  await programTime(page, 15700);
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  assert.deepEqual(await storedRecords(page), Array.from(native.records));
  await page.close();
});

test("restore and import replace the records only when the player agrees, with one undo",
     async () => {
  const page = await newPage();
  await page.goto(served.url);
  const mine = Buffer.from(shippedRecords());
  mine.write("042 \xafANNE     ", 1 + 23 * 3, "latin1");
  await store(page, mine);
  const questions = [];
  // The page's next question, answered yes or no once it is asked.
  const answer = (yes) => new Promise((answered) => page.once("dialog", async (d) => {
    questions.push(d.message());
    await (yes ? d.accept() : d.dismiss());
    answered();
  }));

  let asked = answer(false);
  await page.click("#restore");
  await asked;
  assert.match(questions.at(-1), /shipped/);
  assert.deepEqual(await storedRecords(page), Array.from(mine));
  // 128 bytes that are no records file: the page asks first, and says so.
  asked = answer(false);
  await page.setInputFiles("#import", { name: "noise.rec", mimeType: "application/octet-stream",
                                        buffer: Buffer.alloc(128, 7) });
  await asked;
  assert.match(questions.at(-1), /does not look like a records file/);
  assert.deepEqual(await storedRecords(page), Array.from(mine));

  asked = answer(true);
  await Promise.all([page.waitForEvent("load"), page.click("#restore"), asked]);
  assert.equal(await storedRecords(page), null, "restored: the shipped file");
  assert.equal(await page.isVisible("#undo"), true);
  await Promise.all([page.waitForEvent("load"), page.click("#undo")]);
  assert.deepEqual(await storedRecords(page), Array.from(mine));
  assert.equal(await page.isVisible("#undo"), false, "one undo only");
  await clearStorage(page);
  assert.deepEqual(page.escaped, []);
  await page.close();
});

test("damaged storage is told from disabled storage, and its value is kept", async () => {
  const page = await newPage();
  await page.addInitScript(() => localStorage.setItem("durlo.rec", "%% not base64 %%"));
  await page.goto(served.url);
  await page.waitForSelector("#message:not([hidden])");
  const message = await page.textContent("#message");
  assert.match(message, /damaged/);
  assert.doesNotMatch(message, /disabled/);
  assert.equal(await page.evaluate(() => localStorage.getItem("durlo.rec.damaged")),
               "%% not base64 %%");
  await clearStorage(page);
  await page.close();
});

test("key scripts refused as natively: a NUL in a line, a script too large", async () => {
  for (const [name, text] of [["nul.keys", nulScript], ["huge.keys", hugeScript]]) {
    const page = await newPage();
    const errors = [];
    page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
    await page.goto(served.url + "?keys=" + name);
    assert.equal(await programEnd(page), 2, name);
    assert.match(await page.textContent("#message"), /key script/);
    if (name === "nul.keys") {
      // The NUL is shown escaped, as natively: the page formats it with its own printf.
      assert.throws(() => runNative(text, shippedRecords()), /:3: unknown action 'key\\x00Up'/);
      assert.match(errors.join("\n"), /key script line 3: unknown action 'key\\x00Up'/);
    }
    assert.deepEqual(page.escaped, [], name);
    await page.close();
  }
});
