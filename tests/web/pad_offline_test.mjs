// The browser edition in headless Chromium with a game pad (a stand-in for the browser's pads, its
// service worker refused), offline after one visit, its manifest and icons, and a new build replacing
// the old. Each check says what it looks at.
//
//   node pad_offline_test.mjs SITE_ZIP CMAKE SOURCE_DIR
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  buttonAtRest, caption, check, failed, inPlay as playing, launch, loseEveryLife, missileAboveShip,
  readPng, serve, serveZip, shipSeen as seenShip, shipX, until, windowImage,
} from './lib.mjs';

const [zip, cmake, source] = process.argv.slice(2);
if (!zip || !cmake || !source) {
  console.error('usage: pad_offline_test.mjs SITE_ZIP CMAKE SOURCE_DIR');
  process.exit(2);
}

// The browser's pads as the test drives them (window.pad), each read a snapshot; window.padReads counts
// the page's reads. The service worker's registration is refused.
const standIn = () => {
  const pads = [null, null, null, null];
  window.padReads = 0;
  navigator.getGamepads = () => (window.padReads += 1) &&
    pads.map((p) => p && { ...p, buttons: p.buttons.map((b) => ({ ...b })), axes: [...p.axes] });
  const connection = (name) => window.dispatchEvent(new Event(name));
  window.pad = {
    connect: (i, mapping = 'standard') => connection('gamepadconnected', pads[i] = { index: i, connected: true, mapping,
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })), axes: [0, 0, 0, 0] }),
    disconnect: (i) => connection('gamepaddisconnected', pads[i] = null),
    press: (i, b, down) => Object.assign(pads[i].buttons[b], { pressed: down, value: down ? 1 : 0 }),
    lean: (i, axis, value) => { pads[i].axes[axis] = value; },
  };
  if (navigator.serviceWorker) navigator.serviceWorker.register = () => Promise.reject(new Error('refused by the test'));
};

const inGame = async (page) => (await caption(page))?.includes(': Level ');
const presents = (page) => page.evaluate(() => QuorvexPage.presents.length);
// Play stands still: no frame shown for 400 ms.
const standsStill = async (page) => {
  const before = await presents(page);
  await page.waitForTimeout(400);
  return before === (await presents(page));
};
// The ship's left edge before and after `act` (tried again when a lost life put the ship back).
async function shipMoves(page, act, rightwards) {
  let before = null, after = null;
  const moved = () => before !== null && after !== null && (rightwards ? after > before : after < before);
  for (let attempt = 0; attempt < 3 && !moved(); ++attempt) {
    before = await playing(page);
    if (before === null || (rightwards ? before > 400 : before < 100)) continue;
    await act();
    after = await until(() => seenShip(page), 2000);
  }
  return { moved: moved(), said: `from ${before} to ${after}` };
}
// The pixels of a PNG for which `test(x, y)` holds.
function count(png, test) {
  let n = 0;
  for (let y = 0; y < png.height; ++y) for (let x = 0; x < png.width; ++x) if (test(x, y)) n += 1;
  return n;
}

