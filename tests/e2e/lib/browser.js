'use strict';
// A running `velmoran`: its log, its views as DevTools targets, and the actions a person takes.
const fs = require('node:fs');
const path = require('node:path');

const { listPages, Session } = require('./cdp');
const { exited, waitExit, stopChild, sleep } = require('./proc');
const { xwdToPng } = require('./screen');

const ARTIFACTS = path.resolve(__dirname, '..', 'artifacts');

// What the views' documents look like: the toolbar page and the console page have fixed ids.
const CLASSIFY = `(() => {
  const has = (id) => !!document.getElementById(id);
  if (has('tabs') && has('findbar') && has('url')) return 'toolbar';
  if (has('cv') && has('si') && has('so')) return 'console';
  return 'content';
})()`;

// Reports every toast a page shows (a fixed box on top of everything) through a DevTools
// binding, so short-lived toasts, or toasts in a tab about to close, are never missed.
const TOAST_WATCH = `(() => {
  if (window.__e2eToastWatch) return;
  const seen = new WeakSet();
  const check = (n) => {
    if (n.nodeType === 1 && n.tagName === 'DIV' && n.style && n.style.position === 'fixed' &&
        n.style.zIndex === '2147483647' && !seen.has(n)) {
      seen.add(n);
      try { window.__e2eToast(n.textContent); } catch (e) {}
    }
  };
  // The document itself is watched: pages written in place keep the same document.
  window.__e2eToastWatch = new MutationObserver((ms) => { for (const m of ms) for (const n of m.addedNodes) check(n); });
  window.__e2eToastWatch.observe(document, { childList: true, subtree: true });
})()`;

// Lines that mean something went wrong, wherever they come from.
const FAILURE_LINES = [
  /:FATAL:/,
  /Segmentation fault|core dumped|terminate called|Aborted|stack smashing/i,
  /AddressSanitizer|runtime error:/,
  /ASSERT(ION)? failure|Q_ASSERT/,
  /Uncaught /,
  /\bcritical\b/i,
  /:ERROR:/,
];
// Known engine noise on a headless machine without GPU, audio or a system bus of its own.
const BENIGN_LINES = [
  /:ERROR:(bus|object_proxy|dbus_[a-z_]+|property)\.cc/,
  /:ERROR:(gpu_[a-z_]+|viz_main_impl|gl_[a-z_]+|command_buffer_proxy_impl|shared_image_[a-z_]+)\.cc/,
  /:ERROR:(alsa_[a-z_]+|audio_[a-z_]+|pulse_[a-z_]+)\.cc/,
  /:ERROR:(sandbox_linux|zygote_[a-z_]+|udev_[a-z_]+|platform_thread_linux|file_path_watcher_linux)\.cc/,
  // A loopback peer closing a connection mid-handshake (reset), not a certificate problem.
  /:ERROR:ssl_client_socket_impl\.cc\(\d+\)\] handshake failed; returned -1, SSL error code 1, net_error -101$/,
];

class Browser {
  constructor({ world, child, port, logFile, label }) {
    this.world = world;
    this.child = child;
    this.port = port;
    this.label = label;
    this.logFile = logFile;
    this.lines = [];
    this.sessions = new Map(); // target id -> { session, kind }
    this.allowed = [];
    this.expectedExit = null;
    this.shots = 0;
    this.toasts = [];
    const out = fs.createWriteStream(logFile);
    let partial = { stdout: '', stderr: '' };
    for (const stream of ['stdout', 'stderr']) {
      child[stream].on('data', (d) => {
        out.write(d);
        const text = partial[stream] + d.toString();
        const parts = text.split('\n');
        partial[stream] = parts.pop();
        this.lines.push(...parts);
      });
    }
    this.exit = new Promise((resolve) => {
      child.once('exit', (code, signal) => {
        for (const stream of ['stdout', 'stderr']) if (partial[stream]) this.lines.push(partial[stream]);
        out.end();
        resolve({ code, signal });
      });
    });
  }

  // Log lines a scenario expects (for example an error the scenario provokes).
  allowLog(...patterns) {
    this.allowed.push(...patterns);
  }

