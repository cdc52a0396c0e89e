'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../lib/world');
const { SITES, PAGES } = require('../lib/fixtures');

test('the find bar searches the page without regard to case and closes with Escape', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  await b.waitHome();
  await b.navigate(world.webUrl('/'));
  await b.waitContent("document.getElementById('hello') !== null", 'the web page');

  // Ctrl+F in the page opens the bar.
  await b.press(await b.content(), 'f', { modifiers: 2, keyCode: 70, code: 'KeyF' });
  await b.waitToolbar("getComputedStyle(document.getElementById('findbar')).display === 'flex'", 'the find bar');
  await b.waitFor(async () => (await (await b.toolbar()).eval('window.innerHeight')) === 128, { what: 'a 128 px toolbar' });

  const tb = await b.toolbar();
  await tb.eval(`(() => {
    const f = document.getElementById('find');
    f.value = 'needle';
    f.dispatchEvent(new Event('input', { bubbles: true }));
    return true;
  })()`);
  const selection = `(() => { const s = getSelection(); return s.rangeCount ? s.toString() + '@' + s.anchorOffset : ''; })()`;
  const first = await b.waitContent(`${selection}.startsWith('needle@')`, 'the first match selected');
  await b.screenshot('find-first');
  await b.clickToolbar('findnext');
  const second = await b.waitContent(`(${selection}).toLowerCase().startsWith('needle@') && ${selection} !== ${JSON.stringify(first)} && ${selection}`, 'the second match');
  assert.match(second, /^NEEDLE@/);

  await b.press(tb, 'Escape', { keyCode: 27 });
  await b.waitToolbar("getComputedStyle(document.getElementById('findbar')).display === 'none'", 'the find bar to close');
  await b.waitContent('getSelection().toString() === ""', 'the selection to clear');
  await b.waitFor(async () => (await (await b.toolbar()).eval('window.innerHeight')) === 84, { what: 'an 84 px toolbar' });
});
