'use strict';
// Loopback servers the scenarios point the browser at: VYR sites, the signed provider registry,
// a fake identity service with a login page, and plain HTTPS web pages.
const crypto = require('node:crypto');
const https = require('node:https');
const querystring = require('node:querystring');

const VYR_TYPE = 'application/x-vyr+json';

function listen(server, port = 0) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

// An HTTPS server on 127.0.0.1 answering with handler(req, res, body). Every request is kept
// in `requests` so scenarios can check what the browser sent.
async function startHttps(pki, handler, port = 0) {
  const requests = [];
  const sockets = new Set();
  const server = https.createServer({ cert: pki.cert, key: pki.key }, (req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8');
      const host = (req.headers.host || '').replace(/:\d+$/, '');
      requests.push({ method: req.method, host, url: req.url, headers: req.headers, body });
      try {
        handler(req, res, body, host);
      } catch (e) {
        res.statusCode = 500;
        res.end(String(e && e.stack));
      }
    });
  });
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  const bound = await listen(server, port);
  return {
    port: bound,
    requests,
    close: () =>
      new Promise((resolve) => {
        for (const s of sockets) s.destroy();
        server.close(() => resolve());
      }),
  };
}

function send(res, status, type, body, headers = {}) {
  res.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store', ...headers });
  res.end(body);
}

// VYR sites by host name. sites[host] = { metadata, answer(question) -> response object, or
// { status, body, type } for a raw reply }. Hosts that are not listed answer 404 in HTML, as an
// ordinary web server would.
function vyrHandler(sites) {
  return (req, res, body, host) => {
    const site = sites[host];
    if (!site) return send(res, 404, 'text/html', '<h1>Not found</h1>');
    if (req.method === 'GET') return send(res, 200, VYR_TYPE, JSON.stringify(site.metadata));
    if (req.method === 'POST') {
      let query;
      try {
        query = JSON.parse(body);
      } catch {
        return send(res, 400, 'text/plain', 'Invalid JSON body.');
      }
      const answer = site.answer(query.input, query);
      if (answer && answer.status) return send(res, answer.status, answer.type || 'text/plain', answer.body);
      return send(res, 200, VYR_TYPE, JSON.stringify(answer));
    }
    return send(res, 405, 'text/plain', 'Method not allowed');
  };
}

// A registry signing key made for this run: the raw public key in base64, as the browser takes it.
function makeRegistryKey(keyId = 'e2e-root-1') {
  const { publicKey, privateKey } = crypto.generateKeyPairSync('ed25519');
  const raw = publicKey.export({ format: 'der', type: 'spki' }).subarray(-32);
  return { keyId, privateKey, publicKeyB64: raw.toString('base64') };
}

// Provider records served under /registry/providers/NAME.json with a detached signature in
// NAME.json.sig. records[name] is the record object, or { serve, sign } texts to serve bytes
// other than the signed ones.
function registryHandler(key, records) {
  return (req, res) => {
    const m = /^\/registry\/providers\/([^/?]+)\.json(\.sig)?$/.exec(req.url);
    const record = m && records[m[1]];
    if (!record) return send(res, 404, 'text/plain', 'no such provider');
    const text = record.serve !== undefined ? record.serve : JSON.stringify(record, null, 2);
    if (!m[2]) return send(res, 200, 'application/json', text);
    const signed = record.sign !== undefined ? record.sign : text;
    const sig = crypto.sign(null, Buffer.from(signed, 'utf8'), key.privateKey).toString('base64');
    return send(res, 200, 'application/json', JSON.stringify({ alg: 'ed25519', key_id: key.keyId, sig }));
  };
}

