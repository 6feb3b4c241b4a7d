// The browser edition's page in headless Chromium, as a player meets it: the intro, its length and its
// rested title (banner and button pixel for pixel as the desktop shows them), the windows' whole-number
// scale, the start by Return and by the mouse (in a viewport where the image is shown twice as large),
// play (the arrows move the ship, Space fires and kills, the caption counts 41 thousand passes a second,
// an arrow held when the page loses the keyboard is let go), a pause when the tab is hidden and P to play
// on, every frame of play on the canvas exactly as the program composed it (and again after the canvas
// lost its pixels), full screen by F11 (held: no flicker), Alt+Enter and the page's button reached by Tab, and the
// question after the last life (an arrow let go while it is open stays let go; Alt+Enter does not
// answer it) answered Yes, then No by keys the program hands it, after which the page offers to play
// again; the address's pass rate, bad arguments (a new line in one included), and a run-time error's
// box. The site is the zip, unpacked and served by Python's server.
//
//   node page_test.mjs SITE_ZIP REFERENCE_PNG_DIR
import {
  buttonAtRest, caption, check, differing, failed, inPlay, launch, loseEveryLife, missileAboveShip, pointAt,
  questionOpen, readPng, serveZip, shipSeen, shipX, until, windowImage,
} from './lib.mjs';

const [zip, references] = process.argv.slice(2);
if (!zip || !references) {
  console.error('usage: page_test.mjs SITE_ZIP REFERENCE_PNG_DIR');
  process.exit(2);
}

// The shown window's canvas as laid out on the page: its CSS width and height.
const canvasSize = (page) => page.evaluate(() => {
  const box = document.querySelector('.window:not([hidden]) canvas').getBoundingClientRect();
  return [box.width, box.height];
});
const captionNumber = async (page, pattern) => Number((await caption(page))?.match(pattern)?.[1] ?? NaN);

