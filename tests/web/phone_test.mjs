// The browser edition's page on a phone (390 x 844 CSS pixels, three device pixels each, touch) in
// headless Chromium, in one journey: upright, the picture in the room and the controls below it from the
// first touch on; Continue tapped; Left held to the edge, slid onto Right while another finger taps Fire;
// Fire held; a cancel, the blur and a hidden tab letting a finger's key go; Pause; no zoom or scroll by
// a finger; a key hiding the controls; turned sideways while it runs; Yes tapped at the question. Then
// full screen when installed without the Fullscreen API, and a desktop showing none of the controls.
// Fingers are the DevTools protocol's touch events, several at once.
//
//   node phone_test.mjs SITE_ZIP [SCREENSHOT_PNG]   (the phone upright in play, in CSS pixels, if given)
import { buttonAtRest, check, failed, launch, loseEveryLife, serveZip, shipX, until, windowImage } from './lib.mjs';

const [zip, screenshot] = process.argv.slice(2);
if (!zip) {
  console.error('usage: phone_test.mjs SITE_ZIP [SCREENSHOT_PNG]');
  process.exit(2);
}

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const KeyDown = 0, KeyUp = 1, MouseDown = 2, MouseUp = 3, DialogAnswer = 6;
const Left = 37, Right = 39, Space = 32, P = 80;

// Boxes in CSS pixels ([left, top, right, bottom]); the events the program took.
const box = (page, selector) => page.evaluate((s) => {
  const r = document.querySelector(s)?.getBoundingClientRect();
  return r && [r.left, r.top, r.right, r.bottom];
}, selector);
const canvasBox = (page) => box(page, '.window:not([hidden]) canvas');
const centre = (b) => ({ x: (b[0] + b[2]) / 2, y: (b[1] + b[3]) / 2 });
const overlap = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
const control = (name) => `.touch button[aria-label="${name}"]`;
const shown = (page, name) => page.evaluate((s) => {
  const b = document.querySelector(s);
  return !!b && b.checkVisibility({ visibilityProperty: true });
}, control(name));
async function recordEvents(page) {
  await page.evaluate(() => {
    window.taken = [];
    const real = QuorvexPage.nextEvent;
    QuorvexPage.nextEvent = (heap32, at) => {
      const got = real(heap32, at);
      if (got) window.taken.push(Array.from(heap32.subarray(at, at + 4)));
      return got;
    };
  });
}
// The events of `types` taken since the last call, as [type, key, repeat].
async function takenSince(page, types = [KeyDown, KeyUp]) {
  const taken = await page.evaluate(() => window.taken.splice(0));
  return taken.filter(([type]) => types.includes(type)).map(([type, , key, repeat]) => [type, key, repeat]);
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Fingers on the screen: a press or a move names every finger down, a lift the one lifted.
function fingers(cdp) {
  const down = new Map();
  const points = (ids) => ids.map((id) => ({ id, ...down.get(id) }));
  const send = (type, ids) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points(ids) });
  const self = {
    down: (id, at) => send('touchStart', [...down.set(id, at).keys()]),
    move: (id, at) => send('touchMove', [...down.set(id, at).keys()]),
    up: (id) => send('touchEnd', [id]).then(() => down.delete(id)),
    cancel: () => send('touchCancel', []).then(() => down.clear()),
    tap: (at) => self.down(99, at).then(() => self.up(99)),
  };
  return self;
}

