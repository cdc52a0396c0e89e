'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../lib/world');
const { SITES, PAGES } = require('../lib/fixtures');

test('a host without a VYR site opens its https page and shows the toast once loaded', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  await b.waitHome();

  const host = `web.localhost:${world.web.port}`;
  await b.navigate(host);
  await b.waitContent("document.getElementById('hello')?.textContent === 'Hello web'", 'the web page');
  await b.waitToast(`No VYR site at ${host} — opened https://${host} for you`);
  await b.screenshot('fallback-toast');
  assert.equal(await b.addressField(), `https://${host}/`);
  assert.deepEqual(await b.tabStrip(), [{ title: host, active: true }]);
});

test('a host whose VYR port answers with HTML opens its https page', { timeout: 120000 }, async (t) => {
  // plain.localhost is served on the VYR port, but as an ordinary web server would (404, HTML).
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  await b.waitHome();
  await b.navigate('vyr://plain.localhost');
  await b.waitContent("document.querySelector('h1')?.textContent === 'Not a VYR site'", 'the not-a-site page');
  const page = await (await b.content()).eval(`({
    desc: document.querySelector('.desc').textContent,
    err: document.querySelector('.err').textContent,
    button: document.querySelector('button.chip').textContent,
  })`);
  assert.deepEqual(page, {
    desc: 'plain.localhost does not answer on the VYR protocol.',
    err: 'VYR endpoint returned 404 Not Found',
    button: 'Open https://plain.localhost',
  });
  await b.screenshot('not-a-site');
  b.allowLog(/VYR endpoint returned/);
});
