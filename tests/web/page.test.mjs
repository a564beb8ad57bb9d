// The game in Debian's Chromium, compared with native headless runs of the same sessions at the
// program times the key scripts name.
import { after, afterEach, before, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import {
  assertShot, launchBrowser, pictureDifference, programEnd, programTime, replayNow, runNative,
  shippedRecords, shoot, startServer, statusClock, storedRecords, withShots,
} from "./support.mjs";

const header = "# durlo keys, clock 13:05:07, date 03-05-1987\n";
// The title with its menu, the menu moved by an arrow key, a name typed with an accent.
const menuScript = header +
  "1000 shot title.png\n1500 key Down\n1700 shot moved.png\n2000 type Hé\n2400 shot name.png\n" +
  "2600 close\n";
// A game started, which opens with its tune.
const startScript = header + "1000 key Enter\n4000 close\n";
// The same game, started once the menu has been silent a while.
const lateStartScript = header + "6000 key Enter\n9000 close\n";
// A game of option 2, whose time gauge sounds a short step every 0.9 s.
const gaugeScript = header + "250 key Down\n500 key Enter\n30000 close\n";
// The README's game: ANNE beats the record of option 4, then starts another game.
const recordScript = "# durlo keys, clock 15:42:10, date 05-14-1987\n" +
  "1000 type ANNE\n1100 key Down\n1200 key Down\n1300 key Down\n2800 key Enter\n5750 key Up\n" +
  "6300 key Left\n8880 key Up\n9440 key Right\n15600 shot end.png\n22000 key Enter\n";

// An audio worklet that hands every block of samples it is given to the page.
const recorderModule = `registerProcessor("recorder", class extends AudioWorkletProcessor {
  process(inputs) {
    if (inputs[0].length) this.port.postMessage(inputs[0][0].slice());
    return true;
  }
});`;

let served, browser;
// What the page's script or the game let escape (an exception no one caught, say), by test.
let escaped = [];
before(async () => {
  served = await startServer(new Map([["/menu.keys", menuScript], ["/record.keys", recordScript],
                                      ["/start.keys", startScript],
                                      ["/late-start.keys", lateStartScript],
                                      ["/gauge.keys", gaugeScript],
                                      ["/recorder.js", recorderModule]]));
  browser = await launchBrowser();
  browser.on("weberror", (e) => escaped.push(String(e.error())));
});
afterEach(() => {
  const errors = escaped;
  escaped = [];
  assert.deepEqual(errors, [], "the page let an error escape");
});
after(async () => {
  await browser?.close();
  served?.server.close();
});


test("a key script's title, menu and typed name are the native shots", async () => {
  const native = runNative(menuScript, shippedRecords());
  const page = await browser.newPage();
  await page.goto(served.url + "?keys=menu.keys");
  assert.equal(await programEnd(page), 0);
  for (const name of ["title.png", "moved.png", "name.png"]) await assertShot(page, name, native);
  assert.notEqual(pictureDifference(native.shots.get("title.png"), native.shots.get("moved.png")),
                  null, "the arrow key moved nothing");
  assert.deepEqual(await storedRecords(page), Array.from(native.records));
  await page.close();
});

test("keys pressed in the page: a game played to its end, the quit entry, replayed natively",
     async () => {
  const page = await browser.newPage();
  await page.goto(served.url + "?soundlog");
  await programTime(page, 1000);
  const shots = [await shoot(page, "menu.png")];
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowUp");
  shots.push(await shoot(page, "moved.png"));
  await page.keyboard.type("Zoé");  // no key press comes for the é: it is text input
  shots.push(await shoot(page, "name.png"));
  await page.keyboard.press("ArrowDown");  // option 3, the fast game
  await page.keyboard.press("Enter");
  shots.push(await shoot(page, "game.png"));
  // Straight on into the frame: the game is over and the menu back within 12 s.
  await programTime(page, shots.at(-1)[1] + 12000);
  shots.push(await shoot(page, "over.png"));
  for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");  // F fin
  assert.equal(await programEnd(page), 0);

  const recording = await page.evaluate(() => window.durloPage.recording());
  const keys = recording.split("\n").filter((l) => / key /.test(l)).map((l) => l.split(" ")[2]);
  assert.deepEqual(keys.slice(0, 6), ["0:80", "0:80", "0:72", "90:44", "111:24", "130:0"]);
  assert.match(recording, /^\d+ close$/m);
  const native = runNative(withShots(recording, shots), shippedRecords());
  // The page's status row reads the wall clock; the replay runs from the recorded start.
  for (const [name] of shots) await assertShot(page, name, native, statusClock);
  assert.notEqual(pictureDifference(native.shots.get("game.png"), native.shots.get("over.png")),
                  null);
  assert.match(native.soundLog, /^\d+ 523 /);
  assert.equal(await page.evaluate(() => window.durloPage.soundLog()), native.soundLog);
  assert.deepEqual(await storedRecords(page), Array.from(native.records));
  await page.close();
});

test("a key held down repeats at the PC's rate, whatever the browser repeats", async () => {
  const page = await browser.newPage();
  await page.goto(served.url);
  await programTime(page, 1000);
  const now = () => page.evaluate(() => window.durloPage.programTime());
  await page.keyboard.down("ArrowDown");
  const pressed = await now();
  // Held for over 900 ms, with the browser's own repeats coming as fast as it sends them.
  while ((await now()) < pressed + 900) await page.keyboard.down("ArrowDown");
  await page.keyboard.up("ArrowDown");
  const released = await now();
  await programTime(page, released + 300);
  const shots = [await shoot(page, "held.png")];

  const recording = await page.evaluate(() => window.durloPage.recording());
  const times = recording.split("\n").filter((l) => / key 0:80$/.test(l))
    .map((l) => Number(l.split(" ")[0]));
  assert.ok(times.length >= 5, `the held key gave ${times.length} keys`);
  assert.deepEqual(times.slice(1).map((t, i) => t - times[i]),
                   [500, ...Array(times.length - 2).fill(92)]);
  assert.ok(times.at(-1) <= released, "the key repeated after it came up");
  await assertShot(page, "held.png", runNative(withShots(recording, shots), shippedRecords()),
                   statusClock);
  await page.close();
});

// Everything the page sends to the loudspeaker is also recorded, every sample the audio
// thread renders (the worklet above hands each block over in order, however late the page's
// thread takes it), and the first note's pitch is read from the periods of its wave: the
// rising zero crossings from its first sound to the first period of another length.
const listenForFirstNote = () => {
  const connect = AudioNode.prototype.connect;
  const blocks = [];
  let rate = 0;
  AudioNode.prototype.connect = function (target, ...rest) {
    const context = target.context;
    if (target instanceof AudioDestinationNode && !context.durloRecorded) {
      context.durloRecorded = true;
      rate = context.sampleRate;
      const source = this;
      context.audioWorklet.addModule("recorder.js").then(() => {
        const recorder = new AudioWorkletNode(context, "recorder");
        recorder.port.onmessage = (e) => blocks.push(e.data);
        const silent = context.createGain();
        silent.gain.value = 0;
        connect.call(source, recorder);
        connect.call(connect.call(recorder, silent), context.destination);
      });
    }
    return connect.call(this, target, ...rest);
  };
  // The first note's frequency in hertz, once twenty of its periods were rendered.
  Object.defineProperty(window, "durloFirstNote", { get() {
    const samples = new Float32Array(blocks.reduce((n, b) => n + b.length, 0));
    blocks.reduce((at, b) => (samples.set(b, at), at + b.length), 0);
    const rising = [];
    for (let i = 1; i < samples.length; ++i)
      if (samples[i - 1] < 0 && samples[i] >= 0) rising.push(i);
    const periods = rising.slice(1).map((r, i) => r - rising[i]);
    if (periods.length < 25) return undefined;
    // A square wave's periods are whole samples, one longer now and then: the note lasts as
    // long as they stay within a sample of the usual one.
    const usual = periods.slice(2, 9).sort((x, y) => x - y)[3];
    let last = 2;
    while (last < periods.length && Math.abs(periods[last] - usual) <= 1) ++last;
    if (last - 2 < 20 || last === periods.length) return undefined;  // the note still sounds
    return ((last - 2) * rate) / (rising[last] - rising[2]);
  } });
};

test("the first note of a game is heard at 523 Hz", async () => {
  const native = runNative(startScript, shippedRecords());
  const firstNote = Number(native.soundLog.split("\n")[0].split(" ")[1]);
  const page = await browser.newPage();
  await page.addInitScript(listenForFirstNote);
  await page.goto(served.url + "?keys=start.keys");
  await page.waitForFunction(() => window.durloFirstNote !== undefined, null, { timeout: 15000 });
  const hertz = await page.evaluate(() => window.durloFirstNote);
  assert.equal(firstNote, 523);
  assert.ok(Math.abs(hertz - firstNote) < 2, `heard ${hertz} Hz`);
  await page.close();
});

test("the sound sleeps through a silent menu and wakes for a game's first note", async () => {
  const page = await browser.newPage();
  await page.addInitScript(listenForFirstNote);
  await page.addInitScript(() => {
    const make = window.AudioContext;
    window.AudioContext = function () {
      window.durloAudio = new make();
      return window.durloAudio;
    };
  });
  await page.goto(served.url + "?keys=late-start.keys");
  await page.waitForFunction(() => window.durloAudio?.state === "suspended", null,
                             { timeout: 15000 });
  assert.ok(await page.evaluate(() => window.durloPage.programTime()) < 6000,
            "the sound slept only once the game had started");
  assert.equal(await page.evaluate(() => window.durloFirstNote), undefined);
  await page.waitForFunction(() => window.durloFirstNote !== undefined, null, { timeout: 15000 });
  const hertz = await page.evaluate(() => window.durloFirstNote);
  assert.ok(Math.abs(hertz - 523) < 2, `heard ${hertz} Hz`);
  await page.close();
});

test("in a game whose gauge sounds now and then, the sound runs only while it sounds", async () => {
  const page = await browser.newPage();
  await page.addInitScript(() => {
    const make = window.AudioContext;
    // How long each waking of the sound lasted, in milliseconds.
    window.durloWakings = [];
    window.AudioContext = function () {
      const context = new make();
      let since = null;
      context.addEventListener("statechange", () => {
        if (context.state === "running") since ??= performance.now();
        else if (since !== null) {
          window.durloWakings.push(performance.now() - since);
          since = null;
        }
      });
      return context;
    };
  });
  await page.goto(served.url + "?keys=gauge.keys");
  // Awake for the start tune, then for each step of the gauge only (the snake meets the frame
  // after the third), where a context kept awake through the game would not sleep at all.
  await page.waitForFunction(
    (n) => window.durloWakings.slice(1).filter((ms) => ms < 500).length >= n, 2,
    { timeout: 30000 });
  await page.close();
});

test("a game controller moves the menu once switched on, and is asked for only while connected",
     async () => {
  const page = await browser.newPage();
  await page.addInitScript(() => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    const pad = { index: 0, id: "test pad", connected: true, mapping: "standard", buttons,
                  axes: [0, 0, 0, 0] };
    // The page's listeners for controllers, which make the browser read them.
    const listening = new Set();
    window.durloPad = { asked: 0, pad, connected: false, listening };
    navigator.getGamepads = () => {
      ++window.durloPad.asked;
      return window.durloPad.connected ? [pad] : [null];
    };
    const add = window.addEventListener, remove = window.removeEventListener;
    window.addEventListener = function (type, listener, ...rest) {
      if (type.startsWith("gamepad")) listening.add(type + listener);
      return add.call(this, type, listener, ...rest);
    };
    window.removeEventListener = function (type, listener, ...rest) {
      listening.delete(type + listener);
      return remove.call(this, type, listener, ...rest);
    };
  });
  const connect = () => page.evaluate(() => {
    window.durloPad.connected = true;
    const e = new Event("gamepadconnected");
    e.gamepad = window.durloPad.pad;
    window.dispatchEvent(e);
  });
  const pad = () => page.evaluate(() => ({ asked: window.durloPad.asked,
                                           listening: window.durloPad.listening.size }));
  await page.goto(served.url);
  await programTime(page, 1500);
  // Off, as on a first visit: a controller's button does nothing.
  await connect();
  await page.evaluate(() => { window.durloPad.pad.buttons[13].pressed = true; });
  await programTime(page, 2500);
  assert.deepEqual(await pad(), { asked: 0, listening: 0 });
  assert.doesNotMatch(await page.evaluate(() => window.durloPage.recording()), / key 0:80$/m);
  await page.evaluate(() => { window.durloPad.pad.buttons[13].pressed = false; });

  await page.click("#gamepad");
  assert.equal((await pad()).listening, 2);
  await programTime(page, 3000);
  assert.equal((await pad()).asked, 0, "asked for before one was connected");
  await connect();
  await page.evaluate(() => { window.durloPad.pad.buttons[13].pressed = true; });
  await page.waitForFunction(() => / key 0:80$/m.test(window.durloPage.recording()), null,
                             { timeout: 15000 });
  await page.evaluate(() => { window.durloPad.pad.buttons[13].pressed = false; });
  const shots = [await shoot(page, "pad.png")];
  const recording = await page.evaluate(() => window.durloPage.recording());
  await assertShot(page, "pad.png", runNative(withShots(recording, shots), shippedRecords()),
                   statusClock);
  await page.click("#gamepad");
  assert.equal((await pad()).listening, 0, "switched off, the page still listens");
  await page.evaluate(() => localStorage.removeItem("durlo.gamepad"));
  await page.close();
});

