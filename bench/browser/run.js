#!/usr/bin/env node
'use strict';
// Browser benchmarks, each next to its floor (velmoran-floor: one QWebEngineView per page and
// nothing else, showing the same page):
//   cold start  spawn -> the home VYR site page is in the document (home site on loopback)
//   memory      RSS (and PSS) of the whole process tree with 1, 5 and 20 tabs
// Usage: bench/browser/run.js [RUNS]   (VELMORAN_BUILD_DIR picks the build, default build)
// It reuses the end-to-end harness (tests/e2e: run `npm ci` there first).
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const e2e = path.resolve(__dirname, '..', '..', 'tests', 'e2e', 'lib');
const { World, findProgram } = require(path.join(e2e, 'world'));
const { SITES } = require(path.join(e2e, 'fixtures'));
const { listPages, Session } = require(path.join(e2e, 'cdp'));
const { freePort, stopChild, sleep } = require(path.join(e2e, 'proc'));

const RUNS = Number(process.argv[2] || 5);
const HOME_READY = "document.querySelector('h1')?.textContent === 'Velmoran Home'";

// Sum of VmRSS and Pss (kB) over a process and all its descendants.
function treeMemory(rootPid) {
  const parent = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(entry), Number(fields[1]));
    } catch {
      /* gone */
    }
  }
  const tree = new Set([rootPid]);
  for (let grown = true; grown; ) {
    grown = false;
    for (const [pid, ppid] of parent) {
      if (tree.has(ppid) && !tree.has(pid)) {
        tree.add(pid);
        grown = true;
      }
    }
  }
  let rss = 0;
  let pss = 0;
  for (const pid of tree) {
    try {
      rss += Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] || 0);
      pss += Number(/Pss:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] || 0);
    } catch {
      /* gone */
    }
  }
  return { rss, pss, processes: tree.size };
}

// Polls every page target until `count` of them show the home page; returns the sessions.
async function waitPages(port, count, child, timeout = 60000) {
  const sessions = new Map();
  const deadline = Date.now() + timeout;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`program exited with ${child.exitCode}`);
    try {
      let ready = 0;
      for (const t of await listPages(port)) {
        if (!sessions.has(t.id)) sessions.set(t.id, await Session.connect(t));
        if (await sessions.get(t.id).eval(HOME_READY).catch(() => false)) ready += 1;
      }
      if (ready >= count) return [...sessions.values()];
    } catch {
      /* DevTools not up yet */
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${count} pages`);
    await sleep(10);
  }
}

async function launch(world, program, args) {
  const port = await freePort();
  fs.rmSync(world.dataDir(), { recursive: true, force: true }); // cold: no profile, no database
  const started = process.hrtime.bigint();
  const child = spawn(program, args, {
    env: world.env({ QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`, VELMORAN_LOG: '' }),
    cwd: world.home,
    stdio: 'ignore',
    detached: true,
  });
  return { child, port, started };
}

async function coldStart(world, program, args) {
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    const run = await launch(world, program, args);
    const sessions = await waitPages(run.port, 1, run.child);
    times.push(Number(process.hrtime.bigint() - run.started) / 1e6);
    for (const s of sessions) s.close();
    await stopChild(run.child);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

// Memory once `tabs` pages show the home site; openTab (when given) opens each tab after the
// first, otherwise the program opens them all by itself.
async function memory(world, program, args, tabs, openTab) {
  const run = await launch(world, program, args);
  let sessions = await waitPages(run.port, openTab ? 1 : tabs, run.child);
  for (let i = 1; openTab && i < tabs; i++) {
    await openTab(run, sessions);
    for (const s of sessions) s.close();
    sessions = await waitPages(run.port, i + 1, run.child);
  }
  for (const s of sessions) s.close();
  await sleep(3000); // let the new renderers settle
  const m = treeMemory(run.child.pid);
  await stopChild(run.child);
  return m;
}

// Ctrl+T in the toolbar view: a new tab on the home site.
async function newVelmoranTab(run) {
  for (const t of await listPages(run.port)) {
    const s = await Session.connect(t);
    const isToolbar = await s.eval("!!document.getElementById('tabs') && !!document.getElementById('url')").catch(() => false);
    if (isToolbar) await s.key('t', { modifiers: 2, keyCode: 84, code: 'KeyT' });
    s.close();
    if (isToolbar) return;
  }
  throw new Error('no toolbar view');
}

async function main() {
  const velmoran = process.env.VELMORAN_BIN || findProgram('velmoran');
  const floor = findProgram('velmoran-floor');
  if (!velmoran || !floor) throw new Error('build the velmoran and velmoran-floor targets first');
  const context = { name: 'bench', after: () => {} };
  const world = await World.create(context, { sites: SITES });
  try {
    // The floor shows exactly the page the browser composed for the home site.
    const first = await launch(world, velmoran, []);
    let html = null;
    for (const s of await waitPages(first.port, 1, first.child)) {
      if (await s.eval(HOME_READY).catch(() => false)) html = await s.eval("'<!DOCTYPE html>' + document.documentElement.outerHTML");
      s.close();
    }
    await stopChild(first.child);
    const pageFile = path.join(world.dir, 'home-site.html');
    fs.writeFileSync(pageFile, html);

    const rows = [];
    const vStart = await coldStart(world, velmoran, []);
    const fStart = await coldStart(world, floor, [pageFile, '1']);
    rows.push(['cold start to the home site page (ms, median)', vStart.toFixed(0), fStart.toFixed(0), (vStart / fStart).toFixed(2)]);
    for (const tabs of [1, 5, 20]) {
      const v = await memory(world, velmoran, [], tabs, newVelmoranTab);
      const f = await memory(world, floor, [pageFile, String(tabs)], tabs, null);
      rows.push([`RSS, ${tabs} tab(s) (MiB; ${v.processes} vs ${f.processes} processes)`, (v.rss / 1024).toFixed(0), (f.rss / 1024).toFixed(0), (v.rss / f.rss).toFixed(2)]);
      rows.push([`PSS, ${tabs} tab(s) (MiB)`, (v.pss / 1024).toFixed(0), (f.pss / 1024).toFixed(0), (v.pss / f.pss).toFixed(2)]);
    }
    console.log('| measure | velmoran | floor | ratio |\n|---|---|---|---|');
    for (const r of rows) console.log(`| ${r.join(' | ')} |`);
  } finally {
    await world.dispose();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
