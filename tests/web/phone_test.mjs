// The browser edition's page on a phone (390 x 844 CSS pixels, three device pixels each, touch) in
// headless Chromium, as a player meets it: upright, the picture nearly as wide as the screen with the
// touch controls below it, the page not scrolling, the controls hidden until the first touch; Continue
// tapped gives the program one press and one release; Left held drives the ship to the edge, the finger
// slid to Right turns it, another finger's tap on Fire fires meanwhile; Fire held repeats as a held
// Space does; a cancelled touch and the page's blur let their keys go; Pause pauses and plays on; a
// double tap and a pinch do not zoom; a key hides the controls, a touch shows them again. Turned
// sideways while it runs: the picture nearly as high as the screen with the controls beside it. Where
// the browser has no full screen for elements, or the page is installed, the stage fills the viewport.
// The question after the last life answered by a tap on Yes. A desktop shows none of the controls.
// Fingers are the DevTools protocol's touch events, several at once.
//
//   node phone_test.mjs SITE_ZIP [SCREENSHOT_PNG]   (the phone upright in play, in CSS pixels, if given)
import { buttonAtRest, check, failed, launch, serveZip, shipX, until, windowImage } from './lib.mjs';

const [zip, screenshot] = process.argv.slice(2);
if (!zip) {
  console.error('usage: phone_test.mjs SITE_ZIP [SCREENSHOT_PNG]');
  process.exit(2);
}

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const KeyDown = 0, KeyUp = 1, MouseDown = 2, MouseUp = 3, DialogAnswer = 6;
const Left = 37, Right = 39, Space = 32, P = 80;

// The page as the test reads it: boxes in CSS pixels ([left, top, right, bottom]), the events the
// program took (as numbers: type, window, key, repeat, ...), and fingers on the screen.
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
  const send = (type, ids = [...down.keys()]) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points(ids) });
  const self = {
    down: (id, at) => { down.set(id, at); return send('touchStart'); },
    move: (id, at) => { down.set(id, at); return send('touchMove'); },
    up: async (id) => {
      await send('touchEnd', [id]);
      down.delete(id);
    },
    cancel: async () => {
      await send('touchCancel', []);
      down.clear();
    },
    tap: async (at) => {
      await self.down(99, at);
      await self.up(99);
    },
  };
  return self;
}

// The layout of one orientation: the picture's share of the screen, no scrolling, the controls
// outside the picture, large enough, and the caption whole in a frame no wider than the picture.
async function checkLayout(page, name, { widthShare = 0, heightShare = 0 }) {
  const [vw, vh] = await page.evaluate(() => [innerWidth, innerHeight]);
  const canvas = await canvasBox(page);
  const [w, h] = [canvas[2] - canvas[0], canvas[3] - canvas[1]];
  check(w >= widthShare * vw && h >= heightShare * vh && canvas[0] >= 0 && canvas[2] <= vw && canvas[3] <= vh,
    `${name}: the picture is ${w.toFixed(1)} x ${h.toFixed(1)} of ${vw} x ${vh}, on the screen`);
  check(await page.evaluate(() => getComputedStyle(document.querySelector('.window:not([hidden]) canvas')).imageRendering === 'pixelated'),
    `${name}: the picture is drawn crisp (pixelated)`);
  const scrolls = await page.evaluate(() => {
    const e = document.scrollingElement;
    return [e.scrollWidth > innerWidth, e.scrollHeight > innerHeight, scrollX, scrollY];
  });
  check(same(scrolls, [false, false, 0, 0]), `${name}: the page does not scroll (${scrolls})`);
  for (const each of ['Left', 'Right', 'Fire', 'Pause']) {
    const b = await box(page, control(each));
    const big = b[2] - b[0] >= 56 && b[3] - b[1] >= 56;
    check(b && !overlap(b, canvas) && b[0] >= 0 && b[2] <= vw && b[3] <= vh && (each === 'Pause' ? !big : big),
      `${name}: ${each} is on the screen, outside the picture, ${each === 'Pause' ? 'smaller' : 'at least 56 x 56'} ` +
      `(${b?.map(Math.round)})`);
  }
  const [left, right, fire] = [await box(page, control('Left')), await box(page, control('Right')), await box(page, control('Fire'))];
  const beside = heightShare > 0;
  check(beside ? left[2] <= canvas[0] && right[2] <= canvas[0] && fire[0] >= canvas[2]
    : left[1] >= canvas[3] && right[1] >= canvas[3] && fire[1] >= canvas[3] && right[2] < fire[0],
  `${name}: Left and Right ${beside ? 'on the left, Fire on the right of the picture' : 'below it on the left, Fire on the right'}`);
  // The caption as it is, and one far longer for a moment: cut, the frame no wider.
  const caption = await page.evaluate(() => {
    const frame = document.querySelector('.window:not([hidden])');
    const span = frame.querySelector('header span');
    const text = span.textContent, whole = span.scrollWidth <= span.clientWidth;
    span.textContent = text.repeat(4);
    const widths = [frame.getBoundingClientRect().width, frame.querySelector('canvas').getBoundingClientRect().width];
    span.textContent = text;
    return { widths, whole, px: parseFloat(getComputedStyle(span).fontSize), text };
  });
  check(caption.widths[0] <= caption.widths[1] + 4 && caption.whole && caption.px >= 11,
    `${name}: the caption is whole and readable (${caption.px} px), a longer one cut in a frame as wide as its ` +
    `picture (${caption.widths}): "${caption.text}"`);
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
  await checkLayout(page, 'upright', { widthShare: 0.9 });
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
  const rightOn = await seen();
  await page.waitForTimeout(300);
  const rightOnLater = await seen();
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
  check(/^Dr{2,20}Dr{2,20}U$/.test(fired.join('')),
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
  check(!(await changing()), 'Pause tapped again pauses play');
  keys = await takenSince(page);
  check(same(keys, [[KeyDown, P, 0], [KeyUp, P, 0], [KeyDown, P, 0], [KeyUp, P, 0]]), `Pause is P (${JSON.stringify(keys)})`);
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
  await checkLayout(page, 'sideways', { heightShare: 0.85 });
  const before = await presents();
  check(await until(async () => (await presents()) > before, 3000), 'the game runs on after the turn');

  // ---- the question, Yes tapped ----
  await takenSince(page, []);
  const question = () => page.evaluate(() => document.getElementById('question').open);
  check(await until(question, 150000), 'the question comes after the last life');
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