// The page's canvas against the picture drawn whole on a canvas of its own the browser's own
// way: the 320 × 200 picture scaled by the largest whole factor that fits its 4:3 area, with
// nearest-neighbour sampling, then smoothly (linear filtering) onto that area between black
// bars. The first pixel that differs (null: none), and the canvas's size.
function differenceFromWhole() {
  const screen = document.getElementById("screen");
  const { area, enabled } = window.durloPage.shown();
  const rgb = window.durloPage.picture();
  const canvas = (width, height) =>
    Object.assign(document.createElement("canvas"), { width, height });
  const source = canvas(320, 200);
  const image = new ImageData(320, 200);
  for (let i = 0; i < 64000; ++i) image.data.set([...rgb.slice(3 * i, 3 * i + 3), 255], 4 * i);
  source.getContext("2d").putImageData(image, 0, 0);
  const factor = Math.max(1, Math.min(Math.floor(area.w / 320), Math.floor(area.h / 200)));
  const sharp = canvas(320 * factor, 200 * factor);
  const s = sharp.getContext("2d");
  s.imageSmoothingEnabled = false;
  s.drawImage(source, 0, 0, sharp.width, sharp.height);
  const whole = canvas(screen.width, screen.height);
  const c = whole.getContext("2d", { alpha: false });
  c.fillStyle = "#000";
  c.fillRect(0, 0, whole.width, whole.height);
  if (enabled) {
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = "low";
    c.drawImage(sharp, area.x, area.y, area.w, area.h);
  }
  const pixels = (target) =>
    target.getContext("2d").getImageData(0, 0, target.width, target.height).data;
  const got = pixels(screen), want = pixels(whole);
  const i = got.findIndex((v, k) => v !== want[k]) >> 2;
  const at = i < 0 ? null : { x: i % screen.width, y: Math.floor(i / screen.width) };
  return { at, width: screen.width, height: screen.height };
}

