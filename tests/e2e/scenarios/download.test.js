'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { World } = require('../lib/world');
const { SITES, PAGES } = require('../lib/fixtures');

test('a download shows both toasts, lands in Downloads and is listed in about:downloads', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  await b.waitHome();
  await b.navigate(world.webUrl('/download.html'));
  await b.waitContent("document.getElementById('dl') !== null", 'the download page');

  await b.clickContent('#dl');
  await b.waitToast('Downloading report.txt…');
  await b.waitToast('Downloaded report.txt');
  await b.screenshot('downloaded-toast');
  const file = path.join(world.home, 'Downloads', 'report.txt');
  await b.waitFor(() => fs.existsSync(file) && fs.statSync(file).size === 1800, { what: 'the downloaded file' });
  // The page that started the download stays where it was.
  assert.equal(await b.addressField(), world.webUrl('/download.html'));

  await b.navigate('about:downloads');
  await b.waitContent("document.querySelector('.badge')?.textContent === 'Completed'", 'the completed download row');
  const row = await (await b.content()).eval(
    "[document.querySelector('.rtitle').textContent, document.querySelector('.rurl').textContent, document.querySelector('.badge').className]",
  );
  assert.deepEqual(row, ['report.txt', world.webUrl('/report.txt'), 'badge dl-ok']);
  await b.screenshot('downloads-page');
});
