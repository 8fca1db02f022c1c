// What can go wrong before or during a run: a bad parameter in the address, a browser without
// WebGL, a song and a picture missing from the folder. Each gives one line in the page (an error
// with data-state="error", or the desktop's warning while the demo goes on).
'use strict';
const h = require('./lib/harness');

const { dist, program, makemedia } = h.pageTestArgs();

// Each address, and a word its one line must contain.
const BAD_ADDRESSES = [
  ['seed=abc', 'seed='],
  ['seed=-1', 'seed='],
  ['seed=4294967296', 'seed='],
  ['seed=1.5', 'seed='],
  ['seed=', 'seed='],
  ['seed=3&t=abc', 't='],
  ['seed=3&t=-2', 't='],
  ['seed=3&t=1.23456', 't='],
  ['seed=3&t=1&size=640', 'size='],
  ['seed=3&t=1&size=8x8', 'size='],
  ['seed=3&t=1&size=640x480x2', 'size='],
  ['seed=3&t=1&size=640x480&fps=0', 'fps='],
  ['seed=3&t=1&size=640x480&fps=241', 'fps='],
  ['seed=3&size=640x480', 't='],
  ['seed=3&plan&t=1', 'plan'],
];

async function errorLine(page) {
  return page.evaluate(() => ({
    line: document.getElementById('error').textContent,
    visible: !document.getElementById('error').hidden,
  }));
}

h.main(async () => {
  const { media, server } = await h.serveWithMedia(dist, makemedia, 6);

  // Bad parameters are refused before the program is even fetched.
  {
    const { page, seen } = await h.watchedTab(server.url);
    for (const [query, word] of BAD_ADDRESSES) {
      await page.goto(`${server.url}index.html?${query}`);
      await h.waitState(page, 'error', 30000).catch(() => {});
      const state = await page.evaluate(() => document.body.dataset.state);
      const { line, visible } = await errorLine(page);
      if (state !== 'error' || !visible || !line.includes(word) || line.includes('\n'))
        throw new Error(`?${query}: data-state="${state}", line "${line}"`);
    }
    if (seen.requests.some((u) => u.endsWith('.wasm'))) throw new Error('a bad address still fetched the program');
    // The largest seed is a good one.
    await page.goto(`${server.url}index.html?seed=4294967295`);
    await h.waitState(page, 'ready', 120000);
    if (seen.errors.length) throw new Error(`console errors: ${seen.errors.join(' | ')}`);
  }

  // A still frame after the run's end: only the program knows the end; it says so, and the page
  // goes to the error state with the reason shown.
  {
    const browser = await h.launchBrowser();
    const page = await browser.newPage();
    await page.goto(`${server.url}index.html?seed=3&t=999&size=320x240`);
    await h.waitState(page, 'error', 120000).catch(() => {});
    const state = await page.evaluate(() => document.body.dataset.state);
    const shown = await page.evaluate(() => document.body.innerText);
    if (state !== 'error' || !/beyond the end of the demo/.test(shown))
      throw new Error(`t= after the end: data-state="${state}", the page says: ${shown}`);
    await browser.close();
  }

  // A browser without WebGL, either way Chromium can be told so.
  for (const flag of ['--disable-webgl', '--disable-3d-apis']) {
    const browser = await h.launchBrowser([flag]);
    const page = await browser.newPage();
    await page.goto(`${server.url}index.html?seed=1`);
    await h.waitState(page, 'error', 60000).catch(() => {});
    const state = await page.evaluate(() => document.body.dataset.state);
    const { line, visible } = await errorLine(page);
    if (state !== 'error' || !visible || !/WebGL/.test(line)) throw new Error(`${flag}: data-state="${state}", line "${line}"`);
    await browser.close();
  }

  // The first song of the run and the logo card missing, a credit card that is no JPEG: the
  // desktop's warnings in the page, and the demo plays on.
  const plan = JSON.parse(h.runProgram(program, ['--print-plan', '--seed', '5', '--data', media]));
  const song = `${plan.songIndex[0] + 1}.mp3`;
  const gappy = await h.serve(h.siteWithMedia(dist, media, [song, 'halcyone.jpg'],
    { 'code.jpg': Buffer.from('this is no picture\n'.repeat(20)) }));
  const { page, seen } = await h.watchedTab(gappy.url);
  await page.goto(`${gappy.url}index.html?seed=5`);
  await h.waitState(page, 'ready', 120000);
  await page.click('#play');
  await h.waitState(page, 'playing', 120000);
  const warnings = await page.evaluate(() => [...document.querySelectorAll('#warnings li')].map((li) => li.textContent));
  const expect = [`song "/data/${song}": cannot be played`, 'picture "/data/halcyone.jpg": cannot be read',
    'picture "/data/code.jpg"'];
  for (const e of expect)
    if (!warnings.some((w) => w.includes(e))) throw new Error(`no warning "${e}" in the page: ${JSON.stringify(warnings)}`);
  if (await page.evaluate(() => document.getElementById('warnings').hidden)) throw new Error('the warnings are hidden');
  // Still playing a while later: the picture goes on (the page would be in "error" or "ended").
  await page.waitForFunction(() => window.halcyonePage.current === 'playing', null, { timeout: 10000 });
  await page.keyboard.press('Escape');
  await h.waitState(page, 'ended', 30000);
  if (seen.outside.length) throw new Error(`requests outside the folder: ${seen.outside.join(' ')}`);
  console.log(`warnings shown: ${warnings.join(' | ')}`);
});