// The layout of one orientation: the picture's share of the screen, crisp; no scrolling; the controls
// on the screen, outside the picture, where the thumbs are, large enough; the caption whole, and a far
// longer one cut in a frame no wider than its picture.
async function checkLayout(page, name, share) {
  const l = await page.evaluate((names) => {
    const rect = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
    const frame = document.querySelector('.window:not([hidden])'), span = frame.querySelector('header span');
    const text = span.textContent, whole = span.scrollWidth <= span.clientWidth;
    span.textContent = text.repeat(4);
    const widths = [frame.offsetWidth, frame.querySelector('canvas').offsetWidth];
    span.textContent = text;
    return { view: [innerWidth, innerHeight], canvas: rect(frame.querySelector('canvas')), widths, whole, text,
      px: parseFloat(getComputedStyle(span).fontSize), crisp: getComputedStyle(frame.lastChild).imageRendering,
      scrolls: [document.scrollingElement.scrollWidth > innerWidth, document.scrollingElement.scrollHeight > innerHeight],
      controls: names.map((n) => rect(document.querySelector(`.touch [aria-label="${n}"]`))) };
  }, ['Left', 'Right', 'Fire', 'Pause']);
  const [[vw, vh], c, [left, right, fire, pause]] = [l.view, l.canvas, l.controls];
  const size = (b) => [b[2] - b[0], b[3] - b[1]];
  check(size(c)[0] >= share[0] * vw && size(c)[1] >= share[1] * vh && c[0] >= 0 && c[2] <= vw && c[3] <= vh &&
    l.crisp === 'pixelated' && same(l.scrolls, [false, false]),
  `${name}: the picture is ${size(c).map((n) => n.toFixed(1))} of ${vw} x ${vh}, crisp; the page does not scroll`);
  const onScreen = (b) => b[0] >= 0 && b[1] >= 0 && b[2] <= vw && b[3] <= vh && !overlap(b, c);
  const where = share[1] ? left[2] <= c[0] && right[2] <= c[0] && fire[0] >= c[2]
    : left[1] >= c[3] && right[1] >= c[3] && fire[1] >= c[3] && right[2] < fire[0];
  check(l.controls.every(onScreen) && where && [left, right, fire].every((b) => Math.min(...size(b)) >= 56) &&
    Math.max(...size(pause)) < 56, `${name}: the controls are on the screen, outside the picture, Left and Right ` +
    `${share[1] ? 'left of it, Fire right' : 'below it on the left, Fire on the right'}, Pause smaller ` +
    `(${l.controls.map((b) => b.map(Math.round).join(' ')).join(', ')})`);
  check(l.widths[0] <= l.widths[1] + 4 && l.whole && l.px >= 11, `${name}: the caption is whole and readable ` +
    `(${l.px} px), a longer one cut in a frame as wide as its picture (${l.widths}): "${l.text}"`);
}

