'use strict';
// One isolated world per scenario: a temporary home with its own NSS trust store, a private
// D-Bus session with an unlocked keyring, a virtual display, the loopback servers, and the
// environment that points a real `velmoran` at all of them.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { makePki, trustInNss } = require('./pki');
const servers = require('./servers');
const { Browser } = require('./browser');
const { freePort, stopChild } = require('./proc');

const REPO = path.resolve(__dirname, '..', '..', '..');
const ARTIFACTS = path.resolve(__dirname, '..', 'artifacts');
const CLIENT_ID = 'E2eClient0000000000000000000000000000000';
const IS_ROOT = process.getuid && process.getuid() === 0;

// An executable of the build (velmoran, vyr, velmoran-floor) in ${VELMORAN_BUILD_DIR:-build}.
function findProgram(name) {
  const root = path.join(REPO, process.env.VELMORAN_BUILD_DIR || 'build');
  const stack = [{ dir: root, depth: 0 }];
  while (stack.length) {
    const { dir, depth } = stack.pop();
    let entries = [];
    try {
      entries = fs.readdirSync(dir, { withFileTypes: true });
    } catch {
      continue;
    }
    for (const e of entries) {
      const p = path.join(dir, e.name);
      if (e.isFile() && e.name === name) {
        try {
          fs.accessSync(p, fs.constants.X_OK);
          return p;
        } catch {
          /* not executable */
        }
      } else if (e.isDirectory() && depth < 5 && !e.name.startsWith('.') && e.name !== 'CMakeFiles') {
        stack.push({ dir: p, depth: depth + 1 });
      }
    }
  }
  return null;
}

function findBinary() {
  return process.env.VELMORAN_BIN || findProgram('velmoran');
}

// Starts Xvfb on a free display number; its framebuffer file gives whole-screen screenshots.
async function startXvfb(dir) {
  const fbdir = path.join(dir, 'fb');
  fs.mkdirSync(fbdir);
  const child = spawn(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', '1280x900x24', '-nolisten', 'tcp', '-fbdir', fbdir],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'], detached: true },
  );
  const display = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 15000);
    child.stdio[3].on('data', (d) => {
      text += d.toString();
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(`:${text.trim()}`);
      }
    });
    child.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
  return { child, display, framebuffer: path.join(fbdir, 'Xvfb_screen0') };
}

// A private session bus and a keyring unlocked with a throw-away password, so the program can
// keep its session key as it would on a desktop.
async function startKeyring(dir, home) {
  const bus = `unix:path=${path.join(dir, 'bus')}`;
  const dbus = spawn('dbus-daemon', ['--session', '--nofork', `--address=${bus}`, '--print-address=1'], {
    stdio: ['ignore', 'pipe', 'ignore'],
    detached: true,
  });
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('dbus-daemon did not start')), 10000);
    dbus.stdout.once('data', () => {
      clearTimeout(timer);
      resolve();
    });
    dbus.once('exit', (code) => reject(new Error(`dbus-daemon exited with ${code}`)));
  });
  const env = { ...process.env, HOME: home, DBUS_SESSION_BUS_ADDRESS: bus, XDG_RUNTIME_DIR: path.join(dir, 'run') };
  const keyring = spawn('gnome-keyring-daemon', ['--foreground', '--unlock', '--components=secrets'], {
    stdio: ['pipe', 'ignore', 'ignore'],
    detached: true,
    env,
  });
  keyring.stdin.end('e2e-keyring\n');
  // The daemon owns org.freedesktop.secrets once it is ready.
  const deadline = Date.now() + 10000;
  for (;;) {
    try {
      const out = execFileSync(
        'dbus-send',
        ['--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus',
          'org.freedesktop.DBus.NameHasOwner', 'string:org.freedesktop.secrets'],
        { env, stdio: ['ignore', 'pipe', 'ignore'] },
      ).toString();
      if (/boolean true/.test(out)) break;
    } catch {
      /* bus not answering yet */
    }
    if (Date.now() > deadline) throw new Error('keyring did not start');
    await new Promise((r) => setTimeout(r, 100));
  }
  return { bus, children: [keyring, dbus] };
}

function scenarioName(t) {
  return String(t.name || 'scenario').replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, '').toLowerCase();
}

class World {
  // options: { sites, registry, pages, account } — see the scenario files for examples.
  static async create(t, options = {}) {
    const w = new World(t, options);
    t.after(() => w.dispose());
    await w.start();
    return w;
  }

  constructor(t, options) {
    this.t = t;
    this.options = options;
    this.name = scenarioName(t);
    this.children = [];
    this.closers = [];
    this.browsers = [];
  }

