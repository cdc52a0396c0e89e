'use strict';
// Process helpers: every child is started in its own process group and ended by its own id.
const net = require('node:net');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function exited(child) {
  return child.exitCode !== null || child.signalCode !== null;
}

function waitExit(child, ms) {
  if (exited(child)) return Promise.resolve(true);
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), ms);
    child.once('exit', () => {
      clearTimeout(timer);
      resolve(true);
    });
  });
}

function signalGroup(child, signal) {
  try {
    process.kill(-child.pid, signal);
  } catch {
    try {
      child.kill(signal);
    } catch {
      /* already gone */
    }
  }
}

// Ends a child we started, with its process group, politely first.
async function stopChild(child) {
  if (!child || exited(child)) return;
  signalGroup(child, 'SIGTERM');
  if (await waitExit(child, 5000)) {
    signalGroup(child, 'SIGKILL'); // helpers left in the group
    return;
  }
  signalGroup(child, 'SIGKILL');
  await waitExit(child, 5000);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = { freePort, exited, waitExit, stopChild, signalGroup, sleep };
