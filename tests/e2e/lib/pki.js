'use strict';
// Test certificates, made fresh for every run: one CA and one server certificate that names
// every loopback host the scenarios use. Nothing here is ever trusted outside a test profile.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

// Host names resolve to loopback in both the engine and libcurl (*.localhost), so no /etc/hosts
// edits are needed.
const HOSTS = [
  'localhost',
  'home.localhost',
  'shop.localhost',
  'acme.localhost',
  'plain.localhost',
  'web.localhost',
  'search.localhost',
  'id.localhost',
  'registry.localhost',
];

function openssl(args, cwd) {
  execFileSync('openssl', args, { cwd, stdio: ['ignore', 'ignore', 'pipe'] });
}

// Writes ca.pem, server.pem and server-key.pem into dir and returns their paths and contents.
function makePki(dir, hosts = HOSTS) {
  fs.mkdirSync(dir, { recursive: true });
  const ext = path.join(dir, 'server.ext');
  fs.writeFileSync(
    ext,
    [
      'basicConstraints=critical,CA:FALSE',
      'keyUsage=critical,digitalSignature,keyEncipherment',
      'extendedKeyUsage=serverAuth',
      'subjectAltName=' + hosts.map((h) => `DNS:${h}`).concat(['IP:127.0.0.1']).join(','),
      '',
    ].join('\n'),
  );
  openssl(['ecparam', '-name', 'prime256v1', '-genkey', '-noout', '-out', 'ca-key.pem'], dir);
  openssl(
    ['req', '-x509', '-new', '-key', 'ca-key.pem', '-sha256', '-days', '30', '-subj',
      '/CN=Velmoran test CA', '-addext', 'basicConstraints=critical,CA:TRUE',
      '-addext', 'keyUsage=critical,keyCertSign,cRLSign', '-out', 'ca.pem'],
    dir,
  );
  openssl(['ecparam', '-name', 'prime256v1', '-genkey', '-noout', '-out', 'server-key.pem'], dir);
  openssl(['req', '-new', '-key', 'server-key.pem', '-subj', '/CN=localhost', '-out', 'server.csr'], dir);
  openssl(
    ['x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca-key.pem', '-CAcreateserial',
      '-days', '30', '-sha256', '-extfile', 'server.ext', '-out', 'server.pem'],
    dir,
  );
  const read = (name) => fs.readFileSync(path.join(dir, name));
  return {
    caFile: path.join(dir, 'ca.pem'),
    cert: read('server.pem'),
    key: read('server-key.pem'),
    ca: read('ca.pem'),
  };
}

// Creates an NSS database under home/.pki/nssdb that trusts the CA for TLS servers: the engine
// reads its trust anchors there on Linux.
function trustInNss(home, caFile) {
  const db = path.join(home, '.pki', 'nssdb');
  fs.mkdirSync(db, { recursive: true });
  execFileSync('certutil', ['-d', `sql:${db}`, '-N', '--empty-password'], { stdio: 'pipe' });
  execFileSync('certutil', ['-d', `sql:${db}`, '-A', '-t', 'C,,', '-n', 'velmoran-e2e-ca', '-i', caFile], {
    stdio: 'pipe',
  });
}

module.exports = { HOSTS, makePki, trustInNss };