const server = await serveZip(zip);
const browser = await launch();
try {
  // ---- the intro, and the start by Return ----
  // Twice as many device pixels as CSS pixels: the windows' scale counts device pixels.
  const page = await browser.newPage({ viewport: { width: 1280, height: 1000 }, deviceScaleFactor: 2 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => m.type() === 'warning' && !m.text().startsWith('Canvas2D') && console.log(`  page: ${m.text()}`));
  await page.goto(server.url);
  check(await until(() => page.evaluate(() => QuorvexPage.presents.length > 0), 3000), 'the title window shows a frame');
  check((await page.title()) === 'Quorvex - By Delmoro', 'the caption is the page\'s title');
  // 1264 x 904 CSS pixels of room beside and below the page's own lines, 2528 x 1808 device pixels: the
  // 600 x 500 image at scale 3 (1800 x 1500 device pixels), 900 x 750 CSS pixels.
  check((await canvasSize(page)).join() === '900,750',
    `at a device pixel ratio of 2 the window is shown at scale 3 of the device's pixels: 900 x 750 CSS pixels (${await canvasSize(page)})`);
  // The runtime's numbers, as the build wrote them for the page from its headers.
  const numbers = await page.evaluate(() => QuorvexNumbers);
  check(numbers.EventType.KeyDown === 0 && numbers.EventType.DialogAnswer === 6 && numbers.EventType.Minimised === 7 &&
    numbers.EventType.PadDown === 9 && numbers.EventType.PadGone === 12 && numbers.PadButton.kPadDown === 8 &&
    numbers.PadAxis.kPadLeftStickY === 1 && numbers.vbKeyF11 === 122 && numbers.vbKeyLeft === 37 &&
    numbers.kAltHeld === 4 && numbers.vbYes === 6 && numbers.vbNo === 7, 'the page has the runtime\'s numbers');
  // The question's id, for the keys the test hands it as the program does.
  await page.evaluate(() => {
    const open = QuorvexPage.openQuestion;
    QuorvexPage.openQuestion = (id, ...rest) => {
      window.questionId = id;
      return open(id, ...rest);
    };
  });
  // The intro's length, from the first frame to the button's last step (watched in the page, every few
  // milliseconds): the recorded journey's is 6.75 s, with frames that cost nothing.
  const introMs = await page.evaluate(() => new Promise((resolve) => {
    const yellowAt = (context, x) => {
      const column = context.getImageData(x, 449, 1, 14).data;
      return column.some((_, i) => i % 4 === 0 && column[i] === 255 && column[i + 1] === 255 && column[i + 2] === 0);
    };
    const look = () => {
      const context = [...document.querySelectorAll('.window:not([hidden]) canvas')].pop()?.getContext('2d');
      if (context && yellowAt(context, 258) && yellowAt(context, 343) && !yellowAt(context, 257))
        resolve(performance.now() - QuorvexPage.presents[0]);
      else if (performance.now() - QuorvexPage.presents[0] > 15000) resolve(null);
      else setTimeout(look, 5);
    };
    look();
  }));
  check(introMs >= 6500 && introMs <= 7500, `the intro takes its time: ${introMs?.toFixed(0)} ms, 6.5 to 7.5 s`);
  const rested = await until(async () => {
    const image = await windowImage(page);
    return image && buttonAtRest(image) ? image : null;
  }, 3000);
  if (check(rested, 'the intro ends with the start button at rest')) {
    const reference = readPng(`${references}/title_at_rest.png`);
    const banner = differing(rested, reference, [0, 0, 600, 232]);
    check(banner === 0, `the banner is pixel for pixel the desktop's (${banner} differ)`);
    check(differing(rested, reference, [200, 440, 200, 35]) === 0, 'the button is pixel for pixel the desktop\'s');
  }
  await page.keyboard.press('Enter');
  check(await until(async () => (await caption(page))?.startsWith('Quorvex - By Delmoro : Level 1'), 3000),
    'Return on the rested title opens the game window');

  const seenShip = () => shipSeen(page);
  const question = () => questionOpen(page);
  const playing = () => inPlay(page);

  // ---- full screen ----
  const inFullScreen = () => page.evaluate(() => document.fullscreenElement?.id === 'stage');
  await playing();
  await page.evaluate(() => {
    window.fullScreenChanges = 0;
    document.addEventListener('fullscreenchange', () => { window.fullScreenChanges += 1; });
  });
  // F11 held: its press, then the keyboard's auto-repeat.
  await page.keyboard.down('F11');
  for (let i = 0; i < 5; ++i) {
    await page.waitForTimeout(60);
    await page.keyboard.down('F11');
  }
  await page.keyboard.up('F11');
  const full = await until(inFullScreen, 3000);
  check(full, 'F11 puts the game in full screen');
  await page.waitForTimeout(500);
  const changes = await page.evaluate(() => window.fullScreenChanges);
  check(changes === 1 && (await inFullScreen()), `holding F11 does not flicker: its repeats do nothing (${changes} changes)`);
  if (full) {
    // The screen, 1280 x 1000 CSS pixels, is 2560 x 2000 device pixels: the image at scale 4, 1200 x 1000.
    check((await canvasSize(page)).join() === '1200,1000',
      `in full screen the image is at the largest whole-number scale that fits: 1200 x 1000 CSS pixels (${await canvasSize(page)})`);
    await page.keyboard.press('Alt+Enter');
    check(await until(async () => !(await inFullScreen()), 3000), 'Alt+Enter leaves full screen');
  }
  // A keyboard-only player reaches the page's own buttons with Tab; the game sees no Tab.
  await playing();
  for (let i = 0; i < 4 && (await page.evaluate(() => document.activeElement.id)) !== 'fullscreen'; ++i)
    await page.keyboard.press('Tab');
  check((await page.evaluate(() => document.activeElement.id)) === 'fullscreen', 'Tab reaches the page\'s Full screen button');
  await page.keyboard.press('Enter');
  check(await until(inFullScreen, 3000), 'Return on it puts the game in full screen');
  check(await page.evaluate(() => document.activeElement === document.body), 'and the keys are the game\'s again');
  await page.keyboard.press('F11');
  check(await until(async () => !(await inFullScreen()), 3000), 'F11 leaves full screen');

  // Counted a second at a time: the second in which the page left full screen may count fewer.
  check(await until(async () => / : 4[01] FPS$/.test(await caption(page)), 6000),
    `the caption counts 40 or 41 thousand passes a second (${await caption(page)})`);

  // ---- a hidden tab pauses; P plays on ----
  // Headless Chromium never hides a tab: the page is told so as a browser tells it (document.hidden,
  // then a visibilitychange), and shown again the same way.
  const setHidden = (hide) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hide);
  await playing();
  await setHidden(true);
  // Looked for while the tab is still hidden: no frame comes.
  const presentsCount = () => page.evaluate(() => QuorvexPage.presents.length);
  const stillHidden = await until(async () => {
    const a = await presentsCount();
    await page.waitForTimeout(300);
    return a === (await presentsCount()) && (await page.evaluate(() => document.hidden));
  }, 3000);
  check(stillHidden, 'play stands still while the tab is hidden: no frame is shown');
  await setHidden(false);
  const shownAgain = await presentsCount();
  await page.waitForTimeout(300);
  check(shownAgain === (await presentsCount()), 'and stays paused when the tab shows again');
  await page.keyboard.press('p');
  const moving = await until(async () => {
    const a = await windowImage(page);
    await page.waitForTimeout(200);
    return !a.data.equals((await windowImage(page)).data);
  }, 3000);
  check(moving, 'P plays on');

  // ---- every frame of play is on the canvas exactly as the program composed it ----
  // The program sends the canvas only the parts that changed: after each present the whole canvas is
  // read back and compared with the program's own image (0x00RRGGBB words, where present's ninth
  // argument says).
  await page.evaluate(() => {
    const real = QuorvexPage.present;
    window.frames = { on: true, checked: 0, partial: 0, differing: 0, first: '' };
    QuorvexPage.present = (id, heap8, at, width, height, heap32, partsAt, count, screenAt) => {
      const shown = real(id, heap8, at, width, height, heap32, partsAt, count, screenAt);
      const seen = window.frames;
      const canvas = [...document.querySelectorAll('.window:not([hidden]) canvas')].pop();
      if (!seen.on || !shown || !canvas || canvas.width !== width || canvas.height !== height) return shown;
      const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
      const words = new Uint32Array(heap8.buffer, screenAt, width * height);
      seen.checked += 1;
      if (count !== 1 || heap32[partsAt + 2] !== width || heap32[partsAt + 3] !== height) seen.partial += 1;
      for (let i = 0; i < width * height; ++i) {
        const w = words[i];
        if (data[4 * i] !== ((w >>> 16) & 255) || data[4 * i + 1] !== ((w >>> 8) & 255) || data[4 * i + 2] !== (w & 255) ||
            data[4 * i + 3] !== 255) {
          seen.differing += 1;
          if (!seen.first) seen.first = `frame ${seen.checked}, pixel (${i % width}, ${Math.floor(i / width)})`;
          break;
        }
      }
      return shown;
    };
  });
  await playing();
  await page.keyboard.down('ArrowLeft');
  await page.waitForTimeout(1000);
  await page.keyboard.up('ArrowLeft');
  await page.keyboard.press('Space');
  await page.waitForTimeout(1000);
  await until(() => page.evaluate(() => window.frames.checked > 50), 6000);  // a "Get Ready" shows none
  let frames = await page.evaluate(() => ({ ...window.frames }));
  check(frames.checked > 50 && frames.partial > frames.checked / 2 && frames.differing === 0,
    `2 s of play: every frame on the canvas is the program's image (${frames.checked} frames, ${frames.partial} ` +
    `sent in parts, ${frames.differing} differ${frames.first ? `, first ${frames.first}` : ''})`);
  // A canvas whose context the browser lost comes back blank (here: painted over), and says so: the
  // program shows all of it again.
  await page.evaluate(() => {
    const canvas = [...document.querySelectorAll('.window:not([hidden]) canvas')].pop();
    const context = canvas.getContext('2d');
    context.fillStyle = '#f0f';
    context.fillRect(0, 0, canvas.width, canvas.height);
    canvas.dispatchEvent(new Event('contextrestored'));
  });
  await page.waitForTimeout(300);
  await page.evaluate(() => Object.assign(window.frames, { checked: 0, differing: 0, first: '' }));
  // A life lost meanwhile pauses the frames for its "Get Ready": they are counted until enough came.
  await until(() => page.evaluate(() => window.frames.checked > 20), 6000);
  frames = await page.evaluate(() => ({ ...window.frames, on: false }));
  await page.evaluate(() => { window.frames.on = false; });
  check(frames.checked > 20 && frames.differing === 0,
    `a canvas that lost its pixels shows the program's image again (${frames.checked} frames, ${frames.differing} ` +
    `differ${frames.first ? `, first ${frames.first}` : ''})`);

  // ---- the question: Yes, then No ----
  // An arrow held through the last death (the ship steered under the bombs), let go while the question
  // is open.
  const arrow = (way) => (way === 'left' ? 'ArrowLeft' : 'ArrowRight');
  const losing = Date.now();
  const lastWay = await loseEveryLife(page, async (way) => {
    await page.keyboard.down(arrow(way));
    await page.keyboard.up(arrow(way === 'left' ? 'right' : 'left'));
  }, 240000);
  check(lastWay !== null, `the question comes after the last life (${Math.round((Date.now() - losing) / 1000)} s)`);
  await page.keyboard.up(arrow(lastWay));
  check((await page.textContent('#question-prompt')) === 'You are dead, would you like to play again?',
    'it asks to play again');
  await page.keyboard.press('F11');
  await page.waitForTimeout(300);
  check(await page.evaluate(() => !document.fullscreenElement && document.getElementById('question').open),
    'F11 does nothing while the question is open');
  await page.keyboard.press('Alt+Enter');
  await page.waitForTimeout(300);
  check(await page.evaluate(() => !document.fullscreenElement && document.getElementById('question').open),
    'Alt+Enter neither answers the question nor switches full screen');
  await page.keyboard.press('y');
  check(await until(async () => !(await question()), 3000), 'Y answers Yes and closes the question');
  check(await until(async () => (await seenShip()) !== null, 5000), 'a new game starts: the ship is back');
  // Through "Get Ready" and into play the ship stays where it starts, 252 (a bomb beside it may widen
  // what is lit on its left; a lost life brings it back there).
  const xs = [];
  for (const end = Date.now() + 5000; Date.now() < end;) {
    xs.push(shipX(await windowImage(page)));
    await page.waitForTimeout(250);
  }
  check(xs.every((x) => x < 0 || (x >= 240 && x <= 252)),
    `the arrow let go while the question was open does not drive the new game's ship (${xs.join(' ')})`);

  // ---- play, in the new game's first seconds ----
  let before = null, after = null;
  for (let attempt = 0; attempt < 3 && !(after > before); ++attempt) {
    before = await playing();
    if (before === null || before > 400) continue;
    await page.keyboard.down('ArrowRight');
    await page.waitForTimeout(300);
    await page.keyboard.up('ArrowRight');
    after = await until(seenShip, 2000);
  }
  check(before !== null && after > before, `Right moves the ship (from ${before} to ${after})`);
  // An arrow held when the page loses the keyboard (Alt+Tab: the window's blur) is let go. The ship is
  // looked at off the edges (0 and 504), where it would stand still held or not.
  let held = [];
  const stopped = () => held[0] > 0 && held[0] < 504 && held[0] === held[1];
  // A life lost meanwhile hides the ship (-1): then it is tried again.
  for (let attempt = 0; attempt < 8 && !stopped(); ++attempt) {
    await playing();
    await page.keyboard.down('ArrowLeft');
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await page.waitForTimeout(100);
    held = [shipX(await windowImage(page))];
    await page.waitForTimeout(500);
    held.push(shipX(await windowImage(page)));
    await page.keyboard.up('ArrowLeft');
  }
  check(stopped(), `an arrow held through the page's blur stops driving the ship (${held.join(' then ')})`);
  // The missile: blue, above the ship (a bomb may have cost a life meanwhile: then the next try fires it).
  const missileAbove = () => missileAboveShip(page);
  let missile = false;
  for (let attempt = 0; attempt < 3 && !missile; ++attempt) {
    await playing();
    await page.keyboard.press('Space');
    missile = await until(missileAbove, 600);
  }
  check(missile, 'Space fires a missile above the ship');
  // A kill: the formation marches over the ship's column; missiles until the caption's score rises.
  const score = () => captionNumber(page, /Score \((\d+)\)/);
  const scoreBefore = await score();
  let scored = scoreBefore;
  for (const end = Date.now() + 20000; !(scored > scoreBefore) && Date.now() < end;) {
    await playing();
    await page.keyboard.press('Space');
    await page.waitForTimeout(300);
    scored = await score();
  }
  check(scored > scoreBefore && (scored - scoreBefore) % 100 === 0,
    `a missile kills an alien: the score rises by hundreds (from ${scoreBefore} to ${scored})`);

  check(await until(question, 120000), 'the question comes again');
  // The keys the program hands the question (a pad's buttons) act as the keyboard's: a release of a key
  // held from before does nothing, Right chooses No, Space answers on its release.
  const hand = (key, down) => page.evaluate(([k, d]) => QuorvexPage.questionKey(window.questionId, k, d), [key, down]);
  await hand(32, false);
  await page.waitForTimeout(200);
  check(await question(), 'a Space held from before the question opened does not answer it');
  await hand(39, true);
  await hand(39, false);
  check((await page.evaluate(() => document.activeElement.id)) === 'no', 'Right, handed to the question, chooses No');
  await hand(32, true);
  await hand(32, false);
  check(await until(() => page.isVisible('#ended'), 3000), 'Space answers No: the program ends, and the page says so');
  check((await page.textContent('#again')) === 'Play again', 'the page offers to play again');
  check(errors.length === 0, `no error on the page (${errors.join('; ')})`);
  await page.close();

  // ---- the start by the mouse in a large viewport, the address's pass rate, and a run-time error ----
  const again = await browser.newPage({ viewport: { width: 1600, height: 1300 } });
  await again.goto(`${server.url}?pass-rate=max`);
  await until(async () => buttonAtRest(await windowImage(again)), 15000);
  // 1584 x 1204 pixels of room: the 600 x 500 image at scale 2.
  check((await canvasSize(again)).join() === '1200,1000', `in a 1600 x 1300 viewport the window is shown at scale 2 (${await canvasSize(again)})`);
  await pointAt(again, 300, 457);
  await again.mouse.down();
  await again.mouse.up();
  check(await until(async () => (await caption(again))?.startsWith('Quorvex - By Delmoro : Level 1'), 3000),
    'a click on the button, shown twice as large, opens the game window');
  const busy = await until(async () => (await captionNumber(again, / : (\d+) FPS$/)) > 41, 4000);
  check(busy, `?pass-rate=max runs the busy loop: more than 41 thousand passes a second (${await caption(again)})`);
  // A canvas that can no longer be drawn on: the program's frames are not shown, and after a second
  // the system says so in its run-time error box; OK ends it.
  await again.evaluate(() => { QuorvexPage.present = () => false; });
  check(await until(() => again.evaluate(() => document.getElementById('error').open), 5000),
    'frames that cannot be shown end in the run-time error box');
  check(/^Run-time error '\d+':/.test(await again.textContent('#error-text')), 'it names the run-time error');
  await again.click('#error-ok');
  check(await until(async () => (await again.textContent('#ended-text')) === 'Quorvex has ended after an error.', 3000),
    'OK ends the program, and the page says it ended after an error');
  await again.close();

  // A value is one argument whatever it holds: a new line in it makes it a bad value, never two arguments.
  for (const value of ['fast', 'max%0A--version', '41000%0A--fullscreen']) {
    const wrong = await browser.newPage();
    await wrong.goto(`${server.url}?pass-rate=${value}`);
    check(await until(() => wrong.isVisible('#ended'), 5000) &&
      (await wrong.textContent('#ended-text')) === 'Quorvex has ended after an error.',
      `the pass rate ${value} is a bad value: the program ends at once`);
    check((await wrong.isVisible('#status')) && /^quorvex: .*--pass-rate/.test(await wrong.textContent('#status')),
      'the page shows the one line that says why');
    await wrong.close();
  }
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed() === 0 ? 0 : 1);