test("the picture drawn again only where it changed is the picture drawn whole, at any size",
     async () => {
  const page = await browser.newPage();
  await page.goto(served.url + "?keys=record.keys");
  const redraws = () => page.evaluate(() => window.durloPage.redraws());
  // Windows whose canvas takes: the picture doubled, then enlarged by 4/3 across and 8/5 down
  // between black bars; tripled, then as it is across and by 6/5 down; tripled, then by 10/9
  // across and 4/3 down; as it is across and by 6/5 down.
  const sizes = [[900, 800, [900, 640]], [960, 900, [960, 720]], [1300, 1000, [1300, 800]],
                 [320, 700, [320, 240]]];
  for (const [index, [width, height, canvas]] of sizes.entries()) {
    await page.setViewportSize({ width, height });
    await page.waitForFunction(([w, h]) => {
      const screen = document.getElementById("screen");
      return screen.width === w && screen.height === h;
    }, canvas, { polling: 50 });
    await programTime(page, 3000 + 3000 * index);  // the game, its snake moving and turning
    const { whole, partial } = await redraws();
    await page.waitForFunction((n) => window.durloPage.redraws().partial >= n, partial + 20,
                               { polling: 50, timeout: 60000 });
    const redrawn = await page.evaluate(differenceFromWhole);
    assert.deepEqual([redrawn.width, redrawn.height], canvas);
    assert.equal(redrawn.at, null, `at ${width} × ${height}`);
    assert.equal((await redraws()).whole, whole, `drawn whole again at ${width} × ${height}`);
  }
  await page.close();
});

