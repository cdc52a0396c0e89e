'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { World } = require('../lib/world');
const { SITES } = require('../lib/fixtures');

const accountTitle = "document.getElementById('account').title";

test('sign in through the login tab, restore after a restart, sign out', { timeout: 180000 }, async (t) => {
  const world = await World.create(t, {
    sites: SITES,
    account: { email: 'ada@example.test', display_name: 'Ada Lovelace', kuvo_permissions: ['velmoran:admin', 'sync'] },
  });
  const b = await world.launch();
  await b.waitHome();
  assert.equal(await (await b.toolbar()).eval(accountTitle), 'Sign in with Kuvo');

  await b.clickToolbar('account');
  await b.waitContent("document.getElementById('login') !== null", 'the Kuvo login page in a new tab');
  assert.equal((await b.tabStrip()).length, 2);
  await b.screenshot('login-page');
  await b.clickContent('#submit');

  await b.waitToast('Signed in as Ada Lovelace');
  await b.waitContent("document.querySelector('h1.page')?.textContent === 'Account' && document.querySelector('.acct') !== null", 'the signed-in account page');
  assert.equal((await b.tabStrip()).length, 1, 'the login tab closes');
  const page = await (await b.content()).eval(`({
    avatar: document.querySelector('.avatar').textContent,
    title: document.querySelector('.acct .rtitle').textContent,
    email: document.querySelector('.acct .rurl').textContent,
    perms: [...document.querySelectorAll('.perms .badge')].map((e) => e.textContent),
  })`);
  assert.deepEqual(page, { avatar: 'A', title: 'Ada Lovelace Admin', email: 'ada@example.test', perms: ['velmoran:admin', 'sync'] });
  await b.waitToolbar(`${accountTitle} === 'Signed in: Ada Lovelace'`, 'the signed-in account button');
  await b.screenshot('account-page');

  const grant = world.identityHandler.state.tokenRequests[0];
  assert.equal(grant.contentType, 'application/x-www-form-urlencoded');
  assert.deepEqual(grant.order, ['grant_type', 'code', 'redirect_uri', 'client_id', 'code_verifier']);
  const sessionFile = path.join(world.dataDir(), 'session.json');
  assert.ok(fs.existsSync(sessionFile), 'session.json is written');
  assert.ok(!fs.readFileSync(sessionFile, 'latin1').includes('refresh_token'), 'the refresh token is not stored in the clear');

  // Ctrl+W on the last tab ends the program; the next start restores the sign-in silently.
  await b.press(await b.content(), 'w', { modifiers: 2, keyCode: 87, code: 'KeyW' });
  assert.deepEqual(await b.waitForExit(), { code: 0, signal: null });

  const again = await world.launch();
  await again.waitFor(() => world.identityHandler.state.tokenRequests[1]?.fields.grant_type === 'refresh_token', {
    what: 'the refresh-token request of the restore',
  });
  await again.waitHome();
  await again.navigate('about:account');
  await again.waitContent("document.querySelector('.acct .rtitle')?.textContent === 'Ada Lovelace Admin'", 'the restored account page');
  await again.waitToolbar(`${accountTitle} === 'Signed in: Ada Lovelace'`, 'the restored account button');

  await again.clickContent('button.chip', 'Sign out');
  await again.waitToast('Signed out');
  await again.waitContent(
    "document.querySelector('.desc')?.textContent === 'Sign in with Kuvo to sync your preferences and unlock account features.'",
    'the signed-out account page',
  );
  await again.waitToolbar(`${accountTitle} === 'Sign in with Kuvo'`, 'the signed-out account button');
  assert.ok(!fs.existsSync(sessionFile), 'session.json is removed');
  await again.screenshot('signed-out');
});