const server = await serveZip(zip);
const browser = await launch();
try {
  // ---- the pad ----
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
    await context.addInitScript(standIn);
    const page = await context.newPage();
    const errors = [], warnings = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => m.type() === 'warning' && warnings.push(m.text()));
    await page.goto(server.url);
    check(await until(async () => buttonAtRest(await windowImage(page)), 15000), 'the title comes to rest');
    const reads = await page.evaluate(() => window.padReads);
    await page.waitForTimeout(500);
    check((await page.evaluate(() => window.padReads)) === reads, 'with no pad connected the page never reads the pads');
    check(warnings.some((w) => w.startsWith('offline play: ')), 'a refused service worker is said on the console');

    // The pads' events as the program takes them: [type, window, button, pad, value].
    await page.evaluate(() => {
      const { EventType: E } = QuorvexNumbers;
      const watched = [E.PadDown, E.PadUp, E.PadAxis, E.PadGone, E.Minimised];
      window.taken = [];
      const real = QuorvexPage.nextEvent;
      QuorvexPage.nextEvent = (heap32, at) => {
        const got = real(heap32, at);
        const f = heap32.subarray(at, at + 11);
        if (got && watched.includes(f[0])) window.taken.push([f[0], f[1], f[7], f[9], f[10]]);
        return got;
      };
    });
    const N = await page.evaluate(() => QuorvexNumbers);
    const E = N.EventType, B = N.PadButton;
    const taken = () => page.evaluate(() => window.taken);
    const press = async (button, ms = 100, index = 0) => {
      await page.evaluate(([i, b]) => window.pad.press(i, b, true), [index, button]);
      await page.waitForTimeout(ms);
      await page.evaluate(([i, b]) => window.pad.press(i, b, false), [index, button]);
      await page.waitForTimeout(100);
    };
    const hold = (button, down, index = 0) => page.evaluate(([i, b, d]) => window.pad.press(i, b, d), [index, button, down]);
    const lean = (value) => page.evaluate((v) => window.pad.lean(0, 0, v), value);

    // The standard layout's buttons by index: 0 A, 1 B, 2 X, 3 Y, 9 Start, 12 to 15 the D-pad.
    await page.evaluate(() => window.pad.connect(0));
    await press(9, 200);
    await page.waitForTimeout(300);
    check(!(await inGame(page)) && buttonAtRest(await windowImage(page)), 'Start does nothing on the title');
    await press(0, 300);
    check(await until(() => inGame(page), 3000), 'A on the rested title is Continue: the game window opens');
    let t = await taken();
    const downs = (button) => t.filter((e) => e[0] === E.PadDown && e[2] === button).length;
    const ups = (button) => t.filter((e) => e[0] === E.PadUp && e[2] === button).length;
    check(downs(B.kPadStart) === 1 && ups(B.kPadStart) === 1 && downs(B.kPadA) === 1 && ups(B.kPadA) === 1,
      `a button held through many reads is posted once down and once up (${JSON.stringify(t.slice(0, 8))})`);
    check(t.every((e) => e[3] === 0 && e[1] > 0), 'as pad 0, to a window of the program');

    // A pad of another layout numbers its buttons its own way: nothing of it is read.
    await page.evaluate(() => window.pad.connect(1, ''));
    await press(0, 100, 1);
    await page.evaluate(() => window.pad.disconnect(1));
    await page.waitForTimeout(100);
    check((await taken()).every((e) => e[3] === 0), 'a pad of another layout posts nothing, not even its going');

    // The D-pad, the stick (a lost life on the way puts the ship back: tried again).
    let move = await shipMoves(page, () => press(15, 300), true);
    check(move.moved, `the D-pad's Right moves the ship (${move.said})`);
    move = await shipMoves(page, async () => {
      await lean(-1);
      await page.waitForTimeout(300);
      await lean(0);
    }, false);
    check(move.moved, `the stick leaned left moves the ship (${move.said})`);
    t = await taken();
    const axes = t.filter((e) => e[0] === E.PadAxis);
    check(axes.length >= 2 && axes.every((e) => e[2] === N.PadAxis.kPadLeftStickX) &&
      axes.some((e) => e[4] === -32767) && axes.at(-1)[4] === 0 && axes.every((e, i) => !i || e[4] !== axes[i - 1][4]),
      `the stick is posted as the left stick's X, -32767 to 0, its changes only (${JSON.stringify(axes.slice(0, 8))})`);

    let missile = false;
    for (let attempt = 0; attempt < 3 && !missile; ++attempt) {
      await playing(page);
      await hold(0, true);
      missile = await until(() => missileAboveShip(page), 600);
      await hold(0, false);
    }
    check(missile, 'A fires a missile');

    // Start pauses, and plays on: while paused the program sleeps, and the pads are read all the same.
    await playing(page);
    await press(9);
    check(await until(() => standsStill(page), 2000), 'Start pauses play');
    await press(9);
    check(!(await standsStill(page)), 'Start again plays on');

    // Left held when the pad is unplugged: play pauses, as a minimised window does, and Left is let go. A
    // pad that connects is used at once: its Start plays on. The ship is looked at off the edges, where
    // it would stand still held or not.
    let still = [];
    let gone = false, paused = false;
    const stopped = () => still[0] > 0 && still[0] < 504 && still[0] === still[1];
    for (let attempt = 0; attempt < 3 && !(stopped() && gone && paused); ++attempt) {
      const x = await playing(page);
      if (x === null || x < 100) continue;
      await page.evaluate(() => { window.taken = []; });
      await hold(14, true);
      await page.waitForTimeout(100);
      await page.evaluate(() => window.pad.disconnect(0));
      paused = await until(() => standsStill(page), 2000);
      t = await taken();
      const goneAt = t.findIndex((e) => e[0] === E.PadGone && e[3] === 0);
      gone = goneAt >= 0 && t.slice(goneAt + 1).some((e) => e[0] === E.Minimised && e[1] > 0);
      await page.evaluate(() => window.pad.connect(0));
      await press(9);
      await page.waitForTimeout(200);
      still = [shipX(await windowImage(page))];
      await page.waitForTimeout(500);
      still.push(shipX(await windowImage(page)));
    }
    check(gone, 'the pad unplugged posts its going, then a minimise');
    check(paused, 'it pauses play');
    check(stopped(), `the Left it held is let go: after Start on the pad connected again the ship stands (${still.join(' then ')})`);

    // The question after the last life (the D-pad steering the ship under the bombs): the pad's buttons
    // go to it. Right chooses No, A answers.
    const dpad = { left: 14, right: 15 };
    const losing = Date.now();
    const lastWay = await loseEveryLife(page, async (way) => {
      await hold(dpad[way], true);
      await hold(dpad[way === 'left' ? 'right' : 'left'], false);
    }, 240000);
    check(lastWay !== null, `the question comes after the last life (${Math.round((Date.now() - losing) / 1000)} s, ${lastWay} held)`);
    if (lastWay) await hold(dpad[lastWay], false);
    await page.waitForTimeout(200); // read as let go before the next press
    await press(15);
    check((await page.evaluate(() => document.activeElement.id)) === 'no', 'the D-pad\'s Right chooses No in the question');
    await press(0);
    check(await until(() => page.isVisible('#ended'), 3000), 'A answers No: the program ends');
    check(errors.length === 0, `no error on the page (${errors.join('; ')})`);
    await context.close();
  }

  // ---- offline, after one visit ----
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url);
    check(await until(() => page.evaluate(() => Boolean(navigator.serviceWorker.controller)), 20000),
      'after one visit the service worker controls the page');
    const worker = await (await fetch(`${server.url}sw.js`)).text();
    const cacheName = worker.match(/const cacheName = '([^']+)'/)?.[1];
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const paths = [];
      for (const name of names) for (const r of await (await caches.open(name)).keys()) paths.push(new URL(r.url).pathname);
      return { names, paths };
    });
    // Every file of the zip, the worker and the zip aside.
    const listed = execFileSync('python3', ['-m', 'zipfile', '-l', zip]).toString().split('\n').slice(1)
      .map((line) => line.trim().split(/\s+/)[0]).filter((name) => name && !name.endsWith('/'));
    const wanted = ['/', ...listed.filter((name) => name !== 'sw.js').map((name) => `/${name}`)];
    check(listed.includes('sw.js') && listed.includes('manifest.json') && listed.includes('icon-192.png'),
      'the zip holds the worker, the manifest and the icons');
    check(kept.names.length === 1 && kept.names[0] === cacheName && /^quorvex-[0-9a-f]{16}$/.test(cacheName),
      `one cache, named in the worker by the build's content (${kept.names} / ${cacheName})`);
    check(wanted.every((path) => kept.paths.includes(path)),
      `it keeps every file of the build (missing: ${wanted.filter((p) => !kept.paths.includes(p)).join(' ')})`);

    // The manifest, its icons, and the tags of the page.
    const manifestUrl = await page.evaluate(() => document.querySelector('link[rel=manifest]')?.href);
    const manifest = manifestUrl && (await fetch(manifestUrl).then((r) => r.json()).catch(() => null));
    const pageColours = await page.evaluate(() => ({
      background: `#${getComputedStyle(document.body).backgroundColor.match(/\d+/g).slice(0, 3)
        .map((c) => Number(c).toString(16).padStart(2, '0')).join('')}`,
      theme: document.querySelector('meta[name=theme-color]')?.content,
    }));
    if (check(manifest, 'the page links a manifest that parses')) {
      check(manifest.name === 'Quorvex' && manifest.short_name?.length > 0 && manifest.short_name.length <= 12,
        'the manifest names the game, and a short name for a home screen');
      check(['fullscreen', 'standalone'].includes(manifest.display), `it starts full screen or standalone (${manifest.display})`);
      check(new URL(manifest.start_url, manifestUrl).href === server.url, `it starts at the page (${manifest.start_url})`);
      check(manifest.background_color?.toLowerCase() === pageColours.background &&
        manifest.theme_color?.toLowerCase() === pageColours.background && pageColours.theme === pageColours.background,
        `its colours are the page's (${manifest.background_color}, ${manifest.theme_color}, page ${pageColours.background})`);
      const icons = [];
      for (const icon of manifest.icons || []) {
        const response = await fetch(new URL(icon.src, manifestUrl));
        const png = response.ok ? readPng(Buffer.from(await response.arrayBuffer())) : null;
        icons.push({ ...icon, png });
        check(png && `${png.width}x${png.height}` === icon.sizes, `the icon ${icon.src} is there at its stated size ${icon.sizes}`);
      }
      const any = (size) => icons.some((i) => i.sizes === size && (i.purpose ?? 'any').split(' ').includes('any'));
      check(any('192x192') && any('512x512'), 'icons of 192 and 512 pixels');
      // The 512's pixels are the desktop's 256 icon's, each twice as large: the program's art, crisp.
      const big = icons.find((i) => i.sizes === '512x512' && i.png && (i.purpose ?? 'any').includes('any'))?.png;
      const art = readPng(join(source, 'assets/icons/quorvex-256.png'));
      const unlike = big && count(big, (x, y) => big.alpha(x, y) !== art.alpha(x >> 1, y >> 1) ||
        (art.alpha(x >> 1, y >> 1) && big.rgb(x, y).join() !== art.rgb(x >> 1, y >> 1).join()));
      check(unlike === 0, `the 512 pixel icon is the program's icon art, each pixel a square (${unlike} differ)`);
      // The maskable icon: opaque, and all but its field within the circle of 40 % of its size.
      const m = icons.find((i) => i.purpose?.split(' ').includes('maskable'))?.png;
      const field = m?.rgb(0, 0).join(), lit = (x, y) => m.rgb(x, y).join() !== field;
      const outside = m && count(m, (x, y) => lit(x, y) && Math.hypot(x + 0.5 - m.width / 2, y + 0.5 - m.height / 2) > 0.4 * m.width);
      const clear = m && count(m, (x, y) => m.alpha(x, y) !== 255);
      check(m && clear === 0 && count(m, lit) > m.width * m.height / 10 && outside === 0,
        `a maskable icon, opaque, its art within the safe zone (${outside} pixels outside, ${clear} not opaque)`);
    }
    const touchIcon = await page.evaluate(() => document.querySelector('link[rel=apple-touch-icon]')?.href);
    const touch = touchIcon && readPng(Buffer.from(await (await fetch(touchIcon)).arrayBuffer()));
    const seeThrough = touch && count(touch, (x, y) => touch.alpha(x, y) !== 255);
    check(touch && touch.width === 180 && touch.height === 180 && seeThrough === 0,
      `the phone's home-screen icon: 180 x 180 pixels, opaque (${touch?.width} x ${touch?.height}, ${seeThrough} not opaque)`);

    // The network off: the page loads again from the worker's cache, and plays.
    await context.setOffline(true);
    check((await page.evaluate(() => fetch('/not-in-the-build').then(() => 'fetched', () => 'failed'))) === 'failed',
      'with the network off nothing outside the build is fetched');
    await page.reload().catch((e) => check(false, `offline, the page loads again (${e.message})`));
    check(await until(async () => buttonAtRest(await windowImage(page)), 15000), 'offline, the page loads and its intro plays');
    await page.keyboard.press('Enter');
    check(await until(() => inGame(page), 3000), 'the game starts');
    const move = await shipMoves(page, async () => {
      await page.keyboard.down('ArrowRight');
      await page.waitForTimeout(300);
      await page.keyboard.up('ArrowRight');
    }, true);
    check(move.moved, `and plays: Right moves the ship (${move.said})`);
    check(errors.length === 0, `no error on the page (${errors.join('; ')})`);
    await context.close();
  }

  // ---- a new build: its cache name, and the visits that bring it ----
  // The site unpacked and served afresh; its worker written again by the generator, as a build does.
  {
    const site = mkdtempSync(join(tmpdir(), 'quorvex-build-'));
    const local = { close: () => {} };
    try {
      execFileSync('python3', ['-m', 'zipfile', '-e', zip, site]);
      const cacheIn = () => readFileSync(join(site, 'sw.js'), 'utf8').match(/const cacheName = '([^']+)'/)?.[1];
      const built = cacheIn();
      const files = readFileSync(join(site, 'sw.js'), 'utf8').match(/const files = \[([^\]]*)\]/)[1].replace(/'/g, '');
      const generate = () => {
        execFileSync(cmake, [`-DSITE=${site}`, `-DFILES=${files.replace(/, /g, ',')}`,
          `-DTEMPLATE=${join(source, 'src/backend/web/page/worker.js.in')}`, `-DOUT=${join(site, 'sw.js')}`,
          '-P', join(source, 'cmake/page_worker.cmake')]);
        return cacheIn();
      };
      check(built && generate() === built, `the same files give the same cache name (${built})`);
      Object.assign(local, await serve(site));
      const context = await browser.newContext();
      let page = await context.newPage();
      const marked = () => page.evaluate(() => getComputedStyle(document.body).outlineColor === 'rgb(1, 2, 3)');
      const cachesNow = () => page.evaluate(() => caches.keys());
      await page.goto(local.url);
      await until(() => page.evaluate(() => Boolean(navigator.serviceWorker.controller)), 20000);
      // A new build: one line more in the style.
      writeFileSync(join(site, 'page.css'), `${readFileSync(join(site, 'page.css'), 'utf8')}body { outline: 1px solid rgb(1, 2, 3); }\n`);
      const changed = generate();
      check(changed && changed !== built, `a file changed gives a new one (${changed})`);
      await page.reload();
      const found = await until(() => page.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting)), 10000);
      check(found && !(await marked()), 'the next visit finds the new build, and is played from the old one whole');
      // The visit after, in a new tab; the network off, so that only the new cache can serve it.
      await page.close();
      await context.setOffline(true);
      page = await context.newPage();
      await page.goto(local.url).catch(() => {});
      const replaced = await until(() => marked().then(async (m) => m && (await cachesNow()).join() === changed, () => false), 10000);
      check(replaced, `the visit after is the new build's, from its cache, the old one gone (${await cachesNow().catch(() => '')})`);
      await context.close();
    } finally {
      await local.close();
      rmSync(site, { recursive: true, force: true });
    }
  }
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed() === 0 ? 0 : 1);