// What the browser did while the page showed `pictures` more pictures drawn in part: the
// count of each of `names` among its trace's events (Chromium's own names).
async function traced(page, pictures, names) {
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on("Tracing.dataCollected", (e) => events.push(...e.value));
  const complete = new Promise((done) => cdp.once("Tracing.tracingComplete", done));
  await cdp.send("Tracing.start", { transferMode: "ReportEvents",
                                    traceConfig: { includedCategories: ["blink", "cc"] } });
  const { partial } = await page.evaluate(() => window.durloPage.redraws());
  // Looked at on a timer: a wait on animation frames would itself ask for frames.
  await page.waitForFunction((n) => window.durloPage.redraws().partial >= n, partial + pictures,
                             { polling: 100, timeout: 60000 });
  await cdp.send("Tracing.end");
  await complete;
  await cdp.detach();
  return names.map((name) => events.filter((e) => e.name === name && e.ph !== "E").length);
}

test("a game's pictures go to the screen without a frame of the page's own", async () => {
  // Nothing but the canvas changes on the page while the game plays: no style, layout or
  // paint of the page is due, and the typing field, which keeps the keyboard, shows no caret
  // whose blinking would ask for them.
  const page = await browser.newPage();
  await page.goto(served.url + "?keys=record.keys");
  await programTime(page, 3500);
  const [pictures, frames] = await traced(page, 20, ["CanvasResourceDispatcher::DispatchFrame",
                                                     "ProxyMain::BeginMainFrame"]);
  assert.ok(pictures >= 20, `only ${pictures} pictures went to the screen`);
  assert.equal(frames, 0, "the page ran frames of its own");
  assert.deepEqual(await page.evaluate(() => {
    const t = document.getElementById("typing");
    return [document.activeElement === t, t.selectionStart, t.selectionEnd, t.value.length];
  }), [true, 0, 1, 1]);
  await page.close();
});

