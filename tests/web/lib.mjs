// What the page tests share: a static server for the site, the system's Chromium driven by
// playwright-core (it never downloads a browser), and reading the program's windows off the page.
import { execFileSync, spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.ttf': 'font/ttf', '.json': 'application/json' };

// Serves `root` on a free port of the loopback; resolves to { url, close }.
export function serve(root) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = await readFile(join(root, path.endsWith('/') ? `${path}index.html` : path));
      response.writeHead(200, { 'Content-Type': types[extname(path) || '.html'] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

// The site as a player publishes it: the zip unpacked into a fresh folder and served by another static
// server, Python's, on a free port of the loopback; resolves to { url, close }.
export function serveZip(zip) {
  const root = mkdtempSync(join(tmpdir(), 'quorvex-site-'));
  execFileSync('python3', ['-m', 'zipfile', '-e', zip, root]);
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', root],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const close = () => {
    server.kill();
    rmSync(root, { recursive: true, force: true });
  };
  return new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = said.match(/port (\d+)/)?.[1];
      if (port) resolve({ url: `http://127.0.0.1:${port}/`, close });
    });
    server.on('exit', () => reject(new Error(`python3 -m http.server ended: ${said}`)));
  });
}

// The system's Chromium, headless, with nothing that reaches for the network.
export function launch() {
  return chromium.launch({
    executablePath: process.env.QUORVEX_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

let failures = 0;
export function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
  return ok;
}
export const failed = () => failures;

// Waits until `probe()` is truthy (polled), up to `ms`; resolves to its last value.
export async function until(probe, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value || Date.now() > end) return value;
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The last shown window's canvas as the program drew it: { width, height, data } (RGBA bytes). The
// pixels cross as one base64 string: as an array of numbers they would take seconds.
export async function windowImage(page) {
  const image = await page.evaluate(() => {
    const canvas = [...document.querySelectorAll('.window:not([hidden]) canvas')].pop();
    if (!canvas) return null;
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let text = '';
    for (let at = 0; at < data.length; at += 0x8000) text += String.fromCharCode(...data.subarray(at, at + 0x8000));
    return { width, height, base64: btoa(text) };
  });
  return image && { width: image.width, height: image.height, data: Buffer.from(image.base64, 'base64') };
}

// Clicks the image point (x, y) of the last shown window, or presses it down only.
export async function pointAt(page, x, y) {
  const canvas = page.locator('.window:not([hidden]) canvas').last();
  const box = await canvas.boundingBox();
  const width = await canvas.evaluate((c) => c.width);
  const height = await canvas.evaluate((c) => c.height);
  await page.mouse.move(box.x + ((x + 0.5) * box.width) / width, box.y + ((y + 0.5) * box.height) / height);
}

// ---- pictures ----

// An 8-bit RGB or RGBA PNG (a path, or its bytes) as { width, height, rgb(x, y), alpha(x, y) }.
export function readPng(source) {
  const file = Buffer.isBuffer(source) ? source : readFileSync(source);
  let at = 8, width = 0, height = 0, channels = 3;
  const chunks = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at), type = file.toString('ascii', at + 4, at + 8);
    const data = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') chunks.push(data);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks)), stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0, up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const corner = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
      const predictor = [0, left, up, (left + up) >> 1, pa <= pb && pa <= pc ? left : pb <= pc ? up : corner][filter];
      pixels[y * stride + i] = (row[i] + predictor) & 0xff;
    }
  }
  return {
    width, height, rgb: (x, y) => [0, 1, 2].map((c) => pixels[y * stride + x * channels + c]),
    alpha: (x, y) => (channels === 4 ? pixels[y * stride + x * channels + 3] : 255),
  };
}

const rgbAt = (image, x, y) => [0, 1, 2].map((c) => image.data[4 * (y * image.width + x) + c]);
// The pixels of `box` ([left, top, width, height]) that differ between the window and the reference.
export function differing(image, reference, [left, top, width, height]) {
  let count = 0;
  for (let y = top; y < top + height; ++y)
    for (let x = left; x < left + width; ++x)
      if (rgbAt(image, x, y).join() !== reference.rgb(x, y).join()) count += 1;
  return count;
}

// ---- what the game window shows ----

