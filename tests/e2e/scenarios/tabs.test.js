'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../lib/world');
const { SITES, PAGES } = require('../lib/fixtures');

test('a link with a blank target opens a new active tab; the opener keeps its page', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  await b.waitHome();
  await b.navigate(world.webUrl('/popup.html'));
  await b.waitContent("document.getElementById('pop') !== null", 'the opener page');

  await b.clickContent('#pop');
  await b.waitContent("document.getElementById('second') !== null", 'the new tab with the linked page');
  const host = `web.localhost:${world.web.port}`;
  assert.deepEqual(await b.tabStrip(), [{ title: host, active: false }, { title: host, active: true }]);
  assert.equal(await b.addressField(), world.webUrl('/page2'));
  await b.screenshot('two-tabs');

  // Selecting the first tab shows the opener, untouched.
  await (await b.toolbar()).eval("document.querySelector('#tabs .tab').click(), true");
  await b.waitContent("document.getElementById('opener') !== null", 'the opener tab again');
  assert.equal(await b.addressField(), world.webUrl('/popup.html'));
});

test('Ctrl+W on the last tab ends the program with status 0', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES });
  const b = await world.launch();
  await b.waitHome();
  await b.press(await b.toolbar(), 't', { modifiers: 2, keyCode: 84, code: 'KeyT' });
  await b.waitFor(async () => (await b.tabStrip()).length === 2, { what: 'a second tab' });
  await b.press(await b.content(), 'w', { modifiers: 2, keyCode: 87, code: 'KeyW' });
  await b.waitFor(async () => (await b.tabStrip()).length === 1, { what: 'one tab again' });
  await b.press(await b.content(), 'w', { modifiers: 2, keyCode: 87, code: 'KeyW' });
  assert.deepEqual(await b.waitForExit(), { code: 0, signal: null });
});
