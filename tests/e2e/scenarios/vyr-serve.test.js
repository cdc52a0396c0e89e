'use strict';
// `vyr serve` on its own: what a site folder answers, over real HTTPS.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const { REPO } = require('../lib/world');
const { freePort } = require('../lib/proc');
const { startVyrServe } = require('../lib/serve');

const DEMO = path.join(REPO, 'examples', 'demo-site');

function request(server, method, urlPath, body, host = '127.0.0.1') {
  return new Promise((resolve, reject) => {
    const req = https.request(
      { host: '127.0.0.1', servername: host === '127.0.0.1' ? undefined : host, port: server.port, method, path: urlPath,
        ca: fs.readFileSync(server.caFile), headers: { Host: host, 'Content-Type': 'application/json' } },
      (res) => {
        let text = '';
        res.setEncoding('utf8');
        res.on('data', (c) => (text += c));
        res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body: text }));
      },
    );
    req.on('error', reject);
    req.end(body);
  });
}

const query = (input) => JSON.stringify({ type: 'query', id: 'q1', input, context: { client: 'Velmoran', language: 'en-US' } });
const demoFile = (name) => fs.readFileSync(path.join(DEMO, name), 'utf8');

test('vyr serve answers discovery and questions from a site folder', { timeout: 60000 }, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vyr-serve-test-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const server = await startVyrServe(DEMO, { port: await freePort(), certDir: path.join(dir, 'ca') });
  t.after(() => server.stop());

  const cases = [
    ['GET', '/', undefined, 200, demoFile('vyr.json')],
    ['POST', '/', query("What's on the shelf?"), 200, demoFile('answers/what-s-on-the-shelf.json')],
    ['POST', '/', query('  Opening   hours \n'), 200, demoFile('answers/opening-hours.json')],
    ['POST', '/', query('Something else'), 200, demoFile('answers/default.json')],
    ['POST', '/', '{not json', 400, 'Invalid JSON body.'],
    ['POST', '/', '{"input": 7}', 400, 'Invalid JSON body.'],
    ['GET', '/answers', undefined, 404, 'No VYR site at /answers in this folder.'],
    ['GET', '/%2e%2e/etc', undefined, 404, 'No VYR site at /../etc in this folder.'],
    ['GET', '/.hidden', undefined, 404, 'No VYR site at /.hidden in this folder.'],
    ['PUT', '/', '{}', 405, 'Method not allowed.'],
  ];
  for (const [method, urlPath, body, status, expected] of cases) {
    const res = await request(server, method, urlPath, body);
    assert.equal(res.status, status, `${method} ${urlPath}`);
    assert.equal(res.body, expected, `${method} ${urlPath}`);
    assert.equal(res.type, status === 200 ? 'application/x-vyr+json' : 'text/plain; charset=utf-8');
  }
  // The certificate names the site's .localhost host too.
  const named = await request(server, 'GET', '/', undefined, 'demo-site.localhost');
  assert.equal(named.status, 200);
  assert.match(server.out, /^Open it in Velmoran: vyr:\/\/127\.0\.0\.1 or vyr:\/\/demo-site\.localhost$/m);
  assert.match(server.out, /^POST \/ -> 200 "What's on the shelf\?" -> answers\/what-s-on-the-shelf\.json$/m);
  assert.equal(server.err, '', 'the demo site has no document the browser would reject');

  server.child.kill('SIGINT');
  assert.deepEqual(await server.exit, { code: 0, signal: null });
});

test('vyr serve serves nested sites, explains missing answers and keeps its CA', { timeout: 60000 }, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vyr-serve-test-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const site = path.join(dir, 'site');
  fs.mkdirSync(path.join(site, 'shop', 'answers'), { recursive: true });
  fs.writeFileSync(path.join(site, 'vyr.json'), '{"protocol":"VYR"}'); // not a valid discovery document
  fs.writeFileSync(path.join(site, 'shop', 'vyr.json'), demoFile('vyr.json'));
  fs.writeFileSync(path.join(site, 'shop', 'answers', 'hi.json'), demoFile('answers/default.json'));
  fs.symlinkSync('/etc', path.join(site, 'etc'));
  const certDir = path.join(dir, 'ca');

  const first = await startVyrServe(site, { port: await freePort(), certDir });
  assert.match(first.err, /^warning: vyr\.json is not a valid discovery document: /m);
  assert.equal((await request(first, 'GET', '/shop')).body, demoFile('vyr.json'));
  assert.equal((await request(first, 'POST', '/shop/', query('Hi!'))).body, demoFile('answers/default.json'));
  const missing = await request(first, 'POST', '/shop', query('Where?'));
  assert.deepEqual([missing.status, missing.body], [404, 'No answer for "Where?": add shop/answers/where.json or shop/answers/default.json.']);
  assert.equal((await request(first, 'GET', '/etc')).status, 404, 'a link out of the folder is not followed');
  const ca = fs.readFileSync(path.join(certDir, 'ca.pem'), 'utf8');
  assert.equal(fs.statSync(path.join(certDir, 'ca-key.pem')).mode & 0o077, 0, 'the CA key is private');
  await first.stop();

  const second = await startVyrServe(site, { port: await freePort(), certDir });
  t.after(() => second.stop());
  assert.equal(fs.readFileSync(path.join(certDir, 'ca.pem'), 'utf8'), ca, 'the CA is reused');
  assert.equal((await request(second, 'GET', '/shop')).status, 200);
});