  async start() {
    const binary = findBinary();
    if (!binary) throw new Error('velmoran binary not found: build it first or set VELMORAN_BIN');
    this.binary = binary;
    // Short: the session bus socket lives here, and socket paths are limited to 107 bytes.
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vm-e2e-'));
    this.home = path.join(this.dir, 'home');
    fs.mkdirSync(path.join(this.dir, 'run'), { mode: 0o700 });
    fs.mkdirSync(this.home);
    fs.mkdirSync(ARTIFACTS, { recursive: true });
    this.pki = makePki(path.join(this.dir, 'pki'));
    trustInNss(this.home, this.pki.caFile);

    if (process.env.DISPLAY) {
      this.display = process.env.DISPLAY;
    } else {
      const x = await startXvfb(this.dir);
      this.children.push(x.child);
      this.display = x.display;
      this.framebuffer = x.framebuffer;
    }
    const keyring = await startKeyring(this.dir, this.home);
    this.children.push(...keyring.children);
    this.bus = keyring.bus;

    const o = this.options;
    this.vyr = await this.startVyr(o.sites || {});
    this.registryKey = servers.makeRegistryKey();
    this.registry = await this.serve(servers.registryHandler(this.registryKey, o.registry || {}));
    this.identityHandler = servers.identityHandler({
      clientId: CLIENT_ID,
      account: o.account || { email: 'ada@example.test', display_name: 'Ada Lovelace', kuvo_permissions: ['velmoran:use'] },
    });
    this.identity = await this.serve(this.identityHandler);
    this.web = await this.serve(servers.webHandler(o.pages || {}));
    this.search = await this.serve(
      servers.webHandler({
        '/': (req, res, url) =>
          servers.send(res, 200, 'text/html; charset=utf-8',
            `<!DOCTYPE html><title>Search</title><h1 id="q">${servers.escapeHtml(url.searchParams.get('q'))}</h1>`),
      }),
    );
  }

  async serve(handler, port = 0) {
    const s = await servers.startHttps(this.pki, handler, port);
    this.closers.push(s.close);
    return s;
  }

  // VYR sites listen on the protocol's own port when we may bind it; otherwise on any free port
  // that the program is then told about.
  async startVyr(sites) {
    const handler = servers.vyrHandler(sites);
    if (IS_ROOT) {
      try {
        return await this.serve(handler, 710);
      } catch (e) {
        if (e.code !== 'EADDRINUSE') throw e;
      }
    }
    return this.serve(handler);
  }

  webUrl(p = '/') {
    return `https://web.localhost:${this.web.port}${p}`;
  }

  env(extra = {}) {
    const env = { ...process.env };
    for (const k of Object.keys(env)) {
      if (/^(LOCALAPPDATA|XDG_|QTWEBENGINE_|VELMORAN_|SSL_CERT_|DBUS_)/.test(k)) delete env[k];
    }
    Object.assign(env, {
      HOME: this.home,
      XDG_RUNTIME_DIR: path.join(this.dir, 'run'),
      DISPLAY: this.display,
      DBUS_SESSION_BUS_ADDRESS: this.bus,
      LANG: 'C.UTF-8',
      VELMORAN_LOG: 'debug',
      VELMORAN_HOME_SITE_HOST: 'home.localhost',
      VELMORAN_SEARCH_ENDPOINT: `https://search.localhost:${this.search.port}/`,
      VELMORAN_REGISTRY_BASE: `https://registry.localhost:${this.registry.port}/registry`,
      VELMORAN_REGISTRY_KEY_ID: this.registryKey.keyId,
      VELMORAN_REGISTRY_PUBLIC_KEY: this.registryKey.publicKeyB64,
      VELMORAN_REGISTRY_OPERATOR_DOMAIN: 'registry.localhost',
      VELMORAN_IDENTITY_ORIGIN: `https://id.localhost:${this.identity.port}`,
      VELMORAN_CLIENT_ID: CLIENT_ID,
      SSL_CERT_FILE: this.pki.caFile,
      // The test machine runs as root, where the engine's sandbox cannot start.
      ...(IS_ROOT ? { QTWEBENGINE_DISABLE_SANDBOX: '1' } : {}),
      QTWEBENGINE_CHROMIUM_FLAGS: '--disable-dev-shm-usage',
    });
    if (this.vyr.port !== 710) env.VELMORAN_VYR_PORT = String(this.vyr.port);
    return Object.assign(env, extra);
  }

  dataDir() {
    return path.join(this.home, '.local', 'share', 'Velmoran');
  }

  async launch({ args = [], env = {}, label } = {}) {
    const port = await freePort();
    const n = this.browsers.length + 1;
    const logFile = path.join(ARTIFACTS, `${this.name}${n > 1 ? `-run${n}` : ''}.log`);
    const child = spawn(this.binary, args, {
      env: this.env({ QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`, ...env }),
      cwd: this.home,
      stdio: ['ignore', 'pipe', 'pipe'],
      detached: true,
    });
    const b = new Browser({ world: this, child, port, logFile, label: label || `${this.name}${n > 1 ? `-run${n}` : ''}` });
    this.browsers.push(b);
    await b.ready();
    return b;
  }

  // Stops everything this world started; a crash or an unexpected log line of any run fails
  // the scenario once all is cleaned up.
  async dispose() {
    const problems = [];
    for (const b of this.browsers) await b.stop().catch((e) => problems.push(e));
    for (const close of this.closers.reverse()) await close().catch(() => {});
    for (const c of this.children.reverse()) await stopChild(c);
    if (this.dir && !process.env.E2E_KEEP) fs.rmSync(this.dir, { recursive: true, force: true });
    if (problems.length) throw problems[0];
  }
}

module.exports = { World, ARTIFACTS, CLIENT_ID, IS_ROOT, REPO, findBinary, findProgram, startXvfb, startKeyring };