test("a record is kept across leaving the page mid-game and across a reload", async () => {
  const native = runNative(recordScript + "22300 close\n", shippedRecords());
  assert.notDeepEqual(native.records, shippedRecords(), "the script beats no record");
  const context = await launchBrowser();
  const page = await context.newPage();
  await page.goto(served.url + "?keys=record.keys");
  await programTime(page, 22300);  // the second game has started
  await assertShot(page, "end.png", native);
  await page.goto("about:blank");  // leaving the page runs the game's close path
  await page.goto(served.url);
  assert.deepEqual(await storedRecords(page), Array.from(native.records));
  // The reloaded page's menu shows the record, as a native replay over those records does.
  await programTime(page, 1500);
  const shots = [await shoot(page, "menu.png")];
  const recording = await page.evaluate(() => window.durloPage.recording());
  const replay = runNative(withShots(recording, shots), native.records);
  await assertShot(page, "menu.png", replay, statusClock);
  await context.close();
});


test("a damaged stored file plays as natively, and restore brings back the shipped one",
     async () => {
  const damaged = Buffer.from("x");
  const page = await browser.newPage();
  await page.goto(served.url);
  await page.evaluate(() => localStorage.setItem("durlo.rec", btoa("x")));
  await page.reload();
  await programTime(page, 1500);
  let shots = [await shoot(page, "damaged.png")];
  await assertShot(page, "damaged.png", await replayNow(page, shots, damaged), statusClock);
  page.once("dialog", (d) => d.accept());
  await Promise.all([page.waitForEvent("load"), page.click("#restore")]);
  await programTime(page, 1500);
  assert.equal(await storedRecords(page), null, "restored: the shipped file as on a first visit");
  shots = [await shoot(page, "restored.png")];
  await assertShot(page, "restored.png", await replayNow(page, shots, shippedRecords()),
                   statusClock);
  await page.close();
});

