'use strict';
// Runs `vyr serve` on a site folder and waits until it listens.
const { spawn } = require('node:child_process');
const path = require('node:path');
const { findProgram } = require('./world');
const { stopChild } = require('./proc');

async function startVyrServe(site, { port, certDir, extraArgs = [] }) {
  const vyr = process.env.VYR_BIN || findProgram('vyr');
  if (!vyr) throw new Error('vyr binary not found: build it first or set VYR_BIN');
  const child = spawn(vyr, ['serve', site, '--port', String(port), '--cert-dir', certDir, ...extraArgs], {
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
  });
  const server = { child, port, caFile: path.join(certDir, 'ca.pem'), out: '', err: '', stop: () => stopChild(child) };
  child.stdout.on('data', (d) => (server.out += d));
  child.stderr.on('data', (d) => (server.err += d));
  server.exit = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  const deadline = Date.now() + 15000;
  while (!/^Press Ctrl\+C/m.test(server.out)) {
    if (child.exitCode !== null) throw new Error(`vyr serve exited with ${child.exitCode}: ${server.err}`);
    if (Date.now() > deadline) throw new Error(`vyr serve did not start: ${server.out}${server.err}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  return server;
}

module.exports = { startVyrServe };
