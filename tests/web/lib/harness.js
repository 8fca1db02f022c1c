// What the web page's tests and benchmarks share: the page's folder served by python's static server
// on the loopback, headless Chromium with SwiftShader's WebGL driven through playwright-core, the
// desktop program for the reference answers, and PSNR through ImageMagick.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');

const SKIP = 77;

function skip(reason) {
  console.log(`SKIP: ${reason}`);
  process.exit(SKIP);
}

// Runs a test body, turning a thrown error into a failure with its message, and whatever the body
// started (servers, browsers) into nothing left running.
const cleanups = [];
function onCleanup(fn) { cleanups.push(fn); }
async function cleanupAll() {
  while (cleanups.length) {
    const fn = cleanups.pop();
    try { await fn(); } catch (e) { /* already gone */ }
  }
}
function main(body) {
  const stop = (signal) => { cleanupAll().finally(() => process.exit(128 + (signal === 'SIGINT' ? 2 : 15))); };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
  body().then(async () => { await cleanupAll(); console.log('PASS'); process.exit(0); },
    async (e) => { await cleanupAll(); console.error(`FAIL: ${e && e.stack ? e.stack : e}`); process.exit(1); });
}

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir || '.', name);
    try { fs.accessSync(candidate, fs.constants.X_OK); return candidate; } catch (e) { /* next */ }
  }
  return null;
}

// HALCYONE_CHROMIUM names the browser; otherwise the first Chromium on the PATH.
function findChromium() {
  if (process.env.HALCYONE_CHROMIUM) return process.env.HALCYONE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    const found = onPath(name);
    if (found) return found;
  }
  return null;
}

function playwright() {
  try {
    return require('playwright-core');
  } catch (e) {
    skip('playwright-core is not installed (npm ci in tests/web)');
  }
}

// Headless Chromium with SwiftShader's WebGL. It keeps its sandbox unless it runs as root, where
// Chromium will not start with one.
async function launchBrowser(extraArgs = []) {
  const executablePath = findChromium();
  if (!executablePath) skip('no Chromium found (set HALCYONE_CHROMIUM or put chromium on the PATH)');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'halcyone-chromium-'));
  const context = await playwright().chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    chromiumSandbox: !(process.getuid && process.getuid() === 0),
    viewport: { width: 800, height: 600 },
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required',
      // A test's page must not be slowed down for being in the background.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      ...extraArgs],
  });
  onCleanup(async () => { await context.close(); fs.rmSync(profile, { recursive: true, force: true }); });
  return context;
}

// python3 -m http.server, the plainest static server, on a free port of 127.0.0.1.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const python = onPath('python3');
    if (!python) skip('python3 is not on the PATH');
    const child = spawn(python, ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
      { detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
    onCleanup(() => stopGroup(child));
    let text = '';
    const timer = setTimeout(() => reject(new Error(`the static server did not start: ${text}`)), 30000);
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) { clearTimeout(timer); resolve({ origin: `http://127.0.0.1:${m[1]}`, url: `http://127.0.0.1:${m[1]}/` }); }
    });
    child.stderr.on('data', () => {});  // the request log
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`the static server ended (${code}): ${text}`)); });
  });
}

function stopGroup(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', resolve);
    try { process.kill(-child.pid, 'SIGTERM'); } catch (e) { resolve(); }
  });
}

