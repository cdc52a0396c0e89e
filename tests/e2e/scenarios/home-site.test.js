'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../lib/world');
const { SITES } = require('../lib/fixtures');

test('starts on the home VYR site with Back and Forward greyed out', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES });
  const b = await world.launch();

  await b.waitHome();
  const page = await (await b.content()).eval(`({
    brand: document.querySelector('.brand').textContent,
    desc: document.querySelector('.desc').textContent,
    placeholder: document.getElementById('q').placeholder,
    chips: [...document.querySelectorAll('.chips .chip')].map((c) => c.textContent),
  })`);
  assert.deepEqual(page, {
    brand: 'VYR · 0.4-draft',
    desc: 'Your start page on the VYR web',
    placeholder: 'Ask home.localhost a question…',
    chips: ['What is VYR?'],
  });
  await b.waitToolbar("document.getElementById('url').value === 'vyr://home.localhost'", 'the home address');
  assert.deepEqual(await b.tabStrip(), [{ title: 'home.localhost', active: true }]);
  const nav = await (await b.toolbar()).eval(
    "[document.getElementById('back').disabled, document.getElementById('forward').disabled]",
  );
  assert.deepEqual(nav, [true, true]);

  const discovery = world.vyr.requests.find((r) => r.host === 'home.localhost' && r.method === 'GET');
  assert.equal(discovery.headers['user-agent'], 'Velmoran/0.3.3 (VYR/0.4-draft)');
  assert.equal(discovery.headers.accept, 'application/x-vyr+json, application/json');
  await b.screenshot('home-site');
});
