'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../lib/world');
const { SITES, PAGES } = require('../lib/fixtures');

const entries = (view) => `[...document.querySelectorAll('#${view} .pill')].map((p) => [p.textContent, p.nextElementSibling.textContent])`;

test('F12 opens the console with page output, resource lines and evaluation', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  await b.waitHome();
  const url = world.webUrl('/console.html');
  await b.navigate(url);
  await b.waitContent("document.querySelector('img')?.complete === true", 'the console page');

  await b.press(await b.content(), 'F12', { keyCode: 123 });
  const cons = await b.waitFor(async () => {
    const v = await b.consoleView();
    return v && (await v.eval('document.visibilityState')) === 'visible' && v;
  }, { what: 'the console view to show' });
  await b.waitFor(async () => (await (await b.content()).eval('window.innerHeight')) === 800 - 84 - 240, { what: 'the page to shrink by 240' });

  await b.waitFor(async () => {
    const chronicle = await cons.eval(entries('cv'));
    return chronicle.some(([k, m]) => k === 'LOG' && m === 'hello from page 42 null') &&
      chronicle.some(([k, m]) => k === 'NET' && m === url) &&
      // The status shows where the engine reports it (newer Chromium), else a dash.
      chronicle.some(([k, m]) => k === 'NET' && /^\[img\] (200|—)  https:\/\/\S+\/pixel\.png  ·  \d+ms  ·  \d+B$/.test(m));
  }, { what: 'the log, navigation and resource lines' });
  const wire = await cons.eval(entries('wv'));
  assert.ok(wire.every(([k]) => k === 'NET'), 'Wire holds only network lines');

  await cons.eval(`(() => {
    const i = document.getElementById('si');
    i.value = '6 * 7';
    i.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    return true;
  })()`);
  await b.waitFor(async () => {
    const shell = await cons.eval(entries('so'));
    return shell.some(([k, m]) => k === '›' && m === '6 * 7') && shell.some(([k, m]) => k === '←' && m === '42');
  }, { what: 'the evaluation and its result' });
  await b.screenshot('console');

  // F12 in the console closes it again.
  await b.press(cons, 'F12', { keyCode: 123 });
  await b.waitFor(async () => (await cons.eval('document.visibilityState')) === 'hidden', { what: 'the console to hide' });
});
