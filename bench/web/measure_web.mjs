// Measures the browser edition in the system's headless Chromium, at the page's default pass rate:
//   - the first frame's time from navigation (the page served from the loopback);
//   - the program's size (quorvex.wasm, as served and gzip-compressed);
//   - during 10 s of play: the frames' spacing (median, 95th percentile) and how busy the page's main
//     thread is (the browser's own count of its tasks' time, which grows while other programs hold the
//     processor), and the processor time that thread took (Linux's /proc: the figure to compare runs by);
//   - the same on a processor slowed four times (Chromium's CPU throttling), in a page of its own.
// Given several sites (say, the build of two commits), it measures them in turn, each `--runs` times,
// and prints their figures side by side. With --profile, a sampling profile of the slowed play says
// where the main thread's time goes: the program's own code (wasm), putImageData, the page's script.
// Nothing is asserted: the figures are printed for a person to read.
//
//   node bench/web/measure_web.mjs [--runs N] [--profile] SITE_DIR...     (SITE_DIR: build/web)
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launch, pointAt, serve } from '../../tests/web/lib.mjs';

const args = process.argv.slice(2);
let runs = 1, profile = false;
const sites = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--runs') runs = Number(args[++i]);
  else if (args[i] === '--profile') profile = true;
  else sites.push(args[i]);
}
if (!sites.length) sites.push('build/web');

for (const site of sites) {
  const wasm = readFileSync(`${site}/quorvex.wasm`);
  console.log(`${site}: quorvex.wasm ${(wasm.length / 1024).toFixed(0)} KB, ` +
    `${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(0)} KB compressed`);
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))];

