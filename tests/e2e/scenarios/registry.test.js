'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../lib/world');
const { SITES, REGISTRY, provider } = require('../lib/fixtures');

test('vyr://name resolves through the signed registry and shows its badges', { timeout: 120000 }, async (t) => {
  const signed = JSON.stringify(provider('evil', { sni: 'acme.localhost' }), null, 2);
  const registry = {
    ...REGISTRY,
    degraded: provider('degraded', { sni: 'acme.localhost', status: 'degraded', trust_badge: '  ' }),
    // Bytes changed after signing: one trailing newline.
    evil: { serve: `${signed}\n`, sign: signed },
  };
  const world = await World.create(t, { sites: SITES, registry });
  const b = await world.launch();
  await b.waitHome();

  await b.navigate('vyr://acme');
  await b.waitContent("document.querySelector('h1')?.textContent === 'Acme Corp'", 'the registry site page');
  const badges = await (await b.content()).eval(
    "[...document.querySelectorAll('.badges .badge')].map((e) => [e.className, e.textContent])",
  );
  assert.deepEqual(badges, [['badge active', 'Active'], ['badge trusted', 'Trusted']]);
  assert.equal(await b.addressField(), 'vyr://acme');
  const fetched = world.registry.requests.map((r) => r.url);
  assert.deepEqual(fetched, ['/registry/providers/acme.json', '/registry/providers/acme.json.sig']);
  assert.equal(world.registry.requests[0].headers['user-agent'], 'Velmoran/0.3.3');
  await b.screenshot('registry-badges');

  await b.navigate('vyr://degraded');
  await b.waitContent("document.querySelector('.badge')?.textContent === 'Degraded'", 'the degraded badge');
  assert.equal(await (await b.content()).eval("document.querySelectorAll('.badge.trusted').length"), 0);

  await b.navigate('vyr://evil');
  await b.waitContent("document.querySelector('h1')?.textContent === 'Not a VYR site'", 'the failure page');
  assert.equal(await (await b.content()).eval("document.querySelector('.err').textContent"), "resolving vyr registry name 'evil'");
});
