'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { World } = require('../lib/world');
const { SITES, PAGES } = require('../lib/fixtures');

test('a typed VYR host shows its site page; chips and the ask box give answer pages', { timeout: 120000 }, async (t) => {
  const world = await World.create(t, { sites: SITES, pages: PAGES });
  const b = await world.launch();
  await b.waitHome();

  // A web page gives the tab a fresh document; an internal page and then the site page are
  // written into it one after the other, and the site page's script must still work.
  await b.navigate(world.webUrl('/'));
  await b.waitContent("document.getElementById('hello') !== null", 'the web page');
  await b.navigate('about:history');
  await b.waitContent("document.querySelector('h1')?.textContent === 'History'", 'the history page');
  await b.navigate('shop.localhost');
  await b.waitContent("document.querySelector('h1')?.textContent === 'Corner Shop'", 'the shop site page');
  assert.equal(await b.addressField(), 'vyr://shop.localhost');
  await b.screenshot('site-page');

  await b.clickContent('.chips .chip', 'Opening hours');
  await b.waitContent("document.querySelector('.qline')?.textContent === 'Opening hours'", 'the answer page');
  const answer = await (await b.content()).eval(`({
    brand: document.querySelector('.brand').textContent,
    intent: document.querySelector('.intent')?.textContent,
    text: document.querySelector('.answer .text').textContent,
    link: document.querySelector('.answer .link .link-label').textContent,
    card: [...document.querySelectorAll('.answer .card')].map((c) => c.textContent),
    suggestions: [...document.querySelectorAll('.chips .chip')].map((c) => c.textContent),
  })`);
  assert.deepEqual(answer, {
    brand: 'Corner Shop',
    intent: 'opening_hours',
    text: 'We open at 7 and close at 19.',
    link: 'Our bakery',
    card: ['Corner Shop555 01001 Main Street', '1 Main Street, Springfield'],
    suggestions: ['Do you deliver?'],
  });
  const post = world.vyr.requests.find((r) => r.method === 'POST' && r.host === 'shop.localhost');
  assert.equal(
    post.body,
    '{"type":"query","id":"q1","input":"Opening hours","context":{"client":"Velmoran","language":"en-US"}}',
  );
  assert.equal(post.headers['content-type'], 'application/json');
  await b.screenshot('answer-page');

  // The ask box sends the trimmed question.
  await (await b.content()).eval(`(() => {
    document.getElementById('q').value = '   Is there parking?  ';
    document.querySelector('form.ask').requestSubmit();
    return true;
  })()`);
  await b.waitContent("document.querySelector('.answer .text')?.textContent === 'You asked: Is there parking?'", 'the ask-box answer');
  assert.equal(await b.addressField(), 'vyr://shop.localhost');
});
