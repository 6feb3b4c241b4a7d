// The page around Quorvex's browser edition: the program's windows (a canvas each, under a caption
// bar), the events it is handed, the question and the error box, the scale and full screen, and what
// the page says when the program ends. The program (quorvex.js) calls the methods of QuorvexPage.
'use strict';

const QuorvexPage = (() => {
  // The runtime's event types, key codes, modifiers and answers: numbers.js, which the build writes from
  // runtime/backend.h and runtime/constants.h.
  const N = QuorvexNumbers;
  const { EventType } = N;

  const stage = document.getElementById('stage');
  const statusLine = document.getElementById('status');
  const windows = new Map(); // id -> { frame, title, canvas, context, width, height, caption }
  const events = []; // what the program has not taken yet
  const heldKeys = new Map(); // key code -> { window: the one that took its press, by: its holders }
  let wakeProgram = null; // ends the program's wait when an event comes
  let lastShown = 0; // the window the keys go to
  let pressedIn = 0; // the window a mouse button went down in
  const presents = []; // when the last frames were shown (performance.now), for the tests' figures

  // ---- events ----

  // An event as the program reads it: these fields, in this order, each a 32-bit number
  // (web_backend.cpp, pollEvent).
  const eventFields = ['type', 'window', 'key', 'repeat', 'modifiers', 'x', 'y', 'button', 'answer', 'pad', 'value'];
  function post(event) {
    events.push(event);
    if (wakeProgram) {
      const wake = wakeProgram;
      wakeProgram = null;
      // The program goes on after this listener has returned, never inside it.
      queueMicrotask(wake);
    }
  }

  function nextEvent(heap32, at) {
    readPads();
    const event = events.shift();
    if (!event) return false;
    heap32.set(eventFields.map((field) => Number(event[field] || 0)), at);
    return true;
  }

  // Resolves when an event comes, or once performance.now() has reached `deadline`, a whole millisecond
  // (never, when negative). The page's timers take whole milliseconds and come up to a few tenths of one
  // late: the timer is set for the deadline's millisecond when that leaves it a margin for lateness,
  // else for the millisecond before; what is left then is waited out in turns of the event loop (each
  // time the program goes on costs far more than a turn).
  const timerMargin = 0.4;
  function waitUntil(deadline) {
    if (events.length) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = 0;
      const done = () => {
        if (timer) clearTimeout(timer);
        timer = 0;
        if (wakeProgram === done) wakeProgram = null;
        resolve();
      };
      const onTime = () => {
        timer = 0;
        if (wakeProgram !== done) return; // an event came first
        const left = deadline - performance.now();
        if (left <= 0) done();
        else if (left >= 1) timer = setTimeout(onTime, left % 1 > timerMargin ? Math.ceil(left) : Math.floor(left));
        else turn().then(onTime);
      };
      wakeProgram = done;
      watchPads();
      if (deadline >= 0) onTime();
    });
  }

  // One turn of the page's event loop: a message to ourselves, which no timer clamping delays.
  const turns = new MessageChannel();
  const turnsWaiting = [];
  turns.port1.onmessage = () => {
    const resolve = turnsWaiting.shift();
    if (resolve) resolve();
  };
  function turn() {
    return new Promise((resolve) => {
      turnsWaiting.push(resolve);
      turns.port2.postMessage(0);
    });
  }
  const yieldToPage = turn;

  // The system's key codes, from where the key is on the keyboard.
  const namedKeys = {
    ArrowLeft: N.vbKeyLeft, ArrowUp: N.vbKeyUp, ArrowRight: N.vbKeyRight, ArrowDown: N.vbKeyDown, Space: N.vbKeySpace,
    Enter: N.vbKeyReturn, NumpadEnter: N.vbKeyReturn, Escape: N.vbKeyEscape, Pause: N.vbKeyPause, Tab: N.vbKeyTab,
    Backspace: N.vbKeyBack, ShiftLeft: N.vbKeyShift, ShiftRight: N.vbKeyShift, ControlLeft: N.vbKeyControl,
    ControlRight: N.vbKeyControl, AltLeft: N.vbKeyMenu, AltRight: N.vbKeyMenu,
  };
  function keyCode(code) {
    if (/^Key[A-Z]$/.test(code)) return N.vbKeyA + code.charCodeAt(3) - 'A'.charCodeAt(0);
    if (/^Digit[0-9]$/.test(code)) return N.vbKey0 + Number(code[5]);
    if (/^F([1-9]|1[0-2])$/.test(code)) return N.vbKeyF1 + Number(code.slice(1)) - 1;
    return namedKeys[code] || 0;
  }
  const modifiersOf = (e) => (e.shiftKey ? N.kShiftHeld : 0) | (e.ctrlKey ? N.kControlHeld : 0) | (e.altKey ? N.kAltHeld : 0);
  // A control of the page's own (a button that Tab took the player to) has the keyboard.
  const onPageControl = () => document.activeElement instanceof HTMLButtonElement;

  // A key is held while any of its holders holds it (the keyboard, 'key', or a finger on the touch
  // controls); its press goes to the window shown, its release to the window that took the press.
  function pressKey(key, holder, repeat = false, modifiers = 0) {
    if (!lastShown) return;
    const held = heldKeys.get(key);
    if (held) held.by.add(holder);
    else heldKeys.set(key, { window: lastShown, by: new Set([holder]) });
    post({ type: EventType.KeyDown, window: lastShown, key, repeat, modifiers });
  }
  // An auto-repeat of a key `holder` holds; false when it holds it no more. While a dialog is open it
  // goes nowhere, as the keyboard's does.
  function repeatKey(key, holder) {
    if (!heldKeys.get(key)?.by.has(holder)) return false;
    if (!question.open && !errorBox.open) post({ type: EventType.KeyDown, window: lastShown, key, repeat: true });
    return true;
  }
  // False when `holder` did not hold the key.
  function releaseKey(key, holder, modifiers = 0) {
    const held = heldKeys.get(key);
    if (!held || !held.by.delete(holder)) return false;
    if (held.by.size) return true; // another holder keeps it down
    heldKeys.delete(key);
    post({ type: EventType.KeyUp, window: held.window, key, modifiers });
    return true;
  }
  // Every key held by a holder for which `which` says true is let go.
  function letGo(which = () => true) {
    for (const [key, held] of heldKeys) for (const holder of held.by) if (which(holder)) releaseKey(key, holder);
  }

  // Keys go to the program as they are, F11 and Alt+Enter included (what they do is the program's).
  document.addEventListener('keydown', (e) => {
    inputSeen('key');
    if (question.open || errorBox.open) return; // the dialogs take their own keys
    const key = keyCode(e.code);
    // Tab moves through the page's controls, as on any page; the browser's shortcuts stay its own.
    if (!key || key === N.vbKeyTab || e.ctrlKey || e.metaKey || !lastShown) return;
    // A button of the page with the focus takes Return and Space itself.
    if ((key === N.vbKeyReturn || key === N.vbKeySpace) && !e.altKey && onPageControl()) return;
    e.preventDefault(); // no scrolling by the arrows or Space, no full screen of the browser's own by F11
    pressKey(key, 'key', e.repeat, modifiersOf(e));
  });
  // A key's release goes to the window that took its press, a question open or not.
  document.addEventListener('keyup', (e) => {
    if (releaseKey(keyCode(e.code), 'key', modifiersOf(e))) e.preventDefault();
  });
  // Keys held when the page loses the keyboard are let go, as a window's are when it loses the focus.
  window.addEventListener('blur', () => letGo());
  // A hidden tab pauses play, as a minimised window does.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden && lastShown) post({ type: EventType.Minimised, window: lastShown });
  });

  // A point of the page as a pixel of the window's image (outside it, past its edges).
  function imagePoint(win, e) {
    const box = win.canvas.getBoundingClientRect();
    return {
      x: Math.floor(((e.clientX - box.left) * win.width) / box.width),
      y: Math.floor(((e.clientY - box.top) * win.height) / box.height),
    };
  }
  const mouseButton = (e) => ({ 0: 1, 1: 4, 2: 2 })[e.button] || 0;
  document.addEventListener('mouseup', (e) => {
    const win = windows.get(pressedIn);
    if (!win) return;
    post({ type: EventType.MouseUp, window: pressedIn, button: mouseButton(e), ...imagePoint(win, e) });
    pressedIn = 0;
  });

  // ---- game pads ----

  // A pad's events go to the window that has the keys: the question's while it is open. The pad in use
  // gone in play pauses it, as a minimised window does (the runtime pauses only a window in play).
  const pads = QuorvexGamepads.reader({
    numbers: N,
    post: (event) => post({ ...event, window: question.open && questionId ? questionId : lastShown }),
    used: () => inputSeen('pad'),
    gone: (pad, wasInUse) => {
      if (wasInUse && lastShown) post({ type: EventType.Minimised, window: lastShown });
    },
  });
  // Read when the program looks at its events, every few milliseconds at most: one read of the browser's
  // pads took a fifth of a millisecond in headless Chromium, and the program looks tens of thousands of
  // times a second. Nothing at all is read while no pad is there.
  const padReadEveryMs = 4;
  let padsReadAt = -Infinity;
  function readPads() {
    if (!pads.active()) return;
    const now = performance.now();
    if (now - padsReadAt < padReadEveryMs) return;
    padsReadAt = now;
    pads.read();
  }
  // While the program waits and a pad is there, the pads are read as often all the same.
  let padWatch = 0;
  function watchPads() {
    if (padWatch || !wakeProgram || !pads.active()) return;
    padWatch = setInterval(() => {
      if (wakeProgram && pads.active()) return readPads();
      clearInterval(padWatch);
      padWatch = 0;
    }, padReadEveryMs);
  }
  pads.onChange(watchPads);

  // ---- windows ----

  function createWindow(id, width, height, caption) {
    const frame = document.createElement('section');
    frame.className = 'window';
    frame.hidden = true;
    const bar = document.createElement('header');
    const title = document.createElement('span');
    title.textContent = caption;
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'close';
    close.title = 'Close';
    close.textContent = '\u00d7';
    close.addEventListener('mousedown', (e) => e.preventDefault()); // the mouse leaves the keys to the program
    close.addEventListener('click', () => post({ type: EventType.Close, window: id }));
    bar.append(title, close);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    // A low-latency context: the browser shows what is put on it without a rendering pass of the page.
    const context = canvas.getContext('2d', { desynchronized: true });
    const win = { frame, title, canvas, context, width, height, caption };
    canvas.addEventListener('mousedown', (e) => {
      e.preventDefault();
      if (onPageControl()) document.activeElement.blur(); // the keys are the program's again
      if (question.open || pressedIn) return;
      pressedIn = id;
      post({ type: EventType.MouseDown, window: id, button: mouseButton(e), ...imagePoint(win, e) });
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    // A canvas whose context the browser lost and gave back is blank: the program shows it all again.
    canvas.addEventListener('contextrestored', () => post({ type: EventType.Expose, window: id }));
    frame.append(bar, canvas);
    stage.append(frame);
    windows.set(id, win);
  }

  function showWindow(id) {
    const win = windows.get(id);
    if (!win) return;
    win.frame.hidden = false;
    lastShown = id;
    document.title = win.caption;
    statusLine.hidden = true;
    fit();
  }

  function destroyWindow(id) {
    const win = windows.get(id);
    if (!win) return;
    win.frame.remove();
    windows.delete(id);
    if (lastShown === id) {
      lastShown = 0;
      for (const [other, each] of windows) if (!each.frame.hidden) lastShown = other;
    }
  }

  function setCaption(id, caption) {
    const win = windows.get(id);
    if (!win) return;
    win.caption = caption;
    win.title.textContent = caption;
    if (id === lastShown) document.title = caption;
  }

  // The image, R, G, B, A bytes at `at` in the program's memory, of which the `count` rectangles that
  // changed go to the canvas: each its x, y, width and height, four 32-bit numbers at `partsAt`. (A
  // ninth argument, where the program keeps the image as it composed it, is the page test's: it
  // compares the canvas with that.)
  function present(id, heap8, at, width, height, heap32, partsAt, count) {
    const win = windows.get(id);
    if (!win || width !== win.width || height !== win.height) return false;
    // One view of the whole image in the program's memory, no copy; a view of a buffer the memory has
    // outgrown is empty, so it is made afresh then.
    if (!win.image || win.image.data.buffer !== heap8.buffer || win.imageAt !== at) {
      win.image = new ImageData(new Uint8ClampedArray(heap8.buffer, at, width * height * 4), width, height);
      win.imageAt = at;
    }
    for (let i = 0, p = partsAt; i < count; ++i, p += 4)
      win.context.putImageData(win.image, 0, 0, heap32[p], heap32[p + 1], heap32[p + 2], heap32[p + 3]);
    presents.push(performance.now());
    if (presents.length > 2000) presents.splice(0, 1000);
    return true;
  }

  // ---- the picture in the room ----

  // A handheld page (a touch screen as the main pointer, or a touch seen) fills the viewport: the
  // picture with the touch controls below it (upright) or beside it (sideways), the room for them kept
  // while they are hidden, so that the picture never moves under a finger. Without, the page is the
  // desktop's.
  const root = document.documentElement;
  const coarse = window.matchMedia('(pointer: coarse)');
  const upright = window.matchMedia('(orientation: portrait)');
  const handheld = () => root.classList.contains('handheld');
  function beHandheld() {
    if (coarse.matches) root.classList.add('handheld');
  }
  beHandheld();
  coarse.addEventListener?.('change', () => {
    beHandheld();
    fit();
  });

  // The touch controls show from the first touch on, and hide while keys or a pad are in use
  // (`kind`: 'touch', 'key' or 'pad'); the fingers on them let their keys go when they hide.
  function inputSeen(kind) {
    const touching = kind === 'touch';
    if (touching && !handheld()) {
      root.classList.add('handheld');
      fit();
    }
    if (root.classList.contains('touching') === touching) return;
    root.classList.toggle('touching', touching);
    if (!touching) letGo((holder) => holder !== 'key');
  }

  // The room for the picture, in CSS pixels: the desktop's beside the page's own lines; the handheld's
  // beside the caption bar and the touch controls' room.
  function room(full) {
    if (!handheld())
      return full ? [stage.clientWidth, stage.clientHeight] : [root.clientWidth - 16, window.innerHeight - 96];
    const style = getComputedStyle(stage);
    // Less the frame's border (2 px a side) and its caption bar (20 px).
    let w = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 4;
    let h = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - 4 - 20;
    const parts = [...stage.querySelectorAll('.touch > *')];
    if (upright.matches) h -= Math.max(0, ...parts.map((part) => part.offsetHeight)) + (parseFloat(style.rowGap) || 0);
    else w -= 2 * (Math.max(0, ...parts.map((part) => part.offsetWidth)) + (parseFloat(style.columnGap) || 0));
    return [w, h];
  }

  // Each pixel an N x N square of the screen's own pixels, N the largest whole number that fits. On a
  // handheld, where that would leave much of the room empty (a phone's 1 of 1.9), the largest fit,
  // still crisp (pixelated): each pixel is then N or N + 1 of the device's pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const [roomW, roomH] = room(stageShown());
    for (const win of windows.values()) {
      const most = Math.min((roomW * ratio) / win.width, (roomH * ratio) / win.height);
      let scale = Math.max(1, Math.floor(most));
      if (handheld() && (scale > most || scale < 0.9 * most)) scale = Math.max(most, 0.25); // never nothing
      win.canvas.style.width = `${Math.floor(win.width * scale) / ratio}px`;
      win.canvas.style.height = `${Math.floor(win.height * scale) / ratio}px`;
    }
  }
  window.addEventListener('resize', fit);
  window.visualViewport?.addEventListener('resize', fit);
  window.screen.orientation?.addEventListener?.('change', fit);
  upright.addEventListener?.('change', fit);
  document.addEventListener('fullscreenchange', fit);

  // ---- full screen ----

  // The windows share the page's stage: a window in full screen is the stage in the document's full
  // screen. The program asks for it while it handles the key that it takes for it (F11, Alt+Enter), a
  // few milliseconds after the page's listener has returned: the key's press gave the page a transient
  // activation, which the browser keeps for some seconds, and a request made within them is granted
  // (the page test's F11 sees it). A request with no press or click of the player's shortly before it is
  // refused: the stage stays as it is, and the page says so on the console.
  // Where the browser has no full screen for elements (a phone's that keeps it for videos), the stage
  // fills the viewport itself; a page installed as an app, shown without the browser's bars, starts so.
  let fullScreenAsked = null; // where a request under way takes the stage, else null
  const filling = () => stage.classList.contains('filling');
  // Whether the stage is shown full screen now; and as it will be once a request under way is answered.
  function stageShown() {
    return document.fullscreenElement === stage || filling();
  }
  const stageFull = () => fullScreenAsked ?? stageShown();
  function fill(on) {
    stage.classList.toggle('filling', on);
    fit();
  }
  if (window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches) fill(true);
  function goFullScreen(on) {
    if (on === stageFull()) return;
    if (!stage.requestFullscreen || filling()) {
      fill(on);
      return;
    }
    fullScreenAsked = on;
    (on ? stage.requestFullscreen() : document.exitFullscreen()).then(
      () => { fullScreenAsked = null; },
      (error) => {
        fullScreenAsked = null;
        console.warn(`full screen: ${error.message}`);
      });
  }
  function setFullScreen(id, on) {
    if (windows.has(id)) goFullScreen(on);
  }
  const fullScreen = (id) => windows.has(id) && stageFull();
  // The page's own button: a control of the page, which keeps no focus (the keys stay the program's).
  const fullScreenButton = document.getElementById('fullscreen');
  const toggleFullScreen = () => goFullScreen(!stageFull());
  fullScreenButton.addEventListener('mousedown', (e) => e.preventDefault());
  fullScreenButton.addEventListener('click', () => {
    toggleFullScreen();
    fullScreenButton.blur();
  });

  // ---- the question ----

  const question = document.getElementById('question');
  const questionTitle = document.getElementById('question-title');
  const questionPrompt = document.getElementById('question-prompt');
  const yes = document.getElementById('yes');
  const no = document.getElementById('no');
  let questionId = 0;
  let spacePressedHere = false; // Space acts on its release, and only when it went down here

  function openQuestion(id, title, prompt) {
    questionId = id;
    spacePressedHere = false;
    questionTitle.textContent = title;
    questionPrompt.textContent = prompt.replace(/\r\n?/g, '\n');
    question.showModal();
    yes.focus(); // Yes is the default
  }
  function closeQuestion(id) {
    if (id !== questionId) return;
    questionId = 0;
    if (question.open) question.close();
  }
  function answer(value) {
    if (!questionId) return;
    post({ type: EventType.DialogAnswer, window: questionId, answer: value });
  }
  yes.addEventListener('click', () => answer(N.vbYes));
  no.addEventListener('click', () => answer(N.vbNo));
  question.addEventListener('cancel', (e) => e.preventDefault()); // no Cancel: Escape does nothing
  // The keys of the desktop's box, as key codes: the keyboard's, and those the program hands it (a pad's
  // buttons as the keys they stand for). A key held since before the question opened, and its repeats, do
  // nothing: only a key pressed for it answers it.
  const keyY = keyCode('KeyY'), keyN = keyCode('KeyN');
  const chosen = () => (document.activeElement === no ? N.vbNo : N.vbYes);
  function questionKeyDown(key, repeat) {
    if (repeat) return;
    if (key === keyY) answer(N.vbYes);
    else if (key === keyN) answer(N.vbNo);
    else if (key === N.vbKeyReturn) answer(chosen());
    else if (key === N.vbKeySpace) spacePressedHere = true;
    else if ([N.vbKeyLeft, N.vbKeyUp, N.vbKeyRight, N.vbKeyDown, N.vbKeyTab].includes(key))
      (document.activeElement === yes ? no : yes).focus();
  }
  function questionKeyUp(key) {
    if (key === N.vbKeySpace && spacePressedHere) answer(chosen());
  }
  question.addEventListener('keydown', (e) => {
    e.preventDefault();
    const key = keyCode(e.code);
    if (key === N.vbKeyReturn && e.altKey) return; // Alt+Enter is the full screen's key, never an answer
    questionKeyDown(key, e.repeat);
  });
  question.addEventListener('keyup', (e) => {
    e.preventDefault();
    questionKeyUp(keyCode(e.code));
  });
  function questionKey(id, key, down) {
    if (id !== questionId || !question.open) return;
    if (down) questionKeyDown(key, false);
    else questionKeyUp(key);
  }

  // ---- the error box, and the end ----

  const errorBox = document.getElementById('error');
  function showError(title, text) {
    document.getElementById('error-title').textContent = title;
    document.getElementById('error-text').textContent = text;
    errorBox.showModal();
    document.getElementById('error-ok').focus();
    return new Promise((resolve) => errorBox.addEventListener('close', resolve, { once: true }));
  }
  document.getElementById('error-ok').addEventListener('click', () => errorBox.close());

  function ended(status) {
    for (const id of [...windows.keys()]) destroyWindow(id);
    goFullScreen(false); // what the page says of the end is outside the stage
    document.title = 'Quorvex';
    // What the program said of its end (a bad argument, say) stays; "Loading" goes.
    if (!programSaid) statusLine.hidden = true;
    document.getElementById('ended-text').textContent =
      status === 0 ? 'Quorvex has ended.' : 'Quorvex has ended after an error.';
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  let programSaid = false;
  function say(line) {
    programSaid = true;
    statusLine.textContent = line;
    statusLine.hidden = false;
  }

  // ---- text ----

  const fonts = []; // { css, ascent, lineHeight }
  const measuring = document.createElement('canvas').getContext('2d');
  const drawing = document.createElement('canvas').getContext('2d', { willReadFrequently: true });

  function font(face, pixels, bold) {
    const css = `${bold ? 'bold ' : ''}${pixels}px "${face}"`;
    measuring.font = css;
    const m = measuring.measureText('Hg');
    const ascent = Math.ceil(m.fontBoundingBoxAscent);
    fonts.push({ css, ascent, lineHeight: ascent + Math.floor(m.fontBoundingBoxDescent) });
    return fonts.length - 1;
  }
  const lineHeight = (handle) => (fonts[handle] ? fonts[handle].lineHeight : 0);
  // Each character advances by a whole number of pixels, as the desktop's hinted faces do: the lines
  // then measure, wrap and sit as they do there.
  function advances(handle, text) {
    measuring.font = fonts[handle].css;
    return Array.from(text, (ch) => Math.round(measuring.measureText(ch).width));
  }
  const textWidth = (handle, text) => advances(handle, text).reduce((sum, each) => sum + each, 0);
  // The line's coverage, a byte a pixel, into a `width` x `height` room at `at`; its text starts
  // `height` pixels in. Returns its measured width.
  function renderLine(handle, text, heap8, at, width, height) {
    const f = fonts[handle];
    const canvas = drawing.canvas;
    if (canvas.width < width || canvas.height < height) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, height);
    }
    drawing.clearRect(0, 0, width, height);
    drawing.font = f.css;
    drawing.fillStyle = '#fff';
    drawing.textBaseline = 'alphabetic';
    const steps = advances(handle, text);
    let x = height;
    Array.from(text).forEach((ch, i) => {
      drawing.fillText(ch, x, f.ascent);
      x += steps[i];
    });
    const pixels = drawing.getImageData(0, 0, width, height).data;
    for (let i = 0; i < width * height; ++i) heap8[at + i] = pixels[4 * i + 3];
    return x - height;
  }

  // ---- the start ----

  function secondsSinceMidnight() {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
  }

  // The page's address says the pace: ?pass-rate=max is the design's busy loop; by default 41,000
  // passes a second, so that a tab never holds a whole core.
  function programArguments() {
    const rate = new URLSearchParams(location.search).get('pass-rate') || '41000';
    return ['--pass-rate', rate];
  }

  async function start() {
    // The faces the labels are drawn with, loaded before the program measures its first line.
    const faces = ['10px "Liberation Sans"', 'bold 10px "Liberation Sans"', '10px "Liberation Mono"'];
    await Promise.all(faces.map((face) => document.fonts.load(face)));
    window.Module = {
      print: (line) => console.log(line),
      printErr: (line) => console.error(line),
    };
    const script = document.createElement('script');
    script.src = 'quorvex.js';
    script.onerror = () => say('The program could not be loaded.');
    document.body.append(script);
  }

  start();

  return {
    nextEvent, hasEvent: () => (readPads(), events.length > 0), waitUntil, yieldToPage, createWindow, showWindow,
    destroyWindow, setCaption, setFullScreen, fullScreen, present, openQuestion, closeQuestion, questionKey, showError,
    ended, say, font, lineHeight, textWidth, renderLine, secondsSinceMidnight, arguments: programArguments, presents,
    // The touch controls' (touch.js).
    pressKey, repeatKey, releaseKey, inputSeen, toggleFullScreen, keys: N,
  };
})();
