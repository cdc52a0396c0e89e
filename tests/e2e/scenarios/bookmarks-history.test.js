'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../lib/world');
const { SITES, PAGES } = require('../lib/fixtures');

const star = "document.getElementById('star').textContent";

test('the star bookmarks a page and about:bookmarks lists and removes it', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  await b.waitHome();
  const url = world.webUrl('/');
  await b.navigate(url);
  await b.waitContent("document.getElementById('hello') !== null", 'the web page');
  assert.equal(await (await b.toolbar()).eval(star), '☆');

  await b.clickToolbar('star');
  await b.waitToolbar(`${star} === '★'`, 'the filled star');
  await b.navigate('about:bookmarks');
  await b.waitContent("document.querySelector('.rtitle') !== null", 'a bookmark row');
  const rows = await (await b.content()).eval(
    "[...document.querySelectorAll('.row')].map((r) => [r.querySelector('.rtitle').textContent, r.querySelector('.rurl').textContent])",
  );
  assert.deepEqual(rows, [[`web.localhost:${world.web.port}`, url]]);
  assert.equal(await (await b.toolbar()).eval(star), '☆', 'the star is off on internal pages');
  await b.screenshot('bookmarks');

  // A row opens its page; the star is on there again.
  await b.clickContent('.row');
  await b.waitContent("document.getElementById('hello') !== null", 'the bookmarked page');
  await b.waitToolbar(`${star} === '★'`, 'the filled star on the bookmarked page');

  await b.navigate('about:bookmarks');
  await b.clickContent('.rowx .x');
  await b.waitContent(
    "document.querySelector('.desc')?.textContent === 'No bookmarks yet. Click the star in the toolbar to bookmark a page.'",
    'the empty bookmarks page',
  );
});

test('about:history lists visits newest first and clears them', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  await b.waitHome();
  // Visits are kept to the second: let one pass so the order is defined.
  await new Promise((r) => setTimeout(r, 1100));
  await b.navigate(world.webUrl('/page2'));
  await b.waitContent("document.getElementById('second') !== null", 'the second page');
  await b.navigate('about:history');
  await b.waitContent("document.querySelectorAll('.row').length >= 2", 'two history rows');
  const rows = await (await b.content()).eval("[...document.querySelectorAll('.row .rurl')].map((e) => e.textContent)");
  assert.deepEqual(rows.slice(0, 2), [world.webUrl('/page2'), 'vyr://home.localhost']);
  await b.screenshot('history');

  await b.clickContent('button.chip', 'Clear history');
  await b.waitContent("document.querySelector('.desc')?.textContent === 'No history yet.'", 'the empty history page');
});
