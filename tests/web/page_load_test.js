// The page from a plain static server: it reaches its Play button with no console error and asks
// for nothing outside its own folder, and its credits page links only to files that are there.
'use strict';
const h = require('./lib/harness');

const { dist } = h.pageTestArgs();

h.main(async () => {
  const server = await h.serve(dist);
  const { page, seen } = await h.watchedTab(server.url);

  await page.goto(`${server.url}index.html?seed=42`);
  await h.waitState(page, 'ready', 120000);
  const shown = await page.evaluate(() => ({
    title: document.title,
    seed: document.getElementById('seed').textContent,
    link: document.getElementById('seed-link').getAttribute('href'),
    play: !document.getElementById('play').closest('[hidden]'),
  }));
  if (shown.title !== 'Halcyone :: Mirelight') throw new Error(`title: ${shown.title}`);
  if (shown.seed !== '42' || shown.link !== '?seed=42') throw new Error(`seed shown: ${JSON.stringify(shown)}`);
  if (!shown.play) throw new Error('the Play button is not shown');

  // The folder's root serves the page too (index.html is what a host opens).
  await page.goto(server.url);
  await h.waitState(page, 'ready', 120000);
  const seed = await page.evaluate(() => document.getElementById('seed').textContent);
  if (!/^[0-9]+$/.test(seed)) throw new Error(`a run without ?seed shows no seed: "${seed}"`);

  // Every link of the credits page resolves inside the folder.
  await page.goto(`${server.url}notes.html`);
  const links = await page.evaluate(() => [...document.querySelectorAll('a[href]')].map((a) => a.href));
  for (const link of links) {
    if (!link.startsWith(server.url)) throw new Error(`the credits page links outside its folder: ${link}`);
    const r = await page.request.get(link);
    if (!r.ok()) throw new Error(`the credits page links to ${link}, which answers ${r.status()}`);
  }
  const text = await page.evaluate(() => document.body.innerText);
  if (!/mpg123/.test(text) || !/LGPL/.test(text)) throw new Error('the credits page does not say how mpg123 is licensed');

  if (seen.errors.length) throw new Error(`console errors: ${seen.errors.join(' | ')}`);
  if (seen.outside.length) throw new Error(`requests outside the folder: ${seen.outside.join(' ')}`);
  if (seen.failed.length) throw new Error(`failed requests: ${seen.failed.join(' ')}`);
  console.log(`${seen.requests.length} requests, all inside ${server.url}`);
});
