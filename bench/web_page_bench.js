// The web page's costs, in one run:
//  - transfer size: the program (WebAssembly and scripts) and the page gzipped, against a goal of 2 MB,
//    and the media beside them (all of data/, and what one run fetches);
//  - the time from opening the page to its Play button and, with Play pressed at once, to the first
//    frame of the scene, over the loopback from python's static server;
//  - frames per second in headless Chromium (SwiftShader) against the native program (Mesa llvmpipe,
//    --render) at 640x480 without anti-aliasing, on the same seed and the same stretch of each
//    effect, as a ratio.
// Run (after scripts/build release, scripts/build-web and npm ci in tests/web):
//   node bench/web_page_bench.js [DIST [PROGRAM [MAKE_MEDIA]]]
// Defaults: dist/halcyone-web, build/release/halcyone, build/release/tools/make-media.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');

const root = path.resolve(__dirname, '..');
const h = require(path.join(root, 'tests', 'web', 'lib', 'harness'));

const dist = path.resolve(process.argv[2] || path.join(root, 'dist', 'halcyone-web'));
const program = path.resolve(process.argv[3] || path.join(root, 'build', 'release', 'halcyone'));
const makeMedia = path.resolve(process.argv[4] || path.join(root, 'build', 'release', 'tools', 'make-media'));
h.distReady(dist);

const SEED = 42;
const MB = 1024 * 1024;
const WIDTH = 640;
const HEIGHT = 480;
const STRETCH_S = 4;  // seconds of each effect measured

function gzipSize(file) { return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length; }

function folderBytes(dir) {
  let total = 0;
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    total += e.isDirectory() ? folderBytes(p) : fs.statSync(p).size;
  }
  return total;
}

function transferSize() {
  const files = fs.readdirSync(dist).filter((f) => /\.(wasm|js|html|css)$/.test(f));
  let raw = 0;
  let gz = 0;
  const rows = [];
  for (const f of files) {
    const p = path.join(dist, f);
    const size = fs.statSync(p).size;
    const g = gzipSize(p);
    raw += size;
    gz += g;
    rows.push(`    ${f.padEnd(22)} ${(size / 1024).toFixed(0).padStart(6)} KB, gzipped ${(g / 1024).toFixed(0).padStart(6)} KB`);
  }
  console.log('transfer size (program and page):');
  rows.forEach((r) => console.log(r));
  console.log(`    total ${(raw / MB).toFixed(2)} MB, gzipped ${(gz / MB).toFixed(2)} MB (goal <= 2 MB: ${gz <= 2 * MB ? 'met' : 'missed'})`);
  const media = path.join(dist, 'data');
  if (fs.existsSync(media)) console.log(`    media beside it (data/): ${(folderBytes(media) / MB).toFixed(1)} MB`);
}

// Bytes of each response the page received, from their Content-Length.
function countBytes(page, into) {
  page.on('response', async (r) => {
    const n = Number(r.headers()['content-length'] || 0);
    into.total += n;
    if (r.url().includes('/data/')) into.media += n;
  });
}

async function timeToScene(browser, url) {
  const page = await browser.newPage();
  const bytes = { total: 0, media: 0 };
  countBytes(page, bytes);
  const opened = Date.now();
  await page.goto(`${url}index.html?seed=${SEED}`);
  await h.waitState(page, 'ready', 300000);
  const ready = Date.now();
  await page.click('#play');
  await h.waitState(page, 'playing', 300000);
  const playing = Date.now();
  await page.keyboard.press('Escape');
  await h.waitState(page, 'ended', 60000);
  await page.close();
  console.log(`time to the first frame of the scene (seed ${SEED}, loopback, full sample media):`);
  console.log(`    open -> Play button ${(ready - opened) / 1000} s; Play -> first scene frame ${(playing - ready) / 1000} s; ` +
    `${(playing - opened) / 1000} s in all`);
  console.log(`    fetched ${(bytes.total / MB).toFixed(2)} MB, of which media ${(bytes.media / MB).toFixed(2)} MB`);
}

// The native program's frame rate over [fromMs, toMs) at 640x480, from its own progress line.
function nativeFps(media, fromMs, toMs) {
  const out = path.join(h.scratchDir('bench-render'), 'stretch.mkv');
  const r = spawnSync(program, ['--render', out, '--seed', String(SEED), '--data', media, '--size', `${WIDTH}x${HEIGHT}`,
    '--fsaa', '0', '--fps', '60', '--from', String(fromMs), '--to', String(toMs)], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`native render failed: ${r.stderr}`);
  const lines = r.stderr.split(/[\r\n]+/).filter((l) => /frames\s+[0-9.]+ fps/.test(l));
  const m = /([0-9.]+) fps/.exec(lines[lines.length - 1] || '');
  if (!m) throw new Error(`no frame rate in the native render's progress: ${r.stderr.slice(-400)}`);
  return Number(m[1]);
}

// Frames the page draws per second while the demo's time crosses [fromMs, toMs): the browser's
// animation frames counted, the demo's time taken as the time since the scene began (the demo
// clock follows the wall clock when there is no sound).
async function webFps(browser, url, fromMs, toMs) {
  const page = await browser.newPage();
  await page.setViewportSize({ width: WIDTH, height: HEIGHT });
  await page.addInitScript(() => {
    window.__frames = [];
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((t) => { window.__frames.push(performance.now()); cb(t); });
  });
  await page.goto(`${url}index.html?seed=${SEED}`);
  await h.waitState(page, 'ready', 300000);
  await page.evaluate(() => { document.querySelector('.bar').style.display = 'none'; });
  await page.uncheck('#sound');
  await page.selectOption('#fsaa', '0');
  await page.click('#play');
  await h.waitState(page, 'playing', 300000);
  const start = await page.evaluate(() => performance.now());
  await page.waitForFunction((until) => performance.now() >= until, start + toMs, { timeout: toMs + 120000, polling: 200 });
  const result = await page.evaluate(([a, b]) => {
    const inside = window.__frames.filter((t) => t >= a && t < b);
    const canvas = document.getElementById('canvas');
    return { frames: inside.length, size: `${canvas.width}x${canvas.height}` };
  }, [start + fromMs, start + toMs]);
  await page.close();
  return { fps: result.frames / ((toMs - fromMs) / 1000), size: result.size };
}

h.main(async () => {
  transferSize();
  const server = await h.serve(dist);
  const browser = await h.launchBrowser(['--disable-gpu-vsync', '--disable-frame-rate-limit']);
  await timeToScene(browser, server.url);

  // The stretches, on media short enough to reach effect two soon: the same media for both sides.
  const media = h.makeMedia(makeMedia, 12);
  const site = await h.serve(h.siteWithMedia(dist, media));
  const plan = JSON.parse(h.runProgram(program, ['--print-plan', '--seed', String(SEED), '--data', media]));
  const [one, two] = plan.effectWindow;
  const stretches = [['effect one', one.startMs + 1000], ['effect two', two.startMs + 1000]];
  console.log(`frames per second at ${WIDTH}x${HEIGHT}, no anti-aliasing, seed ${SEED}, ${STRETCH_S} s of each effect:`);
  for (const [what, from] of stretches) {
    const to = from + STRETCH_S * 1000;
    const native = nativeFps(media, from, to);
    const web = await webFps(browser, site.url, from, to);
    console.log(`    ${what} (${from}-${to} ms): headless Chromium ${web.fps.toFixed(1)} fps (canvas ${web.size}), ` +
      `native ${native.toFixed(1)} fps; web/native ${(web.fps / native).toFixed(2)}`);
  }
});
