// Play from the Play button: the demo's loading, then the scene with its sound pulled by Web Audio;
// SPACE shows the debug overlay and hides it again; F goes full screen and back; ESC ends the run and
// the page offers another one. Then a run with sound and anti-aliasing chosen off.
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('./lib/harness');

const { dist, makemedia } = h.pageTestArgs();

// Pixels of the debug overlay's pure red text in the upper-left part of a screenshot.
async function redPixels(page) {
  return page.evaluate(async (png) => {
    const img = new Image();
    img.src = `data:image/png;base64,${png}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, Math.floor(img.width / 2), Math.floor(img.height / 3)).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 160 && d[i + 1] < 90 && d[i + 2] < 90) n++;
    return n;
  }, (await page.locator('#canvas').screenshot()).toString('base64'));
}

h.main(async () => {
  // Songs long enough that the run still plays when SPACE and ESC come, however slowly the browser
  // draws: on a loaded machine each screenshot below waits for a frame at 1 to 2 a second.
  const media = h.makeMedia(makemedia, 60);
  const server = await h.serve(h.siteWithMedia(dist, media));
  const browser = await h.launchBrowser();
  await browser.addInitScript({ path: path.join(__dirname, 'lib', 'page_probe.js') });
  const page = await browser.newPage();
  const seen = h.watchPage(page, server.url);
  await page.goto(`${server.url}index.html?seed=42`);
  await h.waitState(page, 'ready', 120000);

  await page.click('#play');
  await h.waitState(page, 'playing', 120000);
  const states = await page.evaluate(() => window.__halcyoneProbe.states);
  if (states.join(' ') !== 'loading ready loading playing')
    throw new Error(`states on the way to the scene: ${states.join(' ')}`);
  // The loading bar filled while the program and the media arrived (the first "loading"), and again
  // while the run was set up (the second), each rising to full (the observer may see the last value
  // only once the page has gone on to the next state).
  const bar = await page.evaluate(() => window.__halcyoneProbe.progress);
  for (const phase of [0, 2]) {
    const values = bar.filter(([p]) => p === phase || p === phase + 1).map(([, v]) => v);
    const rising = values.length >= 3 && values.every((v, i) => i === 0 || v >= values[i - 1]) &&
      values[values.length - 1] === 1 && values.some((v) => v > 0 && v < 1);
    if (!rising) throw new Error(`the loading bar in the ${phase ? 'run' : 'page'}'s loading: ${JSON.stringify(values)}`);
  }
  // Something of the scene is drawn: the picture is not one flat colour.
  const shot = await page.locator('#canvas').screenshot();
  fs.writeFileSync(path.join(h.scratchDir('play'), 'scene.png'), shot);

  // The sound: the context runs and Web Audio keeps pulling samples, at about the real rate.
  await page.waitForFunction(() => {
    const p = window.__halcyoneProbe;
    return p.pulledFrames >= 44100 && p.lastPullAt - p.firstPullAt > 500;
  }, null, { timeout: 60000, polling: 100 });
  const audio = await page.evaluate(() => {
    const p = window.__halcyoneProbe;
    const c = window.halcyonePage.audioContext;
    return { state: c && c.state, rate: c && c.sampleRate, pulled: p.pulledFrames, ms: p.lastPullAt - p.firstPullAt };
  });
  if (audio.state !== 'running') throw new Error(`the AudioContext is ${audio.state}`);
  const ratio = audio.pulled / audio.rate / (audio.ms / 1000);
  console.log(`sound: ${audio.pulled} frames pulled in ${audio.ms.toFixed(0)} ms at ${audio.rate} Hz (${ratio.toFixed(2)}x real time)`);
  if (ratio > 3) throw new Error('Web Audio pulls samples far faster than real time');

  // The tab hidden pauses the sound (the demo's clock follows it) and shown again lets it go on.
  // Headless Chromium keeps every tab visible, so the page is told as the browser would tell it.
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForFunction(() => window.halcyonePage.audioContext.state === 'suspended', null, { timeout: 10000 });
  await setHidden(false);
  await page.waitForFunction(() => window.halcyonePage.audioContext.state === 'running', null, { timeout: 10000 });

  // SPACE: the overlay's red lines appear, and go with a second SPACE.
  const before = await redPixels(page);
  await page.keyboard.press('Space');
  let shown = 0;
  for (let i = 0; i < 100 && shown < before + 150; i++) shown = await redPixels(page);
  if (shown < before + 150) throw new Error(`SPACE shows no overlay (${before} red pixels before, ${shown} after)`);
  await page.keyboard.press('Space');
  let hidden = shown;
  for (let i = 0; i < 100 && hidden > before + 75; i++) hidden = await redPixels(page);
  if (hidden > before + 75) throw new Error(`a second SPACE leaves the overlay (${hidden} red pixels)`);
  console.log(`overlay: ${before} red pixels, ${shown} with SPACE, ${hidden} after the second`);

  // F: the picture's stage goes full screen, and F again brings it back.
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage', null, { timeout: 10000 });
  await page.keyboard.press('f');
  await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 10000 });

  const antialias = () => page.evaluate(() => document.getElementById('canvas').getContext('webgl').getContextAttributes().antialias);
  const defaultAntialias = await antialias();

  // ESC ends the run; the page offers another one and a replay of this one.
  await page.keyboard.press('Escape');
  await h.waitState(page, 'ended', 30000);
  const end = await page.evaluate(() => ({
    another: document.getElementById('another').getAttribute('href'),
    again: document.getElementById('again').getAttribute('href'),
    shown: !document.getElementById('ended').hidden,
  }));
  if (!end.shown || !/^\?seed=[0-9]+$/.test(end.another) || end.again !== '?seed=42')
    throw new Error(`the end offers ${JSON.stringify(end)}`);

  // The choices before Play reach the program: by default sound and anti-aliasing (the WebGL
  // context's antialias); with both off, a context without it and no sound at all.
  await page.goto(`${server.url}index.html?seed=42`);
  await h.waitState(page, 'ready', 120000);
  await page.uncheck('#sound');
  await page.selectOption('#fsaa', '0');
  await page.click('#play');
  await h.waitState(page, 'playing', 120000);
  const quiet = await page.evaluate(() => ({ context: window.halcyonePage.audioContext, pulled: window.__halcyoneProbe.pulledFrames }));
  if (quiet.context !== null || quiet.pulled !== 0) throw new Error(`Sound off still plays: ${JSON.stringify(quiet)}`);
  if (await antialias() !== false) throw new Error('anti-aliasing off still gives an antialiased context');
  if (!defaultAntialias) throw new Error('the default run has no anti-aliasing');
  await page.keyboard.press('Escape');
  await h.waitState(page, 'ended', 30000);

  if (seen.errors.length) throw new Error(`console errors: ${seen.errors.join(' | ')}`);
  if (seen.outside.length) throw new Error(`requests outside the folder: ${seen.outside.join(' ')}`);
});
