// ?seed=N&plan shows the same run plan, byte for byte, as the desktop program's --print-plan with the
// same media, for a table of seeds (the largest and 0 among them).
'use strict';
const h = require('./lib/harness');

const { dist, program, makemedia } = h.pageTestArgs();

const SEEDS = [0, 1, 42, 31337, 2024061, 4294967295];

h.main(async () => {
  const { media, server } = await h.serveWithMedia(dist, makemedia, 6);
  const { page, seen } = await h.watchedTab(server.url);
  for (const seed of SEEDS) {
    const desktop = h.runProgram(program, ['--print-plan', '--seed', String(seed), '--data', media]).replace(/\n$/, '');
    await page.goto(`${server.url}index.html?seed=${seed}&plan`);
    await h.waitState(page, 'plan', 120000);
    const shown = await page.evaluate(() => document.getElementById('plan').textContent);
    if (shown !== desktop) {
      let at = 0;
      while (at < shown.length && shown[at] === desktop[at]) at++;
      throw new Error(`seed ${seed}: the page's plan differs from the desktop's at character ${at}:\n` +
        `page:    ${shown.slice(Math.max(0, at - 60), at + 60)}\ndesktop: ${desktop.slice(Math.max(0, at - 60), at + 60)}`);
    }
    JSON.parse(shown);
    console.log(`seed ${seed}: ${shown.length} characters, equal`);
  }
  if (seen.errors.length) throw new Error(`console errors: ${seen.errors.join(' | ')}`);
});
