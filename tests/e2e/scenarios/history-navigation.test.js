'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../lib/world');
const { SITES, PAGES } = require('../lib/fixtures');

test('Back and Forward walk across VYR, web and internal entries of one tab', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  const url = world.webUrl('/');
  const h1 = (text) => `document.querySelector('h1')?.textContent === ${JSON.stringify(text)}`;
  const nav = async () =>
    (await b.toolbar()).eval("[document.getElementById('back').disabled, document.getElementById('forward').disabled]");
  const at = async (address, check, what) => {
    await b.waitToolbar(`document.getElementById('url').value === ${JSON.stringify(address)}`, `address ${address}`);
    await b.waitContent(check, what);
  };

  await b.waitHome();
  await at('vyr://home.localhost', h1('Velmoran Home'), 'the home site');
  await b.navigate(url);
  await at(url, h1('Hello web'), 'the web page');
  await b.navigate('about:history');
  await at('about:history', h1('History'), 'the history page');
  assert.deepEqual(await nav(), [false, true]);

  await b.clickToolbar('back');
  await at(url, h1('Hello web'), 'the web page again');
  assert.deepEqual(await nav(), [false, false]);
  await b.clickToolbar('back');
  await at('vyr://home.localhost', h1('Velmoran Home'), 'the home site again');
  assert.deepEqual(await nav(), [true, false]);
  await b.screenshot('back-to-home');

  await b.clickToolbar('forward');
  await at(url, h1('Hello web'), 'forward to the web page');
  // Alt+Right in the page goes forward too.
  await b.press(await b.content(), 'ArrowRight', { modifiers: 1, keyCode: 39 });
  await at('about:history', h1('History'), 'forward to the history page');
  assert.deepEqual(await nav(), [false, true]);
});
