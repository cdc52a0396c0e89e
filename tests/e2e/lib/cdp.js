'use strict';
// A small client of the DevTools protocol: lists the page targets of a running program and
// talks to one target over its WebSocket.
const http = require('node:http');
const WebSocket = require('ws');

function getJson(port, path) {
  return new Promise((resolve, reject) => {
    const req = http.get({ host: '127.0.0.1', port, path, timeout: 3000 }, (res) => {
      let body = '';
      res.setEncoding('utf8');
      res.on('data', (c) => (body += c));
      res.on('end', () => {
        try {
          resolve(JSON.parse(body));
        } catch (e) {
          reject(e);
        }
      });
    });
    req.on('timeout', () => req.destroy(new Error('DevTools list timed out')));
    req.on('error', reject);
  });
}

async function listPages(port) {
  const targets = await getJson(port, '/json/list');
  return targets.filter((t) => t.type === 'page');
}

class Session {
  constructor(target, ws) {
    this.target = target;
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.on('message', (data) => {
      const msg = JSON.parse(data.toString());
      if (msg.id !== undefined) {
        const p = this.pending.get(msg.id);
        if (!p) return;
        this.pending.delete(msg.id);
        if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
        else p.resolve(msg.result);
      } else {
        for (const l of this.listeners) l(msg);
      }
    });
    ws.on('close', () => {
      for (const p of this.pending.values()) p.reject(new Error(`target closed during ${p.method}`));
      this.pending.clear();
    });
  }

  static connect(target) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false });
      ws.once('open', () => resolve(new Session(target, ws)));
      ws.once('error', reject);
    });
  }

  send(method, params = {}, timeoutMs = 10000) {
    if (this.ws.readyState !== WebSocket.OPEN) return Promise.reject(new Error(`target closed: ${method}`));
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method} timed out`));
      }, timeoutMs);
      this.pending.set(id, {
        method,
        resolve: (v) => (clearTimeout(timer), resolve(v)),
        reject: (e) => (clearTimeout(timer), reject(e)),
      });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  // Evaluates an expression in the page and returns its value (by value); page exceptions are
  // raised here with their text.
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`page exception: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }

  async screenshot() {
    const r = await this.send('Page.captureScreenshot', { format: 'png' }, 15000);
    return Buffer.from(r.data, 'base64');
  }

  async key(key, { code, keyCode, modifiers = 0, text } = {}) {
    const base = { key, code: code || key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers };
    await this.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, ...base });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
  }

  close() {
    this.ws.close();
  }
}

module.exports = { listPages, Session };