function scratchDir(name) {
  const base = process.env.HALCYONE_WEB_TEST_DIR || os.tmpdir();
  fs.mkdirSync(base, { recursive: true });
  const dir = fs.mkdtempSync(path.join(base, `${name}-`));
  if (!process.env.HALCYONE_WEB_KEEP) onCleanup(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// A copy of the page's folder (links to its files) whose data/ is the given media folder, less the
// names in `without`, with the files in `broken` (name -> bytes) in place of theirs.
function siteWithMedia(dist, media, without = [], broken = {}) {
  const site = scratchDir('site');
  for (const entry of fs.readdirSync(dist)) {
    if (entry === 'data') continue;
    fs.symlinkSync(path.resolve(dist, entry), path.join(site, entry));
  }
  fs.mkdirSync(path.join(site, 'data'));
  for (const name of fs.readdirSync(media)) {
    if (without.includes(name)) continue;
    if (name in broken) fs.writeFileSync(path.join(site, 'data', name), broken[name]);
    else fs.symlinkSync(path.resolve(media, name), path.join(site, 'data', name));
  }
  return site;
}

// Short sample media from the desktop build's generator: both songs last `seconds`.
function makeMedia(makeMediaProgram, seconds) {
  const dir = path.join(scratchDir('media'), 'data');
  const r = spawnSync(makeMediaProgram, [dir, '--seconds', String(seconds)], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`make-media failed: ${r.stderr}`);
  return dir;
}

function runProgram(program, args) {
  const r = spawnSync(program, args, { encoding: 'utf8', maxBuffer: 64 << 20,
    env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  if (r.error) throw r.error;
  if (r.status !== 0) throw new Error(`${path.basename(program)} ${args.join(' ')}: status ${r.status}: ${r.stderr}`);
  return r.stdout;
}

// Whatever the page says on the console and every address it asks for, to check afterwards.
function watchPage(page, allowedPrefix) {
  const seen = { errors: [], outside: [], requests: [], failed: [] };
  page.on('console', (m) => { if (m.type() === 'error') seen.errors.push(m.text()); });
  page.on('pageerror', (e) => seen.errors.push(String(e)));
  page.on('request', (r) => {
    seen.requests.push(r.url());
    if (!r.url().startsWith(allowedPrefix) && !r.url().startsWith('data:') && !r.url().startsWith('blob:'))
      seen.outside.push(r.url());
  });
  page.on('requestfailed', (r) => seen.failed.push(`${r.url()} ${r.failure() && r.failure().errorText}`));
  return seen;
}

// Waits until <body data-state> is one of `states`; an error state that was not asked for fails at
// once with the page's own line.
async function waitState(page, states, timeoutMs) {
  const wanted = [].concat(states);
  await page.waitForFunction((w) => {
    const s = document.body && document.body.dataset.state;
    return w.includes(s) || s === 'error';
  }, wanted, { timeout: timeoutMs, polling: 50 });
  const state = await page.evaluate(() => document.body.dataset.state);
  if (!wanted.includes(state)) {
    const line = await page.evaluate(() => document.getElementById('error').textContent);
    throw new Error(`the page went to data-state="${state}" (wanted ${wanted.join(' or ')}): ${line}`);
  }
  return state;
}

// PSNR in dB of two pictures of one size (Infinity when they are equal).
function psnr(a, b) {
  const compare = onPath('compare');
  if (!compare) skip('ImageMagick compare is not installed');
  const r = spawnSync(compare, ['-metric', 'PSNR', a, b, 'null:'], { encoding: 'utf8' });
  const text = (r.stderr || '').trim();
  if (/^inf/i.test(text)) return Infinity;
  const value = parseFloat(text);
  if (Number.isNaN(value)) throw new Error(`compare ${a} ${b}: ${text}`);
  return value;
}

// The picture as the page shows it, over its black background (a canvas may carry alpha).
function flattenOverBlack(file) {
  const convert = onPath('convert');
  if (!convert) skip('ImageMagick convert is not installed');
  const r = spawnSync(convert, [file, '-background', 'black', '-alpha', 'remove', '-alpha', 'off', file], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`convert ${file}: ${r.stderr}`);
}

// Two pictures beside each other, for a person to look at.
function sideBySide(a, b, out) {
  const montage = onPath('convert');
  if (montage) spawnSync(montage, [a, b, '+append', out]);
}

function decodeDataURL(url) {
  const comma = url.indexOf(',');
  return Buffer.from(url.slice(comma + 1), 'base64');
}

function args(names) {
  const values = process.argv.slice(2);
  if (values.length < names.length) {
    console.error(`usage: ${path.basename(process.argv[1])} ${names.map((n) => n.toUpperCase()).join(' ')}`);
    process.exit(2);
  }
  const out = {};
  names.forEach((n, i) => { out[n] = values[i]; });
  return out;
}

function distReady(dist) {
  for (const f of ['index.html', 'page.js', 'halcyone.js', 'halcyone.wasm'])
    if (!fs.existsSync(path.join(dist, f))) skip(`the web build is missing ${f} in ${dist} (run scripts/build-web)`);
}

// What every page test is given (the page's folder, the desktop program, its media generator), once
// the page's folder is known to hold a build.
function pageTestArgs() {
  const given = args(['dist', 'program', 'makemedia']);
  distReady(given.dist);
  return given;
}

// The page's folder with sample media whose songs last `seconds`, served.
async function serveWithMedia(dist, makeMediaProgram, seconds) {
  const media = makeMedia(makeMediaProgram, seconds);
  const server = await serve(siteWithMedia(dist, media));
  return { media, server };
}

// A tab of a fresh browser, watched (see watchPage) from its first request.
async function watchedTab(allowedPrefix, extraArgs = []) {
  const browser = await launchBrowser(extraArgs);
  const page = await browser.newPage();
  return { browser, page, seen: watchPage(page, allowedPrefix) };
}

module.exports = {
  SKIP, skip, main, onCleanup, findChromium, launchBrowser, serve, scratchDir, siteWithMedia, makeMedia,
  runProgram, watchPage, waitState, psnr, flattenOverBlack, sideBySide, decodeDataURL, args, distReady,
  pageTestArgs, serveWithMedia, watchedTab,
};
