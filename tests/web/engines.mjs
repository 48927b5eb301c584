// The web build in the two other browser engines, from Debian's packages: Firefox ESR (driven
// over WebDriver BiDi by puppeteer-core) and WebKitGTK (its MiniBrowser through WebKitWebDriver).
// Both run in windows, under the Xvfb display test-web.sh gives them, where they have WebGL.
//   node engines.mjs [--site build-web/site] [--only firefox|webkit]
// Per engine: the first frame without errors, a drag that fires the shot, level 1 completed by its
// shipped solution, the progress there after a reload; Firefox also headless, without WebGL,
// where the page must stay at 1x.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serveSite } from './serve.mjs';
import net from 'node:net';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(opt('--site', path.join(root, 'build-web/site')));
const only = opt('--only', '');
const shots = opt('--shots', '');  // a folder: a PNG of each engine's level 1, to look at
const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const serve = () => serveSite(root, site);

const freePort = () => new Promise((resolve) => {
  const s = net.createServer();
  s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
});

// What the page records for the tests (glint-page.js with ?trace), read the same way everywhere.
const PROBE = `return { first: window.glintFirstFrameAt || 0, frame: window.glintFrame || 0,
  prefs: window.glintPrefs || {}, events: (window.glintEvents || []).length,
  launches: (window.glintEvents || []).filter((e) => e.type === 'analytics' && /launch/i.test(e.name)).length,
  loaded: (window.glintEvents || []).filter((e) => e.type === 'sceneLoaded').map((e) => [e.index, e.frame]),
  errors: (window.glintErrors || []).slice(), status: document.getElementById('status').textContent,
  canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height], dpr: devicePixelRatio }`;
// Page errors, collected from the start where the driver cannot listen for them.
const CATCH = `window.glintErrors = window.glintErrors || [];
  window.addEventListener('error', (e) => window.glintErrors.push(String(e.message)));
  window.addEventListener('unhandledrejection', (e) => window.glintErrors.push(String(e.reason)));`;

// Firefox over BiDi: puppeteer's own page API.
// `noWebGL`: headless with WebGL switched off, as on a machine whose driver is blocklisted.
async function firefox(profile, noWebGL) {
  const prefs = { 'dom.w3c_touch_events.enabled': 1, 'media.autoplay.default': 0 };
  if (noWebGL) prefs['webgl.disabled'] = true;
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX, headless: noWebGL, userDataDir: profile,
    extraPrefsFirefox: prefs });
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console error: ' + m.text()); });
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true });
  return {
    name: noWebGL ? 'Firefox ESR (headless, no WebGL)' : 'Firefox ESR',
    pointer: async () => ((await touchable()) ? 'touch' : 'mouse'),
    problems,
    go: (u) => page.goto(u, { waitUntil: 'load' }),
    run: (body, ...a) => page.evaluate(new Function('...args', body), ...a),
    // A finger where the engine has touch events, else the mouse (a desktop Firefox without a
    // touch screen): the game reads both as its one pointer.
    async press(p) { (await touchable()) ? await page.touchscreen.touchStart(p.x, p.y) : (await page.mouse.move(p.x, p.y), await page.mouse.down()); },
    async drag(p) { (await touchable()) ? await page.touchscreen.touchMove(p.x, p.y) : await page.mouse.move(p.x, p.y); },
    async lift() { (await touchable()) ? await page.touchscreen.touchEnd() : await page.mouse.up(); },
    shot: (file) => page.screenshot({ path: file }),
    close: () => browser.close(),
  };
  async function touchable() { return page.evaluate(() => 'ontouchstart' in window); }
}

