// Still frames of the page (?seed=N&t=SECONDS&size=WxH) against the desktop's --frames of the same
// seed, time and size without anti-aliasing: the first frame after loading, both effects, the switch
// between them and the end fade. Another rasteriser draws them, so they are compared by PSNR; the
// pairs are kept side by side in the test's folder (HALCYONE_WEB_KEEP=1) for a person to look at.
//
// The thick of effect two is the hardest frame: hundreds of the dissolve's half-transparent traces
// cross there, drawn by the browser build as the desktop driver's smooth lines would be
// (platform/web/line_quads.cpp), each writing depth over its whole quad, so that a pixel that the
// two rasterisers decide differently at a quad's edge can hide another trace or box behind it.
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('./lib/harness');

const { dist, program, makemedia } = h.pageTestArgs();

const MIN_PSNR = 30;
const SIZE = [320, 240];
const FPS = 60;

// The times of a run worth looking at, from its plan.
function timesOf(plan) {
  const [one, two] = plan.effectWindow;
  return [
    ['first frame', 0],
    ['effect one', Math.round(one.endMs * 0.55)],
    ['switch', one.endMs],
    ['effect two', Math.round((two.startMs + two.endMs) / 2)],
    ['end fade', two.endMs - 900],
  ];
}

h.main(async () => {
  const { media, server } = await h.serveWithMedia(dist, makemedia, 6);
  const { page, seen } = await h.watchedTab(server.url);
  const out = h.scratchDir('still-frames');
  const results = [];
  for (const seed of [7, 42, 90210]) {
    const plan = JSON.parse(h.runProgram(program, ['--print-plan', '--seed', String(seed), '--data', media]));
    for (const [what, ms] of timesOf(plan)) {
      const name = `seed${seed}-${ms}ms`;
      // The desktop's frame: the first one at or after the time.
      const frames = path.join(out, `${name}-desktop`);
      h.runProgram(program, ['--frames', frames, '--seed', String(seed), '--data', media,
        '--size', `${SIZE[0]}x${SIZE[1]}`, '--fsaa', '0', '--fps', String(FPS), '--from', String(ms), '--to', String(ms + 17)]);
      const desktop = path.join(out, `${name}-desktop.png`);
      fs.renameSync(path.join(frames, '0000000.png'), desktop);

      await page.goto(`${server.url}index.html?seed=${seed}&t=${(ms / 1000).toFixed(3)}&size=${SIZE[0]}x${SIZE[1]}`);
      await h.waitState(page, 'still', 300000);
      const web = path.join(out, `${name}-web.png`);
      fs.writeFileSync(web, h.decodeDataURL(await page.evaluate(() => window.halcyonePage.stillDataURL)));
      // Both as a viewer sees them: a canvas may carry alpha, which the page shows over black.
      h.flattenOverBlack(web);
      h.flattenOverBlack(desktop);
      h.sideBySide(desktop, web, path.join(out, `${name}-desktop+web.png`));
      const db = h.psnr(desktop, web);
      results.push({ seed, what, ms, db });
      console.log(`seed ${seed} ${what} (${ms} ms): ${db.toFixed(2)} dB`);
    }
  }
  console.log(`frames in ${out}`);
  const bad = results.filter((r) => !(r.db >= MIN_PSNR));
  if (bad.length) {
    throw new Error(`below the bound: ${bad.map((r) => `seed ${r.seed} ${r.what} ${r.db.toFixed(2)} < ${MIN_PSNR} dB`).join(', ')}`);
  }
  if (seen.errors.length) throw new Error(`console errors: ${seen.errors.join(' | ')}`);
});
