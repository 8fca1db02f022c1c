// Still frames of the page (?seed=N&t=SECONDS&size=WxH) against the desktop's --frames of the same
// seed, time and size without anti-aliasing: the first frame after loading, both effects, the switch
// between them and the end fade. Another rasteriser draws them, so they are compared by PSNR; the
// pairs are kept side by side in the test's folder (HALCYONE_WEB_KEEP=1) for a person to look at.
//
// WebGL draws lines one pixel wide and aliased; the browser build draws the desktop's smooth and
// two-pixel lines as quads with the desktop driver's coverage (platform/web/line_quads.cpp), which
// matches them closely but not pixel for pixel where hundreds of the dissolve's half-transparent
// traces cross, each writing depth over its whole quad, so that a sub-pixel difference in one decides
// which of the others show behind it (28.3 to 33.7 dB measured). Frames in the thick of effect two
// are held to a lower bound, which the same camera, boxes, light and fog still give and another shot
// or another run would not; every other frame is held to the full bound.
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('./lib/harness');

const { dist, program, makemedia } = h.pageTestArgs();

const MIN_PSNR = 30;
const MIN_PSNR_DENSE_TRACES = 27;
const SIZE = [320, 240];
const FPS = 60;

// The times of a run worth looking at, from its plan.
function timesOf(plan) {
  const [one, two] = plan.effectWindow;
  // [what, time, whether the dissolve's traces crowd the picture]
  return [
    ['first frame', 0, false],
    ['effect one', Math.round(one.endMs * 0.55), false],
    ['switch', one.endMs, false],
    ['effect two', Math.round((two.startMs + two.endMs) / 2), true],
    ['end fade', two.endMs - 900, false],
  ];
}

h.main(async () => {
  const { media, server } = await h.serveWithMedia(dist, makemedia, 6);
  const { page, seen } = await h.watchedTab(server.url);
  const out = h.scratchDir('still-frames');
  const results = [];
  for (const seed of [7, 42, 90210]) {
    const plan = JSON.parse(h.runProgram(program, ['--print-plan', '--seed', String(seed), '--data', media]));
    for (const [what, ms, denseTraces] of timesOf(plan)) {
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
      results.push({ seed, what, ms, db, min: denseTraces ? MIN_PSNR_DENSE_TRACES : MIN_PSNR });
      console.log(`seed ${seed} ${what} (${ms} ms): ${db.toFixed(2)} dB`);
    }
  }
  console.log(`frames in ${out}`);
  const bad = results.filter((r) => !(r.db >= r.min));
  if (bad.length) {
    throw new Error(`below the bound: ${bad.map((r) => `seed ${r.seed} ${r.what} ${r.db.toFixed(2)} < ${r.min} dB`).join(', ')}`);
  }
  if (seen.errors.length) throw new Error(`console errors: ${seen.errors.join(' | ')}`);
});