test("import refuses a file that is not 128 bytes and changes nothing", async () => {
  const page = await browser.newPage();
  await page.goto(served.url);
  await programTime(page, 100);
  const before = await storedRecords(page);
  await page.setInputFiles("#import", { name: "durlo.rec", mimeType: "application/octet-stream",
                                        buffer: Buffer.alloc(127) });
  await page.waitForSelector("#message:not([hidden])");
  assert.match(await page.textContent("#message"), /exactly 128 bytes, this one has 127/);
  assert.deepEqual(await storedRecords(page), before);
  await page.close();
});

test("with the browser's storage disabled the page says so and the game runs", async () => {
  const page = await browser.newPage();
  await page.addInitScript(() => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("storage is disabled", "SecurityError"); },
    });
  });
  await page.goto(served.url + "?keys=menu.keys");
  assert.equal(await programEnd(page), 0);
  assert.match(await page.textContent("#message"), /storage/);
  await assertShot(page, "name.png", runNative(menuScript, shippedRecords()));
  await page.close();
});

test("the screenshot control downloads the 4:3 picture, each pixel of the game 5 × 6", async () => {
  const page = await browser.newPage();
  await page.goto(served.url);
  await programTime(page, 1500);
  await shoot(page, "menu.png");
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#screenshot")]);
  assert.equal(download.suggestedFilename(), "durlo-0001.png");
  const [next] = await Promise.all([page.waitForEvent("download"), page.click("#screenshot")]);
  assert.equal(next.suggestedFilename(), "durlo-0002.png");
  await page.evaluate(() => localStorage.removeItem("durlo.screenshots"));
  const png = readFileSync(await download.path()).toString("base64");
  // The download read back by the browser: its size, and the colour of every block.
  const view = await page.evaluate(async (data) => {
    const picture = new Image();
    picture.src = "data:image/png;base64," + data;
    await picture.decode();
    const c = document.createElement("canvas");
    c.width = picture.width;
    c.height = picture.height;
    const context = c.getContext("2d");
    context.drawImage(picture, 0, 0);
    const rgba = context.getImageData(0, 0, c.width, c.height).data;
    let uneven = null;
    const rgb = [];
    for (let y = 0; y < 200 && c.width === 1600 && c.height === 1200; ++y) {
      for (let x = 0; x < 320; ++x) {
        const at = (dx, dy) => 4 * ((6 * y + dy) * 1600 + 5 * x + dx);
        for (let dy = 0; dy < 6; ++dy)
          for (let dx = 0; dx < 5; ++dx)
            for (let k = 0; k < 3; ++k)
              if (rgba[at(dx, dy) + k] !== rgba[at(0, 0) + k]) uneven ??= { x, y };
        rgb.push(rgba[at(0, 0)], rgba[at(0, 0) + 1], rgba[at(0, 0) + 2]);
      }
    }
    return { width: c.width, height: c.height, uneven, rgb };
  }, png);
  assert.deepEqual([view.width, view.height], [1600, 1200]);
  assert.equal(view.uneven, null, "a pixel of the game is not one block of its colour");
  assert.equal(pictureDifference(view.rgb, (await page.evaluate(() =>
    window.durloPage.shot("menu.png"))).rgb, statusClock), null);
  await page.close();
});

test("the sound switch, the volume and the controller switch stay between visits", async () => {
  const page = await browser.newPage();
  await page.goto(served.url);
  const controls = () => page.evaluate(() => [
    document.getElementById("mute").getAttribute("aria-pressed"),
    document.getElementById("volume").value,
    document.getElementById("gamepad").getAttribute("aria-pressed")]);
  assert.deepEqual(await controls(), ["false", "100", "false"]);
  await page.click("#mute");
  await page.fill("#volume", "30");
  await page.click("#gamepad");
  await page.reload();
  assert.deepEqual(await controls(), ["true", "30", "true"]);
  // A stored value that is not a number leaves the volume full, not silent.
  await page.evaluate(() => localStorage.setItem("durlo.volume", "loud"));
  await page.click("#mute");
  await page.click("#gamepad");
  await page.reload();
  assert.deepEqual(await controls(), ["false", "100", "false"]);
  await page.evaluate(() => ["durlo.mute", "durlo.volume", "durlo.gamepad"]
    .forEach((k) => localStorage.removeItem(k)));
  await page.close();
});