function b64url(buf) {
  return buf.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function escapeHtml(s) {
  return String(s).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

// The fake identity service: a login page at /oauth/authorize/, the token endpoint with PKCE
// checks, and the account endpoint behind a bearer token. A login cookie lets a second sign-in
// pass without the form, as a real service would, until the browser clears its data.
function identityHandler({ clientId, account }) {
  const codes = new Map(); // code -> { challenge, redirectUri }
  const refreshTokens = new Set();
  const accessTokens = new Set();
  const state = { logins: 0, tokenRequests: [], meRequests: 0 };

  function issue() {
    const access = b64url(crypto.randomBytes(24));
    const refresh = b64url(crypto.randomBytes(24));
    accessTokens.add(access);
    refreshTokens.add(refresh);
    return { access_token: access, refresh_token: refresh, expires_in: 3600, token_type: 'Bearer' };
  }

  function redirectWithCode(res, params) {
    const code = b64url(crypto.randomBytes(16));
    codes.set(code, { challenge: params.code_challenge, redirectUri: params.redirect_uri });
    const target = `${params.redirect_uri}?code=${encodeURIComponent(code)}&state=${encodeURIComponent(params.state)}`;
    res.writeHead(302, { Location: target, 'Set-Cookie': 'kuvo_login=1; Path=/; Secure; HttpOnly' });
    res.end();
  }

  const handler = (req, res, body) => {
    const url = new URL(req.url, 'https://id.localhost');
    if (url.pathname === '/oauth/authorize/' && req.method === 'GET') {
      const p = Object.fromEntries(url.searchParams);
      const valid =
        p.response_type === 'code' &&
        p.client_id === clientId &&
        /^http:\/\/localhost:\d+\/callback$/.test(p.redirect_uri || '') &&
        p.scope === 'openid profile email' &&
        p.state &&
        p.code_challenge &&
        p.code_challenge_method === 'S256';
      if (!valid) return send(res, 400, 'text/html', '<h1>Bad authorize request</h1>');
      if (/kuvo_login=1/.test(req.headers.cookie || '')) return redirectWithCode(res, p);
      const hidden = Object.entries(p)
        .map(([k, v]) => `<input type="hidden" name="${escapeHtml(k)}" value="${escapeHtml(v)}">`)
        .join('');
      return send(
        res,
        200,
        'text/html; charset=utf-8',
        '<!DOCTYPE html><html><head><title>Kuvo login</title></head><body><h1>Sign in to Kuvo</h1>' +
          `<form id="login" method="post" action="/oauth/authorize/login">${hidden}` +
          '<input id="user" name="user" value="ada"><button id="submit" type="submit">Sign in</button></form>' +
          '</body></html>',
      );
    }
    if (url.pathname === '/oauth/authorize/login' && req.method === 'POST') {
      state.logins += 1;
      return redirectWithCode(res, querystring.parse(body));
    }
    if (url.pathname === '/oauth/token/' && req.method === 'POST') {
      const f = querystring.parse(body);
      state.tokenRequests.push({ contentType: req.headers['content-type'], fields: f, order: Object.keys(f) });
      if (f.client_id !== clientId) return send(res, 401, 'application/json', '{"error":"invalid_client"}');
      if (f.grant_type === 'authorization_code') {
        const c = codes.get(f.code);
        codes.delete(f.code);
        const challenge = b64url(crypto.createHash('sha256').update(String(f.code_verifier || '')).digest());
        if (!c || c.redirectUri !== f.redirect_uri || c.challenge !== challenge)
          return send(res, 400, 'application/json', '{"error":"invalid_grant"}');
        return send(res, 200, 'application/json', JSON.stringify(issue()));
      }
      if (f.grant_type === 'refresh_token') {
        if (!refreshTokens.has(f.refresh_token)) return send(res, 400, 'application/json', '{"error":"invalid_grant"}');
        refreshTokens.delete(f.refresh_token);
        return send(res, 200, 'application/json', JSON.stringify(issue()));
      }
      return send(res, 400, 'application/json', '{"error":"unsupported_grant_type"}');
    }
    if (url.pathname === '/api/v1/me/' && url.searchParams.get('app') === 'velmoran') {
      state.meRequests += 1;
      const m = /^Bearer (.+)$/.exec(req.headers.authorization || '');
      if (!m || !accessTokens.has(m[1])) return send(res, 401, 'application/json', '{"error":"unauthorized"}');
      return send(res, 200, 'application/json', JSON.stringify(account));
    }
    return send(res, 404, 'text/plain', 'Not Found');
  };
  handler.state = state;
  return handler;
}

// Plain web pages. pages[path] = { type, body, headers } or a string of HTML.
function webHandler(pages) {
  return (req, res) => {
    const url = new URL(req.url, 'https://web.localhost');
    const page = pages[url.pathname];
    if (!page) return send(res, 404, 'text/html', '<!DOCTYPE html><title>404</title><h1>Not found</h1>');
    if (typeof page === 'function') return page(req, res, url);
    if (typeof page === 'string') return send(res, 200, 'text/html; charset=utf-8', page);
    return send(res, page.status || 200, page.type, page.body, page.headers);
  };
}

module.exports = {
  VYR_TYPE,
  startHttps,
  vyrHandler,
  makeRegistryKey,
  registryHandler,
  identityHandler,
  webHandler,
  send,
  escapeHtml,
};
