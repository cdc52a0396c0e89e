'use strict';
// The demo site served by `vyr serve`, opened from the command line: every block kind drawn.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { World, REPO } = require('../lib/world');
const { freePort } = require('../lib/proc');
const { startVyrServe } = require('../lib/serve');

test('the demo site opens from the command line and draws every block kind', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, {});
  const server = await startVyrServe(path.join(REPO, 'examples', 'demo-site'), {
    port: await freePort(),
    certDir: path.join(world.dir, 'serve-ca'),
  });
  t.after(() => server.stop());
  const b = await world.launch({
    args: ['vyr://127.0.0.1/'],
    env: { VELMORAN_VYR_PORT: String(server.port), SSL_CERT_FILE: server.caFile },
  });
  await b.waitContent("document.querySelector('h1')?.textContent === 'Harbour Lane Bakery'", 'the demo site page', 20000);
  assert.equal(await b.addressField(), 'vyr://127.0.0.1');
  await b.screenshot('demo-site');

  await b.clickContent('.chips .chip', 'Show me everything');
  await b.waitContent("document.querySelector('.qline')?.textContent === 'Show me everything'", 'the tour answer');
  const drawn = await (await b.content()).eval(`(() => {
    const a = document.querySelector('.answer');
    return {
      texts: a.querySelectorAll(':scope > .text').length,
      links: a.querySelectorAll('.link').length,
      cards: a.querySelectorAll('.card').length,
      chips: [...a.querySelectorAll('.chip')].map((c) => c.textContent),
      sponsored: [...a.querySelectorAll('.card div')].some((d) => d.textContent === 'Sponsored · Mill & Co'),
      image: !!a.querySelector('.card img'),
      price: [...a.querySelectorAll('.sub')].some((d) => d.textContent === '4.50 GBP'),
      suggestions: [...document.querySelectorAll('.wrap > .chips .chip')].map((c) => c.textContent),
    };
  })()`);
  assert.deepEqual(drawn, {
    texts: 1,
    links: 1,
    cards: 4, // contact card, location, sponsored, product
    chips: ['Opening hours', 'Order a cake', 'Learn more', 'View product'],
    sponsored: true,
    image: true,
    price: true,
    suggestions: ["Opening hours", "What's on the shelf?"],
  });
  await b.screenshot('demo-every-block');

  // The link block leads back to the site through the shell.
  await b.clickContent('.answer .link');
  await b.waitContent("document.querySelector('h1')?.textContent === 'Harbour Lane Bakery'", 'the front page again');
});