// The ship's left edge: the widest run of columns lit in the rows it flies in (a bomb beside it adds a
// few); -1 while it is not drawn.
export function shipX(image) {
  let best = -1, bestLength = 0;
  for (let x = 0, run = 0; x <= image.width; ++x) {
    let lit = false;
    for (let y = 432; y < 449 && x < image.width && !lit; ++y) lit = rgbAt(image, x, y).some((c) => c > 0);
    if (lit) run += 1;
    else {
      if (run > bestLength) [best, bestLength] = [x - run, run];
      run = 0;
    }
  }
  return bestLength >= 60 ? best : -1;
}
// The start button at rest: its yellow lettering within (258, 449) to (343, 462).
export function buttonAtRest(image) {
  if (!image) return false;
  let box = null;
  for (let y = 0; y < image.height; ++y)
    for (let x = 0; x < image.width; ++x)
      if (rgbAt(image, x, y).join() === '255,255,0')
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y];
  return box?.join() === '258,449,343,462';
}
// A missile: blue, in the columns above the ship, below the aliens; looked for in the page itself,
// quickly, for it crosses that space in a quarter of a second.
export const missileAboveShip = (page) => page.evaluate(() => {
  const canvas = [...document.querySelectorAll('.window:not([hidden]) canvas')].pop();
  const { data, width } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  const lit = (x, y) => data[4 * (y * width + x)] + data[4 * (y * width + x) + 1] + data[4 * (y * width + x) + 2] > 0;
  const blue = (x, y) => data[4 * (y * width + x)] === 0 && data[4 * (y * width + x) + 1] === 0 &&
    data[4 * (y * width + x) + 2] === 255;
  let left = 0;
  while (left < width && !lit(left, 440)) ++left;
  for (let y = 205; y < 425; ++y)
    for (let x = left; x < Math.min(width, left + 100); ++x) if (blue(x, y)) return true;
  return false;
});

// Where play stands, read off the shown window in the page: the ship's left edge (-1 while it is not
// drawn) and the falling bomb's left edge and top (the only lime in play), or null.
export const playSeen = (page) => page.evaluate(() => {
  const canvas = [...document.querySelectorAll('.window:not([hidden]) canvas')].pop();
  if (!canvas || canvas.width !== 600) return null;
  const { data } = canvas.getContext('2d').getImageData(0, 0, 600, 500);
  const at = (x, y) => 4 * (y * 600 + x);
  const lit = (x, y) => data[at(x, y)] + data[at(x, y) + 1] + data[at(x, y) + 2] > 0;
  const lime = (x, y) => data[at(x, y)] === 0 && data[at(x, y) + 1] === 255 && data[at(x, y) + 2] === 0;
  let ship = -1;
  for (let x = 0, run = 0; x <= 600 && ship < 0; ++x) {
    if (x < 600 && lit(x, 440)) run += 1;
    else if (run >= 60) ship = x - run;
    else run = 0;
  }
  for (let y = 100; y < 440; ++y)
    for (let x = 0; x < 600; ++x)
      if (lime(x, y)) {
        let left = x; // the top row is the disc's narrow one: its widest row is four further down
        while (left > 0 && lime(left - 1, y + 4)) --left;
        return { ship, bomb: { x: left, y } };
      }
  return { ship, bomb: null };
});
// Loses every life: steers the ship under each bomb until the question after the last life opens, or
// `ms` pass. `steer(way)` holds one of 'left' and 'right' alone (it is called on changes only), so a
// key is always held, and the last death comes with one key held. Resolves to that way, or null.
export async function loseEveryLife(page, steer, ms) {
  let way = null;
  const go = async (next) => {
    if (next !== way) await steer((way = next));
  };
  await go('right');
  for (const end = Date.now() + ms; Date.now() < end;) {
    if (await questionOpen(page)) return way;
    const seen = await playSeen(page);
    if (seen?.ship >= 0 && seen.bomb) {
      // Where the bomb's left edge will be on the ship when it reaches it (0 to 96 is a hit) if Right
      // is held from now on: the ship gains 5 px a frame on a bomb falling 7, up to the right edge.
      const frames = Math.max(0, Math.ceil((420 - seen.bomb.y) / 7));
      const landing = seen.bomb.x - seen.ship - Math.min(5 * frames, 504 - seen.ship);
      await go(landing < 20 ? 'left' : 'right');
    }
  }
  return null;
}

// The shown window's caption.
export const caption = (page) =>
  page.evaluate(() => document.querySelector('.window:not([hidden]) header span')?.textContent);
export const questionOpen = (page) => page.evaluate(() => document.getElementById('question').open);
// The ship's left edge, once drawn ("Get Ready" first; a bomb may cost a life on the way, which brings it
// back), else null.
export async function shipSeen(page) {
  const x = shipX(await windowImage(page));
  return x >= 0 ? x : null;
}
// Left alone the ship loses its five lives in seconds: a check that needs play first answers Yes to the
// question if it came meanwhile, and waits for the ship; resolves to its left edge, or null.
export async function inPlay(page) {
  if (await questionOpen(page)) {
    await page.keyboard.press('y');
    await until(async () => !(await questionOpen(page)), 3000);
  }
  return until(() => shipSeen(page), 5000);
}
