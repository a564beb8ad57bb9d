// The page around the game: canvas, speaker, keys, gamepad, records storage and controls.
// The game itself runs in durlo.wasm and calls in here through Module.page.
"use strict";
(() => {
  const query = new URLSearchParams(location.search);
  const storageKey = "durlo.rec";
  const recordsSize = 128;
  const loudness = 0.2;  // of full scale at volume 100, as in the window
  const rampSeconds = 0.0004;
  // A running audio context costs the browser a good part of a core's twentieth (its threads
  // wake a hundred times a second), so it runs only while it sounds: from a tone, or a key that
  // a tone may answer (the game's next tick, the start tune), to a short silence after.
  const toneTailMs = 100;  // of silence after the last tone or rest, before the context sleeps
  const keyAwakeMs = 1000;  // after a key

  const $ = (id) => document.getElementById(id);

  // The program's code is fetched and compiled as it arrives from the page's first moment,
  // while the key script and durlo.js come, rather than once durlo.js has run: its loader is
  // handed the compiled module (Module.instantiateWasm). Sent under another type than
  // application/wasm, it is compiled from its bytes, as the loader itself would.
  const programFile = "durlo.wasm";
  const programCode = location.protocol === "file:" || typeof WebAssembly !== "object" ? null
    : WebAssembly.compileStreaming(fetch(programFile, { credentials: "same-origin" }))
      .catch(() => fetch(programFile, { credentials: "same-origin" }).then((r) => {
        if (!r.ok) throw new Error(`${programFile}: ${r.status} ${r.statusText}`);
        return r.arrayBuffer();
      }).then((bytes) => WebAssembly.compile(bytes)));
  programCode?.catch(() => {});  // told when the program asks for its code

  // The page's clock, in milliseconds: performance.now() less the time the page was hidden.
  // While the page is hidden it stands still, and with it the program, its picture and its
  // sound, as a suspended PC would; shown again, everything goes on where it was.
  let hiddenMs = 0;
  let hiddenSince = document.hidden ? performance.now() : null;
  const now = () => (hiddenSince ?? performance.now()) - hiddenMs;
  const canvas = $("screen");
  const typing = $("typing");

  // The page's own words in English or French (the game's screen speaks French whatever the
  // page does): the browser's language at first, then the player's choice.
  let language = "en";
  const tr = (english, french) => (language === "fr" ? french : english);

  // A message to the player, below those already shown.
  function say(text) {
    const m = $("message");
    m.textContent = m.hidden ? text : `${m.textContent}\n${text}`;
    m.hidden = false;
  }

  function download(name, blob) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // --- the picture: whole-factor nearest-neighbour, then smooth to the 4:3 area
  // The picture in RGBA as the game last presented it, for shots and screenshots.
  const image = new ImageData(320, 200);
  const imageWords = new Uint32Array(image.data.buffer);
  // The picture scaled by a whole factor, each pixel a square of its colour: the page writes
  // it itself, as nearest-neighbour scaling by a whole factor would draw it, a band of text
  // rows at a time; the smooth step draws from it. Nothing is blended behind it or the canvas:
  // the picture and its black bars are opaque.
  const sharp = document.createElement("canvas");
  const sharpContext = sharp.getContext("2d", { alpha: false });
  const bandRows = 8;  // of the picture: the changed parts come in whole cells of the text grid
  let band = null;
  let bandWords = null;
  // The canvas goes to the screen straight from the page's thread rather than through the
  // compositor's, which costs the browser a good part of its work for each picture.
  const display = canvas.getContext("2d", { alpha: false, desynchronized: true });
  const whole = { x: 0, y: 0, width: 320, height: 200 };
  // What the canvas shows: `lost` when it must be drawn whole again (first picture, new size).
  const shown = { enabled: true, area: null, lost: true };
  const redraws = { whole: 0, partial: 0 };
  // Display pixels around a changed part that the smooth step blends with it: each display
  // pixel mixes the two sharp pixels nearest it, at most a pixel and a half away.
  const blend = 3;

  // The colour numbers of the part `r` of the picture into `image`.
  function convert(pixels, palette, r) {
    const d = image.data;
    for (let y = r.y; y < r.y + r.height; ++y) {
      for (let i = 320 * y + r.x, o = 4 * i, end = i + r.width; i < end; ++i, o += 4) {
        const c = 3 * pixels[i];
        d[o] = palette[c];
        d[o + 1] = palette[c + 1];
        d[o + 2] = palette[c + 2];
        d[o + 3] = 255;
      }
    }
  }

  // The parts `parts` of `image` into the sharp canvas, each pixel a square `factor` wide.
  function sharpen(parts, factor) {
    const width = 320 * factor;
    if (!band || band.width !== width) {
      band = new ImageData(width, bandRows * factor);
      bandWords = new Uint32Array(band.data.buffer);
    }
    for (const r of parts) {
      const across = r.width * factor;
      for (let top = r.y; top < r.y + r.height; top += bandRows) {
        const rows = Math.min(bandRows, r.y + r.height - top);
        for (let y = 0; y < rows; ++y) {
          const line = y * factor * width;
          for (let i = 320 * (top + y) + r.x, o = line, end = i + r.width; i < end; ++i) {
            const colour = imageWords[i];
            for (const last = o + factor; o < last; ++o) bandWords[o] = colour;
          }
          for (let k = 1; k < factor; ++k)
            bandWords.copyWithin(line + k * width, line, line + across);
        }
        sharpContext.putImageData(band, r.x * factor, top * factor, 0, 0, across, rows * factor);
      }
    }
  }

  // Draws onto `context` with only the pixels of `clip` changed (rectangles as [x, y, width,
  // height]; everything when null).
  function drawWithin(context, clip, draw) {
    context.save();
    if (clip) {
      context.beginPath();
      for (const r of clip) context.rect(...r);
      context.clip();
    }
    draw(context);
    context.restore();
  }

  // Draws the parts `parts` of the picture (all of it when null) through both steps onto the
  // canvas, whose part `area` is the picture's 4:3 area; the smooth step is the window's
  // linear filter. Parts are drawn as the whole picture is, within the display pixels they
  // reach, so that they join the rest without a seam; the black bars stay as the whole
  // picture left them.
  function draw(area, enabled, parts = null) {
    const factor = Math.max(1, Math.min(Math.floor(area.w / 320), Math.floor(area.h / 200)));
    if (sharp.width !== 320 * factor || sharp.height !== 200 * factor) {
      sharp.width = 320 * factor;
      sharp.height = 200 * factor;
      parts = null;
    }
    if (!parts) {
      display.fillStyle = "#000";
      display.fillRect(0, 0, canvas.width, canvas.height);
    }
    if (!enabled) return;
    sharpen(parts ?? [whole], factor);
    const edges = (at, length, size, offset, full) =>
      [Math.floor(offset + (at * full) / size) - blend,
       Math.ceil(offset + ((at + length) * full) / size) + blend];
    const reach = parts && parts.map((r) => {
      const [x0, x1] = edges(r.x, r.width, 320, area.x, area.w);
      const [y0, y1] = edges(r.y, r.height, 200, area.y, area.h);
      return [x0, y0, x1 - x0, y1 - y0];
    });
    drawWithin(display, reach, (c) => {
      c.imageSmoothingEnabled = true;
      c.imageSmoothingQuality = "low";
      c.drawImage(sharp, area.x, area.y, area.w, area.h);
    });
  }

  // The canvas in device pixels, for a crisp picture on any screen; a change of size asks the
  // game to show its picture again.
  function canvasSize() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    return { width, height };
  }
  const askRedraw = () => {
    shown.lost = true;
    push({ kind: kind.redraw });
  };
  new ResizeObserver(askRedraw).observe(canvas);
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener("change", askRedraw);

  // The picture, of which the parts `changed` (x, y, width, height each) differ from the last
  // one, for a canvas of `size` (as canvasSize gave it): only those parts are drawn again,
  // unless the canvas needs all of it.
  function present(pixels, palette, enabled, area, changed, size) {
    if (enabled && !firstPictureAt) {
      firstPictureAt = performance.now();
      // The audio context takes a good part of a tenth of a second to make, holding up the
      // page: it is made once the title is up (or at the first key or click, if sooner),
      // suspended until then where the browser wants a gesture.
      setTimeout(startAudio, 0);
    }
    if (canvas.width !== size.width || canvas.height !== size.height) {
      canvas.width = size.width;
      canvas.height = size.height;
      shown.lost = true;
    }
    const a = { x: area.x, y: area.y, w: area.width, h: area.height };
    const old = shown.area;
    const all = shown.lost || enabled !== shown.enabled || !old || a.x !== old.x ||
                a.y !== old.y || a.w !== old.w || a.h !== old.h;
    Object.assign(shown, { enabled, area: a, lost: false });
    if (all) {
      ++redraws.whole;
      convert(pixels, palette, whole);
      draw(a, enabled);
      return;
    }
    if (!changed.length) return;
    ++redraws.partial;
    const parts = [];
    for (let i = 0; i < changed.length; i += 4) {
      const [x, y, width, height] = changed.subarray(i, i + 4);
      parts.push({ x, y, width, height });
      convert(pixels, palette, parts.at(-1));
    }
    if (enabled) draw(a, enabled, parts);
  }

  // The picture as a player sees it on a 4:3 display, as the desktop's screenshots keep it:
  // 1600 × 1200, each pixel of the game a block 5 wide and 6 tall in its colour.
  function screenshot() {
    const shot = document.createElement("canvas");
    shot.width = 5 * 320;
    shot.height = 6 * 200;
    const source = document.createElement("canvas");
    source.width = 320;
    source.height = 200;
    source.getContext("2d").putImageData(image, 0, 0);
    const c = shot.getContext("2d");
    c.imageSmoothingEnabled = false;
    c.drawImage(source, 0, 0, shot.width, shot.height);
    // Numbered as the desktop's are, on from the last one this browser saved.
    const number = (Number(setting("durlo.screenshots", "0")) || 0) + 1;
    keepSetting("durlo.screenshots", number);
    const name = `durlo-${String(number).padStart(4, "0")}.png`;
    shot.toBlob((blob) => download(name, blob), "image/png");
  }

  // --- the speaker: one square wave whose frequency and gate follow the tone timeline
  let audio = null;
  // The sound switch, the volume (0 to 100) and the game controller switch stay between
  // visits, beside the records.
  const setting = (name, fallback) => {
    try {
      return localStorage.getItem(name) ?? fallback;
    } catch (e) {
      return fallback;
    }
  };
  const keepSetting = (name, value) => {
    try {
      localStorage.setItem(name, String(value));
    } catch (e) {
      // no storage: the setting lasts for this visit
    }
  };
  let muted = query.has("mute") || setting("durlo.mute", "0") === "1";
  const storedVolume = Math.round(Number(setting("durlo.volume", "100")));
  let volume = Number.isFinite(storedVolume) ? Math.min(100, Math.max(0, storedVolume)) : 100;
  const gain = () => (muted ? 0 : (loudness * volume) / 100);
  function startAudio() {
    if (audio || typeof AudioContext === "undefined") return;
    try {
      const context = new AudioContext();
      const oscillator = context.createOscillator();
      oscillator.type = "square";
      const gate = context.createGain();
      gate.gain.value = 0;
      const master = context.createGain();
      master.gain.value = gain();
      oscillator.connect(gate).connect(master).connect(context.destination);
      oscillator.start();
      audio = { context, oscillator, gate, master, lastEnd: -1, untilMs: 0, restTimer: 0,
                asleep: null, waking: null, onShown: [], dueMs: null, lagMs: 0 };
      rest();
    } catch (e) {
      say(tr("This browser cannot play sound; the game goes on silently.",
             "Ce navigateur ne peut pas jouer de son ; le jeu continue en silence."));
    }
  }
  // The browser's audio threads rest (the context suspended) from a short silence after the
  // last tone; a key or a tone wakes them, the tones placed on the audio clock once it runs.
  function rest() {
    clearTimeout(audio.restTimer);
    const wait = audio.untilMs - now();
    if (wait > 0) audio.restTimer = setTimeout(rest, wait);
    else if (!audio.waking && !audio.asleep) {
      audio.asleep = audio.context.suspend();
      audio.lagMs = 0;
    }
  }
  const awake = () => !audio.asleep && !audio.waking && audio.context.state === "running";
  function wakeAudio(then = () => {}) {
    if (hiddenSince !== null) {
      audio.onShown.push(then);  // the context stays asleep while the page is hidden
      return;
    }
    if (awake()) return then();
    audio.asleep = null;
    audio.waking ||= audio.context.resume().then(() => {
      audio.waking = null;
      // The tones that came meanwhile sound from now, each as long and as far from the next
      // as the game made it: a tune keeps its notes and rests, a little late.
      audio.lagMs = audio.dueMs === null ? 0 : Math.max(0, now() - audio.dueMs);
      audio.untilMs += audio.lagMs;
      audio.dueMs = null;
      rest();
    });
    audio.waking.then(then);
  }
  function unlockAudio() {
    startAudio();
    if (!audio) return;
    audio.untilMs = Math.max(audio.untilMs, now() + keyAwakeMs);  // a tone may answer the key
    wakeAudio(rest);
  }
  // The audio clock's seconds at a moment of the page's clock (milliseconds).
  function audioTime(ms) {
    const c = audio.context;
    return Math.max(c.currentTime, c.currentTime + (ms - now()) / 1000);
  }
  function tone(startMs, endMs, frequency) {
    if (!audio) return;
    audio.untilMs = Math.max(audio.untilMs, endMs + audio.lagMs + toneTailMs);
    if (frequency <= 0) return;  // a rest sounds nothing; the note after it finds the context awake
    if (!awake()) audio.dueMs ??= startMs;
    wakeAudio(() => placeTone(startMs + audio.lagMs, endMs + audio.lagMs, frequency));
  }
  function placeTone(startMs, endMs, frequency) {
    if (endMs <= now()) return;  // over while the context woke
    const start = audioTime(startMs);
    const end = audioTime(endMs);
    const gain = audio.gate.gain;
    audio.oscillator.frequency.setValueAtTime(frequency, start);
    if (Math.abs(start - audio.lastEnd) > 0.001) {
      gain.setValueAtTime(0, start);
      gain.linearRampToValueAtTime(1, start + rampSeconds);
    } else {
      gain.cancelScheduledValues(start - rampSeconds);
      gain.setValueAtTime(1, start);
    }
    gain.setValueAtTime(1, Math.max(start, end - rampSeconds));
    gain.linearRampToValueAtTime(0, end);
    audio.lastEnd = end;
  }
  function silenceFrom(fromMs) {
    if (!audio) return;
    audio.untilMs = Math.min(audio.untilMs, fromMs + audio.lagMs + toneTailMs);
    if (audio.asleep && !audio.waking) return;  // nothing sounds or waits to sound
    wakeAudio(() => cutFrom(fromMs + audio.lagMs));
  }
  function cutFrom(fromMs) {
    const from = audioTime(fromMs);
    audio.gate.gain.cancelScheduledValues(from);
    audio.gate.gain.setValueAtTime(0, from);
    audio.lastEnd = -1;
  }
  function setMuted(on) {
    muted = on;
    $("mute").setAttribute("aria-pressed", String(on));
    $("mute").textContent = on ? tr("Sound off", "Son coupé") : tr("Mute", "Couper le son");
    if (audio) audio.master.gain.value = gain();
  }
  function setVolume(level) {
    volume = level;
    $("volume").value = String(level);
    if (audio) audio.master.gain.value = gain();
  }

  let wake = null;
  let timer = 0;

  // --- what the player does, in order of arrival, taken by the game at its waits
  const events = [];
  const kind = { keyDown: 1, text: 2, gamepadButton: 3, leave: 4, redraw: 5, shot: 6, keyUp: 7 };
  // An event for the game, which wakes it from its sleep to take it.
  function push(event) {
    events.push(event);
    if (wake) {
      clearTimeout(timer);
      const w = wake;
      wake = null;
      w();
    }
  }
  const modifierBits = (e) =>
    (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
    (e.getModifierState && e.getModifierState("AltGraph") ? 8 : 0);

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else {
      // On a touch screen the pad stays beside the picture.
      const whole = document.body.classList.contains("touch") ? document.documentElement
                                                              : $("screen-area");
      whole.requestFullscreen()
        .catch(() => say(tr("This browser refused full screen.", "Ce navigateur a refusé le plein écran.")));
    }
  }

  const held = new Set();  // the codes of the keys down that went to the game
  // A key down for the game, as the keyboard gives it: touch controls press the same keys. The
  // browser's repeats of a held key go too: they give the game nothing, but a held volume key
  // goes on changing the volume, as in the window.
  function pressKey(code, key, modifiers = 0, repeat = false) {
    if (!repeat) held.add(code);
    push({ kind: kind.keyDown, code, text: key, modifiers, repeat });
  }
  // Keys that a phone's keyboard sends without their place on a keyboard (an empty `code`).
  const placeless = new Set(["Enter", "Backspace", "Tab", "ArrowUp", "ArrowDown", "ArrowLeft",
                             "ArrowRight"]);
  // The browser's own shortcuts that players rely on stay the browser's: reload, find, zoom,
  // a new tab or window, closing the tab.
  const browserKey = (e) => e.ctrlKey && !e.altKey &&
    (["r", "f", "t", "w", "n", "+", "-", "=", "0"].includes(e.key.toLowerCase()) ||
     ["NumpadAdd", "NumpadSubtract", "Numpad0"].includes(e.code));
  // The page's controls have the keys while one of them is focused; Escape gives them back.
  const onControl = (e) => e.target instanceof Element && e.target !== typing &&
    e.target.closest("#controls, #again, #more");
  window.addEventListener("keydown", (e) => {
    if (onControl(e)) {
      if (e.key === "Escape") focusTyping();
      return;
    }
    if (browserKey(e)) return;
    unlockAudio();
    const code = e.code || (placeless.has(e.key) ? e.key : "");
    // F10 reaches the page's controls (Tab goes on from one to the next).
    if (code === "F10") {
      e.preventDefault();
      document.querySelector("#controls button:not([hidden])").focus();
      return;
    }
    if (code === "F11" || ((code === "Enter" || code === "NumpadEnter") && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.code === "PrintScreen") {
      e.preventDefault();
      if (!e.repeat) screenshot();
      return;
    }
    // Keys whose text is still to be composed go to the typing field as they are.
    if (e.key === "Dead" || e.key === "Process" || e.key === "Unidentified" || e.isComposing ||
        e.metaKey || code === "F12")
      return;
    e.preventDefault();
    // The program decides what the key means, by the PC keyboard's rules: keys for the game,
    // or a command of the page's own (the volume keys), which comes back through `command`.
    pressKey(code, e.key, modifierBits(e), e.repeat);
  });
  // A key let go, or every held one when the page loses the keyboard (no key up comes then).
  const release = (code) => {
    if (held.delete(code)) push({ kind: kind.keyUp, code });
  };
  window.addEventListener("keyup", (e) => release(e.code || (placeless.has(e.key) ? e.key : "")));
  window.addEventListener("blur", () => held.forEach(release));
  // A key pressed and let go at once, as a tap or a swipe gives it.
  const tapKey = (code) => {
    pressKey(code, code);
    release(code);
  };
  // The typing field holds one character, selected, which what is typed replaces: a field with
  // a selection has no caret, whose blinking would have the browser lay out and paint the page
  // twice a second for nothing. Only what the input events bring goes to the game.
  const emptyTyping = () => {
    typing.value = " ";
    typing.select();
  };
  emptyTyping();
  typing.addEventListener("input", (e) => {
    // A phone's keyboard may give its Enter as a line break typed, and its Backspace as the
    // field's character deleted.
    if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") tapKey("Enter");
    else if (e.inputType === "deleteContentBackward" && !e.isComposing) tapKey("Backspace");
    else if (!e.isComposing && e.data) push({ kind: kind.text, text: e.data });
    if (!e.isComposing) emptyTyping();
  });
  typing.addEventListener("compositionend", (e) => {
    if (e.data) push({ kind: kind.text, text: e.data });
    emptyTyping();
  });
  // --- touch: a swipe on the picture is the arrow key of its direction, sent the moment the
  // finger has moved far enough (and again for each further stretch, so that a quick player
  // turns twice in one move); a tap is Enter. The pad's buttons are keys held while pressed.
  // The game gets the key stream a keyboard gives, recorded and replayed as keys.
  const swipeDistance = 24;  // CSS pixels of one swipe
  const tapDistance = 12;  // a finger that moved less taps
  const touches = new Map();  // pointer → where its swipe stands
  canvas.addEventListener("pointerdown", (e) => {
    if (e.pointerType === "mouse") return;
    unlockAudio();
    e.preventDefault();
    touches.set(e.pointerId, { x: e.clientX, y: e.clientY, x0: e.clientX, y0: e.clientY,
                               swiped: false });
  });
  canvas.addEventListener("pointermove", (e) => {
    const t = touches.get(e.pointerId);
    if (!t) return;
    e.preventDefault();
    const dx = e.clientX - t.x, dy = e.clientY - t.y;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < swipeDistance) return;
    tapKey(Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? "ArrowRight" : "ArrowLeft")
                                       : (dy > 0 ? "ArrowDown" : "ArrowUp"));
    Object.assign(t, { x: e.clientX, y: e.clientY, swiped: true });
  });
  canvas.addEventListener("pointerup", (e) => {
    const t = touches.get(e.pointerId);
    if (!t) return;
    touches.delete(e.pointerId);
    if (!t.swiped && Math.hypot(e.clientX - t.x0, e.clientY - t.y0) < tapDistance) tapKey("Enter");
  });
  canvas.addEventListener("pointercancel", (e) => touches.delete(e.pointerId));
  for (const button of document.querySelectorAll("#pad [data-key]")) {
    const code = button.dataset.key;
    button.addEventListener("pointerdown", (e) => {
      e.preventDefault();  // the game keeps the keyboard
      unlockAudio();
      button.setPointerCapture?.(e.pointerId);
      pressKey(code, code);
    });
    for (const type of ["pointerup", "pointercancel", "lostpointercapture"])
      button.addEventListener(type, () => release(code));
  }
  // The letters come from the phone's own keyboard, through the typing field, which opens it
  // only when asked for (a tap on the picture leaves it closed).
  const touchDevice = navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches;
  const closedKeyboard = () => {
    if (document.body.classList.contains("touch")) typing.inputMode = "none";
  };
  typing.addEventListener("blur", closedKeyboard);
  $("letters").addEventListener("pointerdown", (e) => e.preventDefault());
  $("letters").addEventListener("click", () => {
    typing.inputMode = "text";
    typing.blur();
    typing.focus({ preventScroll: true });
  });
  function setPad(on) {
    document.body.classList.toggle("touch", on);
    $("pad").hidden = !on;
    $("show-pad").setAttribute("aria-pressed", String(on));
    $("controls").classList.toggle("folded", on);
    $("more").setAttribute("aria-expanded", "false");
    typing.inputMode = on ? "none" : "text";
  }
  $("show-pad").addEventListener("click", () => {
    setPad(!document.body.classList.contains("touch"));
    keepSetting("durlo.pad", document.body.classList.contains("touch") ? 1 : 0);
  });
  $("more").addEventListener("pointerdown", (e) => e.preventDefault());
  $("more").addEventListener("click", () => {
    const open = $("controls").classList.toggle("folded") === false;
    $("more").setAttribute("aria-expanded", String(open));
  });

  const focusTyping = () => typing.focus({ preventScroll: true });
  document.addEventListener("pointerdown", () => {
    unlockAudio();
  });
  canvas.addEventListener("click", focusTyping);
  // A control used with the mouse or a finger gives the keys back to the game at once (one
  // reached by the keyboard keeps them, for the next control).
  document.addEventListener("click", (e) => {
    if (e.target instanceof HTMLButtonElement && e.detail > 0) focusTyping();
  });
  $("volume").addEventListener("click", focusTyping);

  // Game controllers: the browser reads them 60 times a second from the moment a page listens
  // for them, so the page listens only while the player has switched them on, and looks at
  // them once a frame only while one is connected.
  const padButtons = [0, 1, 9, 12, 13, 14, 15];
  const padHeld = new Map();
  let padsConnected = 0;
  let padFrame = 0;
  let gamepadOn = false;
  function pollGamepads() {
    padFrame = 0;
    if (!gamepadOn || !padsConnected || !navigator.getGamepads) return;
    for (const pad of navigator.getGamepads()) {
      if (!pad || pad.mapping !== "standard") continue;
      for (const b of padButtons) {
        const id = pad.index * 32 + b;
        const down = !!(pad.buttons[b] && pad.buttons[b].pressed);
        if (down && !padHeld.get(id)) push({ kind: kind.gamepadButton, button: b });
        padHeld.set(id, down);
      }
    }
    padFrame = requestAnimationFrame(pollGamepads);
  }
  const padConnected = () => {
    ++padsConnected;
    padFrame ||= requestAnimationFrame(pollGamepads);
  };
  const padDisconnected = () => {
    padsConnected = Math.max(0, padsConnected - 1);
  };
  function setGamepad(on) {
    gamepadOn = on;
    $("gamepad").setAttribute("aria-pressed", String(on));
    const listen = (on ? window.addEventListener : window.removeEventListener).bind(window);
    listen("gamepadconnected", padConnected);
    listen("gamepaddisconnected", padDisconnected);
    padsConnected = 0;
    padHeld.clear();
  }

  // --- sleeping through the event loop; leaving the page wakes the game at once
  function sleep(ms, wakeUp) {
    wake = wakeUp;
    if (hiddenSince !== null) return;  // until the page is shown, or an event comes
    timer = setTimeout(() => {
      wake = null;
      wakeUp();
    }, ms);
  }
  function hide() {
    if (hiddenSince !== null) return;
    hiddenSince = performance.now();
    clearTimeout(timer);
    if (audio) {
      clearTimeout(audio.restTimer);
      if (!audio.asleep) audio.asleep = audio.context.suspend();
    }
  }
  function show() {
    if (hiddenSince === null) return;
    hiddenMs += performance.now() - hiddenSince;
    hiddenSince = null;
    if (audio) {
      if (audio.untilMs > now()) wakeAudio(rest);
      for (const then of audio.onShown.splice(0)) wakeAudio(then);
    }
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }
  let ended = false;
  // Waking the game runs its close path to its end before the page goes; a page the browser
  // keeps for coming back (the back/forward cache) stands still instead, its records kept as
  // it was hidden, and goes on where it was if the player comes back.
  window.addEventListener("pagehide", (e) => {
    if (!ended && !e.persisted) push({ kind: kind.leave });
  });
  // A hidden page may be ended by the browser without a word: a record won is kept first.
  document.addEventListener("visibilitychange", () => {
    if (!document.hidden) return show();
    keepRecords();
    hide();
  });

  // --- the records file in the page's storage, byte for byte
  // The file that a restore or an import replaced, for one undo (JSON: the stored text, or
  // null for none, the shipped file); a stored value that could not be read, kept aside.
  const previousKey = "durlo.rec.previous";
  const damagedKey = "durlo.rec.damaged";
  let skipSave = false;
  const told = new Set();  // what the player was told about the storage, once each
  const tellOnce = (what, text) => {
    if (!told.has(what)) say(text);
    told.add(what);
  };
  const toBase64 = (bytes) => btoa(String.fromCharCode(...bytes));
  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  function storedRecords() {
    let text;
    try {
      text = localStorage.getItem(storageKey);
    } catch (e) {
      tellOnce("disabled", tr(
        "The browser's storage is disabled: records will not be kept after this visit.",
        "Le stockage du navigateur est désactivé : les records ne seront pas gardés après cette visite."));
      return null;
    }
    if (text === null) return null;
    try {
      return fromBase64(text);
    } catch (e) {
      // Kept aside before anything replaces it, so that nothing is lost.
      try {
        if (localStorage.getItem(damagedKey) === null) localStorage.setItem(damagedKey, text);
      } catch (e2) {
        // the storage went meanwhile: the value stays where it is
      }
      tellOnce("damaged", tr(
        "The records stored in this browser are damaged: the game starts from the shipped " +
        `ones, and the damaged value is kept aside (${damagedKey}).`,
        "Les records gardés dans ce navigateur sont abîmés : le jeu part de ceux d'origine, " +
        `et la valeur abîmée est mise de côté (${damagedKey}).`));
      return null;
    }
  }
  function storeRecords(bytes) {
    if (skipSave) return;
    try {
      localStorage.setItem(storageKey, toBase64(bytes));
    } catch (e) {
      tellOnce("full", tr(
        "The records could not be kept: the browser's storage is full or disabled.",
        "Les records n'ont pas pu être gardés : le stockage du navigateur est plein ou désactivé."));
    }
  }
  // The records the running game would keep if it ended now, into the storage.
  const keepRecords = () => {
    if (started && !ended && !query.has("flat")) Module._durlo_keep_records();
  };
  // Replaces the stored records by `bytes` (null: the shipped file), once the player agreed,
  // keeping what they replace for one undo; the page starts again on them.
  function replaceRecords(bytes, question) {
    const undo = tr('The records kept now can be brought back once with "Undo".',
                    "Les records gardés maintenant pourront être rétablis une fois par « Annuler ».");
    if (!confirm(`${question}\n${undo}`)) return;
    skipSave = true;
    try {
      localStorage.setItem(previousKey, JSON.stringify(localStorage.getItem(storageKey)));
      if (bytes) localStorage.setItem(storageKey, toBase64(bytes));
      else localStorage.removeItem(storageKey);
    } catch (e) {
      skipSave = false;
      say(tr("The browser's storage is full or disabled: the records were not changed.",
             "Le stockage du navigateur est plein ou désactivé : les records n'ont pas changé."));
      return;
    }
    location.reload();
  }
  function undoReplace() {
    skipSave = true;
    try {
      const previous = JSON.parse(localStorage.getItem(previousKey));
      if (previous === null) localStorage.removeItem(storageKey);
      else localStorage.setItem(storageKey, previous);
      localStorage.removeItem(previousKey);
    } catch (e) {
      skipSave = false;
      say(tr("The records replaced last could not be brought back.",
             "Les records remplacés en dernier n'ont pas pu être rétablis."));
      return;
    }
    location.reload();
  }
  $("undo").hidden = setting(previousKey, null) === null;
  $("undo").addEventListener("click", undoReplace);
  function currentRecords() {
    return storedRecords() || Module.FS.readFile("/shipped/durlo.rec");
  }
  // Whether `bytes` are laid out as the game writes its records: a speed byte, then five lines
  // of a three-digit score, " »", a name and a date dd·mm·yy.
  const wellFormed = (bytes) => [0, 1, 2, 3, 4].every((option) => {
    const line = bytes.subarray(1 + 23 * option, 24 + 23 * option);
    const digits = (from, to) => Array.from(line.subarray(from, to)).every((c) => c >= 48 && c <= 57);
    return digits(0, 3) && line[3] === 32 && line[4] === 175 && line[14] === 32 &&
           digits(15, 17) && line[17] === 250 && digits(18, 20) && line[20] === 250 && digits(21, 23);
  });

  $("export").addEventListener("click", () =>
    download("durlo.rec", new Blob([currentRecords()], { type: "application/octet-stream" })));
  $("import-button").addEventListener("click", () => $("import").click());
  $("import").addEventListener("change", async (e) => {
    const file = e.target.files[0];
    e.target.value = "";
    if (!file) return;
    if (file.size !== recordsSize) {
      say(tr(`"${file.name}" is not a records file: durlo.rec has exactly ${recordsSize} bytes, ` +
             `this one has ${file.size}. Nothing was changed.`,
             `« ${file.name} » n'est pas un fichier de records : durlo.rec a exactement ` +
             `${recordsSize} octets, celui-ci en a ${file.size}. Rien n'a changé.`));
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    replaceRecords(bytes, wellFormed(bytes)
      ? tr(`Replace the records kept in this browser with those of "${file.name}"?`,
           `Remplacer les records gardés dans ce navigateur par ceux de « ${file.name} » ?`)
      : tr(`"${file.name}" does not look like a records file (a speed byte and five record ` +
           "lines). Replace the records kept in this browser with it all the same?",
           `« ${file.name} » ne ressemble pas à un fichier de records (un octet de vitesse et ` +
           "cinq lignes de record). Remplacer quand même les records gardés dans ce navigateur ?"));
  });
  $("restore").addEventListener("click", () =>
    replaceRecords(null, tr("Replace the records kept in this browser with the shipped ones?",
                            "Remplacer les records gardés dans ce navigateur par ceux d'origine ?")));
  $("fullscreen").addEventListener("click", toggleFullscreen);
  function toggleMute() {
    setMuted(!muted);
    keepSetting("durlo.mute", muted ? 1 : 0);
  }
  function changeVolume(by) {
    setVolume(Math.min(100, Math.max(0, volume + by)));
    keepSetting("durlo.volume", volume);
  }
  $("mute").addEventListener("click", toggleMute);
  // What the PC keyboard's rules make of the volume keys (Alt+Up, Alt+Down, Alt+End).
  const commands = { volumeUp: () => changeVolume(10), volumeDown: () => changeVolume(-10),
                     toggleMute };
  const command = (name) => commands[name]?.();
  $("gamepad").addEventListener("click", () => {
    setGamepad(!gamepadOn);
    keepSetting("durlo.gamepad", gamepadOn ? 1 : 0);
  });
  $("volume").addEventListener("input", () => {
    setVolume(Number($("volume").value));
    keepSetting("durlo.volume", volume);
  });
  $("screenshot").addEventListener("click", screenshot);

  // --- the recording of the session, as a key script for a headless replay
  const recordingFile = "/play/session.keys";
  function recordingText() {
    // The close line first: the program's buffered lines reach the file on the way.
    const close = ended ? "" : Module.UTF8ToString(Module._durlo_close_line());
    const text = readFile(recordingFile);
    return text === null ? null : text + close;
  }
  function downloadRecording() {
    const text = recordingText();
    if (text) download("durlo.keys", new Blob([text], { type: "text/plain" }));
  }
  $("download-recording").addEventListener("click", downloadRecording);

  let keeping = 0;
  function programEnded(status) {
    ended = true;
    clearInterval(keeping);
    if (status === 2) {
      say(tr("The key script given to the page is malformed (see the console).",
             "Le script de touches donné à la page est mal formé (voir la console)."));
    } else {
      say(status === 0 ? tr("The game has ended.", "Le jeu est terminé.")
                       : tr("The game ended on an error.", "Le jeu s'est terminé sur une erreur."));
    }
    $("again").hidden = false;
    if (query.has("record")) downloadRecording();
    window.durloEnded = status;
    window.durloRunMilliseconds = performance.now() - startedAt;
  }

  // The program afresh, without a reload: over the records as they are stored now.
  function playAgain() {
    if (!ended) return;
    ended = false;
    events.length = 0;
    held.clear();
    shots.clear();
    $("again").hidden = true;
    $("message").hidden = true;
    delete window.durloEnded;
    startedAt = performance.now();
    keeping = setInterval(keepRecords, 1000);
    focusTyping();
    Module._main(0, 0);
  }
  $("again").addEventListener("click", playAgain);

  // --- what tests look at
  let started = false;  // the program is loaded and running
  let startedAt = 0;  // when, on the page's clock
  let firstPictureAt = 0;  // when the first picture (the title) was shown
  // A shot is the canvas's picture as the game shows it, in RGB, with its program time.
  const shots = new Map();
  const shotWaiters = new Map();
  // The picture the canvas shows, in RGB.
  function pictureRgb() {
    const rgba = image.data;
    const rgb = new Array(64000 * 3);
    for (let i = 0, o = 0; i < rgba.length; i += 4) {
      rgb[o++] = rgba[i];
      rgb[o++] = rgba[i + 1];
      rgb[o++] = rgba[i + 2];
    }
    return rgb;
  }
  function keepShot(name, milliseconds) {
    shots.set(name, { milliseconds, rgb: pictureRgb() });
    shotWaiters.get(name)?.();
  }
  const readFile = (path) => {
    try {
      return Module.FS.readFile(path, { encoding: "utf8" });
    } catch (e) {
      return null;
    }
  };
  window.durloPage = {
    shot: (name) => shots.get(name) || null,
    picture: pictureRgb,
    // A shot at the next moment a key script can name; resolves once it is taken.
    shoot: (name) => new Promise((done) => {
      shotWaiters.set(name, () => done(shots.get(name)));
      push({ kind: kind.shot, text: name });
    }),
    recording: recordingText,
    programTime: () => (started ? Module._durlo_program_milliseconds() : -1),
    soundLog: () => readFile("/play/sound.log"),
    // Milliseconds from the start of the page's loading to its first picture (0: none yet).
    firstPicture: () => firstPictureAt,
    // How often the canvas was drawn again, whole and in parts, and what it shows: the
    // picture's 4:3 area on it ({x, y, w, h}) and whether the display is on.
    redraws: () => ({ ...redraws }),
    shown: () => ({ area: shown.area && { ...shown.area }, enabled: shown.enabled }),
  };

  // --- start: a key script named by the page's address is read from the same site first
  async function scriptText() {
    const name = query.get("keys");
    if (name === null) return null;
    const url = new URL(name, location.href);
    if (url.origin !== location.origin) throw new Error("the key script must come from this site");
    const response = await fetch(url);
    if (!response.ok) throw new Error(`the key script ${url.pathname} cannot be read`);
    return response.text();
  }

  window.Module = {
    page: {
      now, sleep, takeEvent: () => events.shift(), canvasSize, present, tone, command,
      silenceFrom, shot: keepShot, storedRecords, storeRecords, programEnded, scriptText: null,
      soundLog: query.has("soundlog"), flatOut: query.has("flat"),
    },
    onRuntimeInitialized: () => {
      started = true;
      startedAt = performance.now();
      // A record is kept within a second of the end of the game that won it (or of the moment
      // a game passed it).
      keeping = setInterval(keepRecords, 1000);
      programIsLoaded();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  if (programCode) {
    window.Module.instantiateWasm = (imports, done) => {
      programCode.then((code) => WebAssembly.instantiate(code, imports)
        .then((instance) => done(instance, code)))
        .catch((e) => Module.onAbort(String(e)));
      return {};
    };
  }
  // The page's words in `to`: the French ones are beside the English in the page itself.
  function setLanguage(to) {
    language = to;
    document.documentElement.lang = to;
    for (const e of document.querySelectorAll("[data-fr]")) {
      e.dataset.en ??= e.textContent;
      e.textContent = tr(e.dataset.en, e.dataset.fr);
    }
    for (const [attribute, name] of [["title", "frTitle"], ["aria-label", "frLabel"]]) {
      for (const e of document.querySelectorAll(`[data-${attribute === "title" ? "fr-title" : "fr-label"}]`)) {
        e.dataset[name + "En"] ??= e.getAttribute(attribute);
        e.setAttribute(attribute, tr(e.dataset[name + "En"], e.dataset[name]));
      }
    }
    $("language").lang = to === "fr" ? "en" : "fr";
    $("help").hidden = to === "fr";
    $("help-fr").hidden = to !== "fr";
    setMuted(muted);
  }
  $("language").addEventListener("click", () => {
    setLanguage(language === "fr" ? "en" : "fr");
    keepSetting("durlo.language", language);
  });
  setLanguage(setting("durlo.language", null) ??
              ((navigator.language || "").toLowerCase().startsWith("fr") ? "fr" : "en"));
  setMuted(muted);
  setVolume(volume);
  if (setting("durlo.gamepad", "0") === "1") setGamepad(true);
  setPad(setting("durlo.pad", touchDevice ? "1" : "0") === "1");
  focusTyping();

  // The program itself, loaded once the page knows its key script; what stops it is told.
  function loadProgram(text) {
    Module.page.scriptText = text;
    Module.onAbort = (what) => say(tr(
      `The game's program could not start (${what}). A site that serves it must let it run ` +
      "WebAssembly: a Content-Security-Policy needs 'wasm-unsafe-eval' in script-src, and " +
      "durlo.wasm must be sent as application/wasm.",
      `Le programme du jeu n'a pas pu démarrer (${what}). Le site qui le sert doit le laisser ` +
      "exécuter du WebAssembly : une Content-Security-Policy doit avoir 'wasm-unsafe-eval' " +
      "dans script-src, et durlo.wasm doit être envoyé en application/wasm."));
    const s = document.createElement("script");
    s.src = "durlo.js";
    s.onerror = () => say(tr(
      "The page cannot load its program, durlo.js: the site does not serve it, or the " +
      "connection is gone. Reload the page to try again.",
      "La page ne peut pas charger son programme, durlo.js : le site ne le sert pas, ou la " +
      "connexion est perdue. Rechargez la page pour réessayer."));
    document.body.appendChild(s);
  }
  // A newer build, once fetched whole, takes over as soon as this page has loaded all it needs
  // of the build it started with: the next visit is all of the new one.
  function handOver(registration) {
    const waiting = () => registration.waiting?.postMessage("take over");
    if (started) waiting();
    else programLoaded.then(waiting);
    registration.addEventListener("updatefound", () => {
      const worker = registration.installing;
      worker?.addEventListener("statechange", () => {
        if (worker.state === "installed") programLoaded.then(waiting);
      });
    });
  }
  let programIsLoaded;
  const programLoaded = new Promise((done) => { programIsLoaded = done; });
  const offline = "serviceWorker" in navigator && !query.has("flat");
  if (location.protocol === "file:") {
    say(tr("The game cannot start from a file opened in the browser, which does not let such a " +
           "page load its program. Serve its folder instead: scripts/web.sh in the game's " +
           "sources, or any web server (python3 -m http.server in the folder), and open the " +
           "address it gives.",
           "Le jeu ne peut pas démarrer depuis un fichier ouvert dans le navigateur, qui ne " +
           "laisse pas une telle page charger son programme. Servez plutôt son dossier : " +
           "scripts/web.sh dans les sources du jeu, ou n'importe quel serveur web (python3 -m " +
           "http.server dans le dossier), et ouvrez l'adresse qu'il donne."));
  } else {
    scriptText().then(loadProgram,
                      (e) => say(tr("The page cannot start: ", "La page ne peut pas démarrer : ") + e.message));
    // Kept for playing offline once the page has loaded; a newer build, if the site has one,
    // is fetched beside it meanwhile.
    const keep = () => navigator.serviceWorker.register("sw.js")
      .then((r) => {
        handOver(r);
        return r.update();
      }).catch(() => {});
    if (offline) addEventListener("load", keep, { once: true });
  }
})();