  logText() {
    return this.lines.join('\n');
  }

  // Waits until the program shows its toolbar with the page functions installed.
  async ready(timeout = 45000) {
    await this.waitFor(async () => {
      const tb = await this.toolbar();
      return tb && (await tb.eval('typeof window.__setTabs === "function"'));
    }, { timeout, what: 'the toolbar view to appear' });
  }

  async waitFor(fn, { timeout = 15000, interval = 100, what = 'condition' } = {}) {
    const deadline = Date.now() + timeout;
    let lastError;
    for (;;) {
      if (exited(this.child)) {
        const { code, signal } = await this.exit;
        throw new Error(`velmoran exited (code ${code}, signal ${signal}) while waiting for ${what}\n${this.tail()}`);
      }
      try {
        const v = await fn();
        if (v) return v;
        lastError = undefined;
      } catch (e) {
        lastError = e;
      }
      if (Date.now() > deadline) {
        throw new Error(`timed out waiting for ${what}${lastError ? `: ${lastError.message}` : ''}`);
      }
      await sleep(interval);
    }
  }

  tail(n = 30) {
    return this.lines.slice(-n).join('\n');
  }

  // Every page target with its kind, refreshed from the DevTools list.
  async views() {
    const targets = await listPages(this.port);
    const ids = new Set(targets.map((t) => t.id));
    for (const [id, v] of this.sessions) {
      if (!ids.has(id)) {
        v.session.close();
        this.sessions.delete(id);
      }
    }
    const result = [];
    for (const t of targets) {
      let v = this.sessions.get(t.id);
      if (!v) {
        v = { session: await Session.connect(t), kind: null };
        this.sessions.set(t.id, v);
        await this.watchToasts(v.session).catch(() => {});
      }
      // Only fixed pages are remembered: a content view can show anything.
      if (!v.kind) {
        const kind = await v.session.eval(CLASSIFY).catch(() => null);
        if (kind === 'toolbar' || kind === 'console') v.kind = kind;
        result.push({ id: t.id, url: t.url, kind: kind || 'unknown', session: v.session });
      } else {
        result.push({ id: t.id, url: t.url, kind: v.kind, session: v.session });
      }
    }
    return result;
  }

  async watchToasts(session) {
    session.on((msg) => {
      if (msg.method === 'Runtime.bindingCalled' && msg.params.name === '__e2eToast') this.toasts.push(msg.params.payload);
    });
    await session.send('Runtime.enable');
    await session.send('Page.enable'); // scripts for new documents only run with it
    await session.send('Runtime.addBinding', { name: '__e2eToast' });
    await session.send('Page.addScriptToEvaluateOnNewDocument', { source: TOAST_WATCH });
    await session.eval(TOAST_WATCH);
  }

  async toolbar() {
    return (await this.views()).find((v) => v.kind === 'toolbar')?.session;
  }

  async consoleView() {
    return (await this.views()).find((v) => v.kind === 'console')?.session;
  }

  async contents() {
    const all = (await this.views()).filter((v) => v.kind === 'content');
    for (const v of all) v.visible = await v.session.eval('document.visibilityState').catch(() => null);
    return all;
  }

  // The content view of the active tab: the one content view that is visible.
  async content({ timeout = 15000 } = {}) {
    return this.waitFor(async () => {
      const visible = (await this.contents()).filter((v) => v.visible === 'visible');
      return visible.length === 1 ? visible[0].session : null;
    }, { timeout, what: 'exactly one visible content view' });
  }

  // Waits for the home VYR site, the first page of a start without an address.
  async waitHome(timeout = 20000) {
    return this.waitContent("document.querySelector('h1')?.textContent === 'Velmoran Home'", 'the home site page', timeout);
  }

  // Waits until an expression is truthy in the active tab's document and returns its value.
  async waitContent(expression, what, timeout = 15000) {
    return this.waitFor(async () => (await this.content()).eval(expression), { timeout, what });
  }

  async waitToolbar(expression, what, timeout = 15000) {
    return this.waitFor(async () => (await this.toolbar()).eval(expression), { timeout, what });
  }