// WebKitGTK through W3C WebDriver over HTTP.
async function webkit() {
  const port = await freePort();
  const driver = spawn(WEBKIT_DRIVER, ['--port=' + port], { stdio: ['ignore', 'ignore', 'inherit'] });
  const base = `http://127.0.0.1:${port}`;
  async function wd(method, p, body) {
    const r = await fetch(base + p, { method, headers: { 'content-type': 'application/json' }, body: body ? JSON.stringify(body) : undefined });
    const j = await r.json();
    if (j.value && j.value.error) throw new Error(`${method} ${p}: ${j.value.error}: ${j.value.message}`);
    return j.value;
  }
  for (let i = 0; ; i++) {
    try { await fetch(base + '/status'); break; } catch (e) { if (i > 50) throw new Error('WebKitWebDriver did not start'); await sleep(100); }
  }
  const s = await wd('POST', '/session', { capabilities: { alwaysMatch: {
    'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } } });
  const sid = s.sessionId;
  await wd('POST', `/session/${sid}/window/rect`, { width: 390, height: 844 }).catch(() => {});
  let pointerType = 'touch';
  const act = async (actions) => {
    try {
      await wd('POST', `/session/${sid}/actions`, { actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType }, actions }] });
    } catch (e) {
      if (pointerType !== 'touch') throw e;
      pointerType = 'mouse';  // no touch in this driver: the mouse is the game's pointer too
      await act(actions);
    }
  };
  const at = (p) => ({ type: 'pointerMove', duration: 0, x: Math.round(p.x), y: Math.round(p.y), origin: 'viewport' });
  return {
    name: `WebKitGTK ${s.capabilities.browserVersion}`,
    pointer: async () => pointerType,
    problems: [],
    go: (u) => wd('POST', `/session/${sid}/url`, { url: u }),
    run: (body, ...a) => wd('POST', `/session/${sid}/execute/sync`, { script: body, args: a }),
    press: (p) => act([at(p), { type: 'pointerDown', button: 0 }]),
    drag: (p) => act([at(p)]),
    lift: () => act([{ type: 'pointerUp', button: 0 }]),
    shot: async (file) => fs.writeFileSync(file, Buffer.from(await wd('GET', `/session/${sid}/screenshot`), 'base64')),
    async close() {
      await wd('DELETE', `/session/${sid}`).catch(() => {});
      driver.kill();
    },
  };
}

async function waitFor(engine, what, test, timeoutMs = 30000) {
  const t0 = Date.now();
  for (;;) {
    const state = await engine.run(PROBE);
    if (test(state)) return state;
    if (Date.now() - t0 > timeoutMs) throw new Error(`${what}: timed out; page state ${JSON.stringify({ ...state, prefs: undefined })}`);
    await sleep(50);
  }
}

// Where a world point is on the page (glint-page.js's helper, which knows the letterbox).
const toPage = (engine, x, y) => engine.run('return window.glintWorldToPage(arguments[0], arguments[1]);', x, y);

async function open(engine, url) {
  await engine.go(url + 'index.html?trace');
  await engine.run(CATCH);
  return waitFor(engine, 'the first frame', (s) => s.first > 0, 60000);
}

async function play(engine, url, { expectOneX }) {
  const steps = [];
  const step = (s) => { steps.push(s); console.log(`    ${engine.name}: ${s}`); };
  let s = await open(engine, url);
  s = await waitFor(engine, 'level 1', (x) => x.loaded.some(([i]) => i === 1));
  step(`first frame at ${s.first.toFixed(0)} ms, canvas ${s.canvas.join(' x ')} at ${s.dpr}x`);
  if (expectOneX && (s.canvas[0] > 390 || s.canvas[1] > 844)) throw new Error('without WebGL the canvas went past 1x: ' + s.canvas);

  // The drag: press below the launcher's aim, out and back, release (the solution's own aim).
  const start = s.loaded.find(([i]) => i === 1)[1];
  await waitFor(engine, 'frames after the load', (x) => x.frame >= start + 30);
  if (shots) await engine.shot(path.join(shots, engine.name.replace(/[^A-Za-z0-9]+/g, '-') + '.png'));
  const p = await toPage(engine, 0, -3);
  await engine.press(p);
  for (const i of [1, 2, 3, 2, 1, 0]) { await engine.drag({ x: p.x + i * 4, y: p.y - i * 6 }); await sleep(30); }
  await engine.lift();
  s = await waitFor(engine, 'the shot', (x) => x.launches > 0, 10000);
  step(`the drag (${await engine.pointer()}) fired the shot`);
  s = await waitFor(engine, 'level 1 completed', (x) => x.prefs.LEVEL_001_COMPLETE === 1, 20000);
  step('level 1 completed');
  await sleep(800);  // the write-through to IndexedDB

  s = await open(engine, url);
  s = await waitFor(engine, 'the progress after a reload', (x) => x.frame > 2);
  if (s.prefs.LEVEL_001_COMPLETE !== 1) throw new Error('no progress after the reload: ' + JSON.stringify(s.prefs));
  step('progress kept over a reload');
  const errors = [...engine.problems, ...s.errors];
  if (/stopped/.test(s.status)) errors.push('status: ' + s.status);
  if (errors.length) throw new Error(errors.join('\n'));
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no site in ${site} (make web)`);
  if (!process.env.DISPLAY) throw new Error('no DISPLAY: run under xvfb-run (scripts/test-web.sh does)');
  const server = await serve();
  const profiles = [];
  const profile = () => { const d = fs.mkdtempSync(path.join(os.tmpdir(), 'glint-ff-')); profiles.push(d); return d; };
  const runs = [
    ['firefox', () => firefox(profile(), false), {}],
    ['firefox', () => firefox(profile(), true), { expectOneX: true }],
    ['webkit', () => webkit(), {}],
  ];
  let failed = 0, ran = 0;
  for (const [kind, make, expect] of runs) {
    if (only && kind !== only) continue;
    ran++;
    const t0 = Date.now();
    let engine = null;
    try {
      engine = await make();
      await play(engine, server.url, expect);
      console.log(`ok   ${engine.name}: load, drag shot, win, reload (${Date.now() - t0} ms)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${engine ? engine.name : kind} (${Date.now() - t0} ms)\n    ${String(e && e.stack || e).split('\n').join('\n    ')}`);
    } finally {
      if (engine) await engine.close().catch(() => {});
    }
  }
  server.stop();
  for (const d of profiles) fs.rmSync(d, { recursive: true, force: true });
  console.log(`${failed ? 'FAILED' : 'passed'}: ${ran - failed}/${ran} engine runs`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