const server = await serveZip(zip);
const browser = await launch();
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  const finger = fingers(cdp);
  await page.goto(server.url);
  check(await until(() => page.evaluate(() => QuorvexPage.presents.length > 0), 5000), 'the title window shows a frame');
  await recordEvents(page);
  check(!(await shown(page, 'Left')) && !(await shown(page, 'Fire')), 'before the first touch no control shows');

  // ---- the title: Continue tapped ----
  await until(async () => buttonAtRest(await windowImage(page)), 15000);
  await page.waitForTimeout(500); // a player's tap comes a moment after the button rests
  const title = await canvasBox(page);
  // Continue's middle, (300, 457) of the 600 x 500 image.
  await finger.tap({ x: title[0] + ((title[2] - title[0]) * 300.5) / 600, y: title[1] + ((title[3] - title[1]) * 457.5) / 500 });
  check(await until(() => page.evaluate(() => /: Level 1/.test(document.title)), 3000), 'Continue tapped opens the game window');
  const clicks = (await takenSince(page, [MouseDown, MouseUp])).map(([type]) => type);
  check(same(clicks, [MouseDown, MouseUp]), `the tap is one press and one release of the mouse (${clicks})`);
  check((await shown(page, 'Left')) && (await shown(page, 'Fire')) && (await shown(page, 'Pause')),
    'from the first touch on the controls show');
  await checkLayout(page, 'upright', [0.9, 0]);
  const at = async (name) => centre(await box(page, control(name)));

  // ---- Left held to the edge, slid to Right, Fire tapped by another finger meanwhile ----
  const ship = async () => shipX(await windowImage(page));
  await until(async () => (await ship()) >= 0, 5000);
  await takenSince(page);
  await finger.down(1, await at('Left'));
  check(await until(async () => (await ship()) === 0, 8000), 'Left held drives the ship to the left edge');
  if (screenshot) await page.screenshot({ path: screenshot, scale: 'css' });
  await finger.move(1, await at('Right'));
  await page.waitForTimeout(300);
  await finger.tap(await at('Fire'));
  // The ship, once drawn again (a bomb may have cost a life meanwhile).
  const seen = async () => (await until(async () => {
    const x = await ship();
    return x >= 0 ? [x] : null;
  }, 3000))?.[0] ?? -1;
  // A life lost between the two readings brings the ship back to the middle: then they are read again.
  let rightOn = -1, rightOnLater = -1;
  for (let attempt = 0; attempt < 3 && !(rightOn > 0 && rightOnLater > rightOn); ++attempt) {
    rightOn = await seen();
    await page.waitForTimeout(300);
    rightOnLater = await seen();
  }
  check(rightOn > 0 && rightOnLater > rightOn, `the finger slid onto Right drives it right, on through the tap on Fire ` +
    `(at ${rightOn}, then ${rightOnLater})`);
  await finger.up(1);
  let keys = await takenSince(page);
  check(same(keys, [[KeyDown, Left, 0], [KeyUp, Left, 0], [KeyDown, Right, 0], [KeyDown, Space, 0], [KeyUp, Space, 0],
    [KeyUp, Right, 0]]), `the keys are the keyboard's, each let go once (${JSON.stringify(keys)})`);

  // ---- Fire held repeats, as a held Space does ----
  // Another finger's tap on Fire meanwhile presses it again and lets nothing go.
  await finger.down(2, await at('Fire'));
  await page.waitForTimeout(600);
  await finger.tap(await at('Fire'));
  await page.waitForTimeout(400);
  await finger.up(2);
  // As letters: D a press, r a repeat, U a release, all of Space.
  const fired = (await takenSince(page)).map(([type, key, repeat]) => (key !== Space ? '?' : type === KeyUp ? 'U' : repeat ? 'r' : 'D'));
  check(/^Dr{1,20}Dr{2,20}U$/.test(fired.join('')),
    `Fire held a second repeats, a tap meanwhile presses again, the last lift lets go (${fired.join('')})`);

  // ---- what lets a finger's key go ----
  await finger.down(3, await at('Right'));
  await finger.cancel();
  keys = await takenSince(page);
  check(same(keys, [[KeyDown, Right, 0], [KeyUp, Right, 0]]), `a cancelled touch lets its key go (${JSON.stringify(keys)})`);
  // A finger lost stays lost: sliding on and lifting after it send nothing.
  await finger.down(4, await at('Left'));
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await finger.move(4, await at('Right'));
  await finger.up(4);
  keys = await takenSince(page);
  await finger.down(4, await at('Right'));
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
    delete document.hidden;
  });
  await page.waitForTimeout(100);
  keys.push(...(await takenSince(page)));
  await finger.up(4);
  keys.push('lifted', ...(await takenSince(page)));
  check(same(keys, [[KeyDown, Left, 0], [KeyUp, Left, 0], [KeyDown, Right, 0], [KeyUp, Right, 0], 'lifted']),
    `the page's blur and the tab hidden let a finger's key go at once, and nothing after (${JSON.stringify(keys)})`);
  // The hidden tab paused play: Pause tapped plays on, tapped again pauses.
  const changing = async () => {
    const a = await windowImage(page);
    await page.waitForTimeout(400);
    return !a.data.equals((await windowImage(page)).data);
  };
  await finger.tap(await at('Pause'));
  check(await until(changing, 2000), 'Pause tapped plays on');
  await finger.tap(await at('Pause'));
  await page.waitForTimeout(200);
  keys = await takenSince(page);
  check(!(await changing()) && same(keys, [[KeyDown, P, 0], [KeyUp, P, 0], [KeyDown, P, 0], [KeyUp, P, 0]]),
    `Pause tapped again pauses play; Pause is P (${JSON.stringify(keys)})`);
  await finger.tap(await at('Pause'));

  // ---- no zoom, no scroll by a finger ----
  const canvas = await canvasBox(page);
  for (const spot of [centre(canvas), await at('Fire'), { x: 195, y: 60 }]) {
    await finger.tap(spot);
    await page.waitForTimeout(80);
    await finger.tap(spot);
    await page.waitForTimeout(400);
  }
  await cdp.send('Input.synthesizePinchGesture', { x: 195, y: 400, scaleFactor: 2, relativeSpeed: 800 });
  await finger.down(5, { x: 195, y: 700 });
  for (let y = 650; y >= 100; y -= 50) await finger.move(5, { x: 195, y });
  await finger.up(5);
  await page.waitForTimeout(300);
  const view = await page.evaluate(() => [visualViewport.scale, scrollY, visualViewport.offsetTop]);
  check(same(view, [1, 0, 0]), `double taps, a pinch and a swipe neither zoom nor scroll (scale, scroll: ${view})`);

  // ---- a key hides the controls, a touch shows them ----
  await takenSince(page);
  await finger.down(6, await at('Right'));
  await page.keyboard.press('ArrowLeft');
  check(!(await shown(page, 'Left')) && !(await shown(page, 'Fire')), 'a key pressed hides the controls');
  await finger.up(6);
  keys = await takenSince(page);
  check(same(keys, [[KeyDown, Right, 0], [KeyUp, Right, 0], [KeyDown, Left, 0], [KeyUp, Left, 0]]),
    `and lets the finger's key go at once (${JSON.stringify(keys)})`);
  await finger.tap({ x: 195, y: 60 });
  check(await shown(page, 'Left'), 'a touch shows them again');

  // ---- turned sideways while it runs ----
  const presents = () => page.evaluate(() => QuorvexPage.presents.length);
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForTimeout(300);
  await checkLayout(page, 'sideways', [0, 0.85]);
  const before = await presents();
  check(await until(async () => (await presents()) > before, 3000), 'the game runs on after the turn');

  // ---- the question, Yes tapped ----
  // Fire held through the last life (other fingers steer the ship under the bombs): its repeats stop
  // at the question; its release still goes.
  const question = () => page.evaluate(() => document.getElementById('question').open);
  await finger.down(8, await at('Fire'));
  const steering = { left: 9, right: 10 };
  let steered = null;
  const losing = Date.now();
  const lastWay = await loseEveryLife(page, async (way) => {
    await finger.down(steering[way], await at(way === 'left' ? 'Left' : 'Right'));
    if (steered) await finger.up(steering[steered]);
    steered = way;
  }, 240000);
  check(lastWay !== null, `the question comes after the last life (${Math.round((Date.now() - losing) / 1000)} s)`);
  if (steered) await finger.up(steering[steered]);
  await takenSince(page);
  await page.waitForTimeout(300);
  const during = await takenSince(page);
  await finger.up(8);
  keys = await takenSince(page);
  check(during.length === 0 && same(keys, [[KeyUp, Space, 0]]),
    `Fire held repeats nothing while the question is open, and is let go (${JSON.stringify([during, keys])})`);
  await finger.tap(centre(await box(page, '#yes')));
  check(await until(async () => !(await question()), 3000), 'Yes tapped closes the question');
  const answers = await takenSince(page, [DialogAnswer, MouseDown]);
  check(answers.length === 1 && answers[0][0] === DialogAnswer, `the tap is one answer (${JSON.stringify(answers)})`);
  check(errors.length === 0, `no error on the phone's page (${errors.join('; ')})`);
  await context.close();

  // ---- installed, on a browser without full screen for elements ----
  const installed = await browser.newContext(phone);
  await installed.addInitScript(() => {
    delete Element.prototype.requestFullscreen;
    const real = window.matchMedia;
    window.matchMedia = (query) => (/display-mode: standalone/.test(query)
      ? { matches: true, media: query, addEventListener() {} } : real.call(window, query));
  });
  const app = await installed.newPage();
  await app.goto(server.url);
  await until(() => app.evaluate(() => QuorvexPage.presents.length > 0), 5000);
  const filling = () => app.evaluate(() => {
    const stage = document.getElementById('stage'), r = stage.getBoundingClientRect();
    return stage.classList.contains('filling') && getComputedStyle(stage).position === 'fixed' &&
      [r.left, r.top, r.right, r.bottom].join() === [0, 0, innerWidth, innerHeight].join();
  });
  check(await filling(), 'installed as an app it starts full screen: the stage fills the viewport');
  await app.tap('#stage');
  await app.tap(control('Full screen'));
  const left = !(await filling());
  await app.tap(control('Full screen'));
  check(left && (await filling()), 'without the Fullscreen API the full screen button leaves and takes the viewport');
  await installed.close();

  // ---- a desktop: nothing of the controls ----
  const desk = await browser.newPage({ viewport: { width: 1280, height: 1000 } });
  await desk.goto(server.url);
  await until(() => desk.evaluate(() => QuorvexPage.presents.length > 0), 5000);
  await desk.mouse.click(640, 300);
  await desk.keyboard.press('Shift');
  const none = await desk.evaluate(() =>
    [...document.querySelectorAll('.touch, .touch *')].every((e) => !e.checkVisibility() && !e.getClientRects().length));
  check(none && !(await desk.evaluate(() => document.documentElement.className)),
    'a desktop without touch shows nothing of the controls');
  await desk.close();
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed() === 0 ? 0 : 1);