  // Types into the address field and presses Enter, as the toolbar page sees it.
  async navigate(text) {
    const tb = await this.toolbar();
    await tb.eval(`(() => {
      const i = document.getElementById('url');
      i.focus();
      i.value = ${JSON.stringify(text)};
      document.getElementById('f').requestSubmit();
      return true;
    })()`);
  }

  async addressField() {
    return (await this.toolbar()).eval("document.getElementById('url').value");
  }

  async clickToolbar(id) {
    await (await this.toolbar()).eval(`document.getElementById(${JSON.stringify(id)}).click(), true`);
  }

  // Clicks the first element matching a selector (and optionally holding a text) in the active tab.
  async clickContent(selector, text) {
    const clicked = await this.waitFor(
      async () =>
        (await this.content()).eval(`(() => {
          const els = [...document.querySelectorAll(${JSON.stringify(selector)})];
          const el = els.find((e) => ${JSON.stringify(text ?? null)} === null || e.textContent.includes(${JSON.stringify(text ?? '')}));
          if (!el) return false;
          el.click();
          return true;
        })()`),
      { what: `${selector}${text ? ` with "${text}"` : ''} to click` },
    );
    return clicked;
  }

  // Presses a key with modifiers in a view (1 Alt, 2 Ctrl, 4 Meta, 8 Shift).
  // A key that closes its own view (Ctrl+W) takes the target away before the key is released.
  async press(session, key, { modifiers = 0, keyCode, code } = {}) {
    try {
      await session.key(key, { modifiers, keyCode, code });
    } catch (e) {
      if (!/target closed/.test(e.message)) throw e;
    }
  }

  // Waits until any tab has shown a toast with exactly this text.
  async waitToast(text, timeout = 10000) {
    try {
      return await this.waitFor(async () => {
        await this.views(); // picks up views opened meanwhile
        return this.toasts.includes(text);
      }, { timeout, what: `the toast "${text}"` });
    } catch (e) {
      e.message += `; toasts seen: ${JSON.stringify(this.toasts)}`;
      throw e;
    }
  }

  async tabStrip() {
    return (await this.toolbar()).eval(`[...document.querySelectorAll('#tabs .tab')].map((t) => ({
      title: t.querySelector('.t').textContent, active: t.classList.contains('active') }))`);
  }

  // A picture of the whole window (or of the active tab when running on someone's display).
  async screenshot(name) {
    const file = path.join(ARTIFACTS, `${this.label}-${String(++this.shots).padStart(2, '0')}-${name}.png`);
    await sleep(300); // let the compositor put the last change on screen
    try {
      if (this.world.framebuffer) {
        fs.writeFileSync(file, xwdToPng(this.world.framebuffer, { width: 1200, height: 800 }));
      } else {
        fs.writeFileSync(file, await (await this.content()).screenshot());
      }
    } catch (e) {
      fs.writeFileSync(`${file}.txt`, `screenshot failed: ${e.message}\n`);
    }
    return file;
  }

  // Waits for the program to end by itself and returns how it ended.
  async waitForExit(timeout = 15000) {
    if (!(await waitExit(this.child, timeout))) throw new Error(`velmoran did not exit within ${timeout} ms`);
    this.expectedExit = true;
    return this.exit;
  }

  // Lines of the log that show a crash or an unexpected error.
  badLines() {
    return this.lines.filter(
      (l) =>
        FAILURE_LINES.some((re) => re.test(l)) &&
        !BENIGN_LINES.some((re) => re.test(l)) &&
        !this.allowed.some((re) => re.test(l)),
    );
  }

  async stop() {
    for (const v of this.sessions.values()) v.session.close();
    this.sessions.clear();
    const crashed = exited(this.child) && this.child.signalCode && !this.expectedExit;
    await stopChild(this.child);
    await this.exit;
    this.check(crashed);
  }

  check(crashed) {
    if (this.checked) return;
    this.checked = true;
    const bad = this.badLines();
    if (crashed) throw new Error(`velmoran was killed by ${this.child.signalCode}\n${this.tail()}`);
    if (bad.length) throw new Error(`unexpected lines in the log of ${this.label}:\n${bad.slice(0, 20).join('\n')}`);
  }
}

module.exports = { Browser };