// The processor time of the renderers' main threads so far, in seconds (Linux's /proc): a figure that,
// unlike the browser's count of its tasks' time, does not grow when other programs hold the processor.
async function rendererMainSeconds() {
  const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
  let ticks = 0;
  for (const { type, id } of processInfo) {
    if (type !== 'renderer') continue;
    try {
      // The main thread is the process's first (its thread id is the process's).
      const stat = readFileSync(`/proc/${id}/task/${id}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]); // utime and stime
    } catch {
      // a renderer that ended meanwhile
    }
  }
  return ticks / 100; // USER_HZ
}

// A page of the site, through the intro into play; `throttle`: how many times slower its processor runs.
async function intoPlay(browser, url, throttle) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const cdp = await page.context().newCDPSession(page);
  if (throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(url);
  const first = await page.evaluate(async () => {
    while (!QuorvexPage.presents.length) await new Promise((r) => setTimeout(r, 5));
    return QuorvexPage.presents[0];
  });
  // Through the intro (longer on a slowed processor): the start button is clicked until the game's
  // window is there.
  await page.waitForTimeout(7000);
  const inGame = () => page.evaluate(() => / : Level /.test(document.title));
  for (const end = Date.now() + 30000; !(await inGame()) && Date.now() < end;) {
    await pointAt(page, 300, 457);
    await page.mouse.down();
    await page.mouse.up();
    await page.waitForTimeout(500);
  }
  await page.waitForTimeout(1500);
  return { page, cdp, first };
}

// 10 s of play: the frames' spacing and the main thread's busy share (with a profile of the last 5 s
// when asked).
async function play(page, cdp, withProfile) {
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const [busy0, cpu0, t0] = [await busy(), await rendererMainSeconds(), await page.evaluate(() => performance.now())];
  let samples = null;
  if (withProfile) {
    await page.waitForTimeout(5000);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
    await page.waitForTimeout(5000);
    samples = (await cdp.send('Profiler.stop')).profile;
  } else {
    await page.waitForTimeout(10000);
  }
  const [busy1, cpu1, t1] = [await busy(), await rendererMainSeconds(), await page.evaluate(() => performance.now())];
  const gaps = await page.evaluate(([from, to]) => {
    const times = QuorvexPage.presents.filter((t) => t >= from && t <= to);
    return times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  }, [t0, t1]);
  const inPlay = gaps.filter((g) => g < 30); // without the "Get Ready" pauses after a lost life
  return {
    frames: gaps.length + 1,
    median: percentile(gaps, 50),
    p95: percentile(gaps, 95),
    mean: inPlay.reduce((a, b) => a + b, 0) / inPlay.length,
    busy: (100 * (busy1 - busy0)) / ((t1 - t0) / 1000),
    busyPerFrame: (1000 * (busy1 - busy0)) / (gaps.length + 1),
    cpu: (100 * (cpu1 - cpu0)) / ((t1 - t0) / 1000),
    samples,
  };
}

// A profile's time by where it went: each function's self time, summed by kind.
function whereTimeGoes(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const deltas = profile.timeDeltas;
  profile.samples.forEach((id, i) => {
    const node = byId.get(id);
    const frame = node.callFrame;
    const name = frame.functionName || '(anonymous)';
    const kind = frame.url.includes('.wasm') || /^\$|^wasm-function/.test(name) ? 'wasm'
      : name.startsWith('(') ? name
        : frame.url ? `script ${frame.url.split('/').pop()}` : `native ${name}`;
    const key = `${kind}|${name}`;
    self.set(key, (self.get(key) || 0) + (deltas[i + 1] ?? 0));
  });
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  const kinds = new Map();
  for (const [key, us] of self) {
    const kind = key.split('|')[0];
    kinds.set(kind, (kinds.get(kind) || 0) + us);
  }
  const share = (us) => `${((100 * us) / total).toFixed(1)} %`;
  console.log('    by kind: ' + [...kinds].sort((a, b) => b[1] - a[1]).map(([k, us]) => `${k} ${share(us)}`).join(', '));
  console.log('    top: ' + [...self].sort((a, b) => b[1] - a[1]).slice(0, 10)
    .map(([key, us]) => `${key.split('|')[1]} ${share(us)}`).join(', '));
}

const browser = await launch();
const browserCdp = await browser.newBrowserCDPSession();
const servers = await Promise.all(sites.map((site) => serve(site)));
const rows = [];
try {
  for (let run = 1; run <= runs; ++run) {
    for (const [i, site] of sites.entries()) {
      const normal = await intoPlay(browser, servers[i].url, 1);
      const plain = await play(normal.page, normal.cdp, false);
      await normal.page.close();
      const slowed = await intoPlay(browser, servers[i].url, 4);
      const slow = await play(slowed.page, slowed.cdp, profile);
      await slowed.page.close();
      rows.push({ site, run, first: normal.first, plain, slow });
      console.log(`run ${run}, ${site}: first frame ${normal.first.toFixed(0)} ms after navigation`);
      console.log(`  play, 10 s: ${plain.frames} frames, ${plain.median.toFixed(1)} ms apart (median), p95 ` +
        `${plain.p95.toFixed(1)} ms, mean ${plain.mean.toFixed(2)} ms in play; main thread busy ` +
        `${plain.busy.toFixed(1)} %, ${plain.busyPerFrame.toFixed(2)} ms a frame; its processor time ${plain.cpu.toFixed(1)} %`);
      console.log(`  slowed 4x, 10 s: ${slow.frames} frames, ${slow.median.toFixed(1)} ms apart (median), p95 ` +
        `${slow.p95.toFixed(1)} ms, mean ${slow.mean.toFixed(2)} ms in play; main thread busy ` +
        `${slow.busy.toFixed(1)} %, ${slow.busyPerFrame.toFixed(2)} ms a frame; its processor time ${slow.cpu.toFixed(1)} %`);
      if (slow.samples) whereTimeGoes(slow.samples);
    }
  }
} finally {
  await browser.close();
  for (const server of servers) await server.close();
}

// Side by side: each site's runs.
const f = (x) => x.toFixed(1).padStart(6);
console.log('\nsite / run                               busy %   cpu %  | slowed 4x: median   p95  busy %   cpu %');
for (const r of rows)
  console.log(`${`${r.site} #${r.run}`.padEnd(40)} ${f(r.plain.busy)}  ${f(r.plain.cpu)}  |            ${f(r.slow.median)} ${f(r.slow.p95)} ${f(r.slow.busy)}  ${f(r.slow.cpu)}`);
