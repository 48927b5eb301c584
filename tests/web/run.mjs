// Browser tests of the web build: the system's chromium, headless, over the DevTools protocol.
//   node run.mjs [--site build-web/site] [--native-shot level1.png] [--only NAME]
// Serves the site on 127.0.0.1, then plays it by touch in a phone-sized page.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serveSite } from './serve.mjs';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(opt('--site', path.join(root, 'build-web/site')));
const nativeShot = opt('--native-shot', '');
const only = opt('--only', '');
const solution = JSON.parse(fs.readFileSync(path.join(root, 'assets/solutions/001.json'), 'utf8'));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

const serve = () => serveSite(root, site);

const profiles = [];
function freshProfile() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'glint-web-profile-'));
  profiles.push(dir);
  return dir;
}

async function launch(profile) {
  const flags = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio',
    `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args: flags, ignoreDefaultArgs: ['--user-data-dir'], userDataDir: profile });
}

// A phone: 390 x 844 CSS pixels at 3x, touch only.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function open(browser, url, viewport = PHONE) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
    // The browser's SQLite has no WAL on purpose: the store must not warn about it.
    else if (m.text().includes('not in WAL mode')) problems.push('console warning: ' + m.text());
    else if (process.env.GLINT_WEB_VERBOSE) console.log('    console: ' + m.text());
  });
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText));
  await page.setViewport(viewport);
  const t0 = Date.now();
  await page.goto(url + 'index.html?trace', { waitUntil: 'load' });
  await page.waitForFunction(() => window.glintFirstFrameAt > 0, { timeout: 30000 });
  return { page, problems, loadMs: Date.now() - t0 };
}

const frame = (page) => page.evaluate(() => window.glintFrame);
async function waitFrames(page, n) {
  const target = (await frame(page)) + n;
  // A loaded machine draws slowly in software: allow at least a fifth of a second a frame.
  const timeout = Math.max(20000, n * 200);
  await page.waitForFunction((t) => window.glintFrame >= t, { timeout, polling: 'raf' }, target);
}
async function waitForScene(page, index) {
  await page.waitForFunction((i) => window.glintEvents.some((e) => e.type === 'sceneLoaded' && e.index === i),
    { timeout: 20000 }, index);
  return page.evaluate((i) => window.glintEvents.find((e) => e.type === 'sceneLoaded' && e.index === i).frame, index);
}
async function toPage(page, x, y) {
  const p = await page.evaluate((a, b) => window.glintWorldToPage(a, b), x, y);
  if (!p) throw new Error('no main camera to aim with');
  return p;
}

// CDP touches, one finger.
async function touch(cdp, type, p) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 0 }] : [] });
}

// Plays a solution timeline (frames counted from the scene's load) as touches.
async function playSolution(page, cdp, loadFrame) {
  let last = null;
  for (const e of solution.events) {
    await page.waitForFunction((t) => window.glintFrame >= t, { timeout: 20000, polling: 'raf' }, loadFrame + e.frame);
    if (e.type === 'down' || e.type === 'move') {
      last = e.space === 'world' ? await toPage(page, e.x, e.y) : { x: e.x, y: e.y };
      await touch(cdp, e.type === 'down' ? 'touchStart' : 'touchMove', last);
    } else if (e.type === 'up') {
      await touch(cdp, 'touchEnd', null);
    }
  }
}

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
let url, browserA, profileA;

test('first frame with no page or console errors', async () => {
  const { page, problems, loadMs } = await open(browserA, url);
  const firstFrame = await page.evaluate(() => window.glintFirstFrameAt);
  await waitFrames(page, 10);
  if (problems.length) throw new Error(problems.join('\n'));
  console.log(`    first frame ${firstFrame.toFixed(0)} ms after navigation start (load ${loadMs} ms)`);
  await page.close();
});

test('a touch drag and release on level 1 fires the shot, and the page never scrolls or zooms', async () => {
  const { page, problems } = await open(browserA, url);
  await waitForScene(page, 1);
  await waitFrames(page, 30);
  const cdp = await page.createCDPSession();
  const down = solution.events.find((e) => e.type === 'down');
  const p = await toPage(page, down.x, down.y);
  const view = () => page.evaluate(() => ({ x: scrollX, y: scrollY, s: visualViewport.scale, ox: visualViewport.offsetLeft, oy: visualViewport.offsetTop }));
  const before = await view();
  await touch(cdp, 'touchStart', p);
  // Out and back to the solution's aim, as a player adjusts before letting go.
  for (const i of [1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0]) {
    await touch(cdp, 'touchMove', { x: p.x + i * 4, y: p.y - i * 6 });
    await waitFrames(page, 1);
    const now = await view();
    if (JSON.stringify(now) !== JSON.stringify(before)) throw new Error('the page moved during the drag: ' + JSON.stringify(now));
  }
  const analyticsBefore = await page.evaluate(() => window.glintEvents.length);
  await touch(cdp, 'touchEnd', null);
  await waitFrames(page, 20);
  const shot = await page.evaluate((n) => window.glintEvents.slice(n).filter((e) => e.type === 'analytics').map((e) => e.name), analyticsBefore);
  if (!shot.some((n) => /launch/i.test(n))) throw new Error('no shot after the release; analytics: ' + JSON.stringify(shot));
  const sel = await page.evaluate(() => String(getSelection()));
  if (sel) throw new Error('text got selected: ' + sel);
  if (problems.length) throw new Error(problems.join('\n'));
  await page.close();
});

test('the shipped solution, sent as touches, completes level 1', async () => {
  const { page, problems } = await open(browserA, url);
  const loaded = await waitForScene(page, 1);
  const cdp = await page.createCDPSession();
  await playSolution(page, cdp, loaded);
  await page.waitForFunction(() => window.glintPrefs.LEVEL_001_COMPLETE === 1, { timeout: 30000 });
  await page.evaluate(() => window.Module.glintSaved());  // the win is in IndexedDB
  if (problems.length) throw new Error(problems.join('\n'));
  await page.close();
});

test('progress is there after a reload', async () => {
  const { page } = await open(browserA, url);
  await waitFrames(page, 2);
  const prefs = await page.evaluate(() => window.glintPrefs);
  if (prefs.LEVEL_001_COMPLETE !== 1) throw new Error('level 1 is not complete after the reload: ' + JSON.stringify(prefs));
  await page.close();
});

// The screen's mean brightness, 0..1, of a PNG.
function brightness(png) {
  return Number(execFileSync('convert', ['png:-', '-colorspace', 'gray', '-format', '%[fx:mean]', 'info:'], { input: png }).toString());
}

test('a change of level fades the level out to the field, then the next one in', async () => {
  const { page, problems } = await open(browserA, url);
  const first = await waitForScene(page, 1);
  await page.waitForFunction((t) => window.glintFrame >= t, { timeout: 20000 }, first + 40);
  // Every frame the page shows, as the browser composites it.
  const cdp = await page.createCDPSession();
  const shots = [];
  cdp.on('Page.screencastFrame', (f) => {
    shots.push(Buffer.from(f.data, 'base64'));
    cdp.send('Page.screencastFrameAck', { sessionId: f.sessionId }).catch(() => {});
  });
  await cdp.send('Page.startScreencast', { format: 'png', maxWidth: 195, maxHeight: 422, everyNthFrame: 1 });
  await new Promise((r) => setTimeout(r, 300));
  // The HUD's reload button: 140 pixels in from the right edge of the game's 720, 60 down.
  const reload = await page.evaluate(() => {
    const r = window.Module.canvas.getBoundingClientRect(), k = Math.min(r.width / 9, r.height / 16);
    return { x: r.left + (r.width - 9 * k) / 2 + (536 / 720) * 9 * k, y: r.top + (r.height - 16 * k) / 2 + (60 / 1280) * 16 * k };
  });
  const before = shots.length;
  await touch(cdp, 'touchStart', reload);
  await touch(cdp, 'touchEnd', null);
  await page.waitForFunction(() => window.glintEvents.filter((e) => e.type === 'sceneLoaded' && e.index === 1).length >= 2, { timeout: 20000 });
  await new Promise((r) => setTimeout(r, 1200));
  await cdp.send('Page.stopScreencast');
  const seen = shots.map(brightness);
  const level = seen.slice(0, before), after = seen.slice(before);
  const lit = level[level.length - 1], low = Math.min(...after), lowAt = after.indexOf(low);
  const mid = (v) => v > low + 0.25 * (lit - low) && v < lit - 0.25 * (lit - low);
  console.log(`    brightness: level ${lit.toFixed(3)}, then ${after.map((v) => v.toFixed(3)).join(' ')}`);
  if (!(lit - low > 0.02)) throw new Error('the screen never went to the field colour');
  if (!after.slice(0, lowAt).some(mid)) throw new Error('a cut, not a fade, out of the level');
  if (!after.slice(lowAt).some(mid)) throw new Error('a cut, not a fade, into the next level');
  if (!(after[after.length - 1] > lit - 0.25 * (lit - low))) throw new Error('the next level did not come back up');
  if (problems.length) throw new Error(problems.join('\n'));
  await page.close();
});

test('progress is there in a new browser process on the same profile', async () => {
  await browserA.close();
  browserA = await launch(profileA);
  const { page } = await open(browserA, url);
  await waitFrames(page, 2);
  const prefs = await page.evaluate(() => window.glintPrefs);
  if (prefs.LEVEL_001_COMPLETE !== 1) throw new Error('level 1 is not complete in the new process: ' + JSON.stringify(prefs));
  await page.close();
});

test('after one visit the game starts with no network (offline cache)', async () => {
  const page = await browserA.newPage();
  await page.setViewport(PHONE);
  await page.goto(url + 'index.html', { waitUntil: 'load' });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller || true);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.glintFirstFrameAt > 0, { timeout: 30000 });
  await page.setOfflineMode(false);
  await page.close();
});

test('a second profile starts fresh', async () => {
  const b = await launch(freshProfile());
  try {
    const { page } = await open(b, url);
    await waitForScene(page, 1);
    const prefs = await page.evaluate(() => window.glintPrefs);
    if (prefs.LEVEL_001_COMPLETE) throw new Error('a fresh profile has progress: ' + JSON.stringify(prefs));
  } finally { await b.close(); }
});

test('storage refused: the game says so and runs in memory', async () => {
  const b = await launch(freshProfile());
  try {
    const page = await b.newPage();
    await page.setViewport(PHONE);
    await page.goto(url + 'index.html?trace&nostorage', { waitUntil: 'load' });
    await page.waitForFunction(() => window.glintFirstFrameAt > 0, { timeout: 30000 });
    const notice = await page.evaluate(() => document.getElementById('notice').textContent);
    if (!/saving/i.test(notice)) throw new Error('no notice about storage: "' + notice + '"');
    await waitForScene(page, 1);
  } finally { await b.close(); }
});

test('the canvas holds the device pixels, the page and bars take the field colour', async () => {
  const { page, problems } = await open(browserA, url);
  await waitForScene(page, 1);
  await waitFrames(page, 10);
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, dpr: devicePixelRatio,
      bg: getComputedStyle(document.body).backgroundColor, theme: document.querySelector('meta[name=theme-color]').content };
  });
  // The phone is 3x: the drawing buffer is its CSS box at 3x, not a 2x one stretched.
  if (box.w !== Math.round(box.cssW * 3) || box.h !== Math.round(box.cssH * 3))
    throw new Error('the canvas is not at the device pixel ratio: ' + JSON.stringify(box));
  if (box.bg !== 'rgb(5, 6, 15)' || box.theme !== '#05060f') throw new Error('the page is not in the field colour: ' + JSON.stringify(box));
  // A pixel in the bar above the game (the phone is taller than 9:16) and one of the page.
  const shot = await page.screenshot({ encoding: 'base64', clip: { x: 2, y: 2, width: 1, height: 1 } });
  const px = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = c.height = 1;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, 1, 1);
    return Array.from(g.getImageData(0, 0, 1, 1).data);
  }, shot);
  if (Math.abs(px[0] - 5) > 3 || Math.abs(px[1] - 6) > 3 || Math.abs(px[2] - 15) > 3)
    throw new Error('the bar is not the field colour: ' + px);
  if (problems.length) throw new Error(problems.join('\n'));
  await page.close();
});

test('the canvas keeps inside the safe area, and follows it', async () => {
  const { page } = await open(browserA, url);
  await waitForScene(page, 1);
  // A notched phone: 47 pt at the top, 34 pt at the home bar.
  await page.evaluate(() => {
    document.documentElement.style.setProperty('--safe-top', '47px');
    document.documentElement.style.setProperty('--safe-bottom', '34px');
  });
  await waitFrames(page, 5);
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, w: c.width, h: c.height };
  });
  if (box.top !== 47 || box.bottom !== 844 - 34 || box.left !== 0 || box.right !== 390)
    throw new Error('the canvas is not the safe area: ' + JSON.stringify(box));
  if (box.h !== (844 - 81) * 3) throw new Error('the drawing buffer did not follow: ' + JSON.stringify(box));
  // The HUD's corner (the top of the game's screen) is below the notch.
  const corner = await toPage(page, 0, 8);
  if (!(corner.y >= 47)) throw new Error('the top of the game is under the notch: ' + JSON.stringify(corner));
  await page.close();
});

test('Escape opens the menu and goes back one page each time, down to play', async () => {
  const { page } = await open(browserA, url);
  await waitForScene(page, 1);
  await waitFrames(page, 10);
  const shown = () => page.evaluate(() => window.Module['_' + window.GlintNames.exports.menuPage]());
  const seen = [await shown()];
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('Escape');
    await waitFrames(page, 4);
    seen.push(await shown());
  }
  // Play, the level select, back to play, the level select again.
  if (JSON.stringify(seen) !== '[0,2,0,2]') throw new Error('pages: ' + JSON.stringify(seen));
  await page.close();
});

test('a browser that may drop the progress is told about the home screen once', async () => {
  const b = await launch(freshProfile());
  try {
    const first = await open(b, url);
    // The request goes with the first touch (a tap in the bar above the game).
    await first.page.touchscreen.tap(195, 10);
    await first.page.waitForFunction(() => window.glintStorageKept !== undefined, { timeout: 10000 });
    const told = await first.page.evaluate(() => ({ kept: window.glintStorageKept, said: !!window.glintSuggestedHomeScreen,
      notice: document.getElementById('notice').textContent }));
    if (!told.kept && !told.said) throw new Error('storage may be dropped and nothing was said: ' + JSON.stringify(told));
    await first.page.close();
    const again = await open(b, url);
    await again.page.touchscreen.tap(195, 10);
    await again.page.waitForFunction(() => window.glintStorageKept !== undefined, { timeout: 10000 });
    if (await again.page.evaluate(() => !!window.glintSuggestedHomeScreen)) throw new Error('the suggestion came twice');
    console.log(`    persist() ${told.kept ? 'granted' : 'refused'}; suggestion ${told.said ? 'shown once' : 'not needed'}`);
  } finally { await b.close(); }
});

// Entries of the wrong shape in the game's IndexedDB store once made every load fail, and the
// game never saved again in that profile.
test('wrong-shaped stored entries are set aside, the player is told and saving resumes', async () => {
  const b = await launch(freshProfile());
  try {
    // The store as the game leaves it, then two entries no file could be made from, written
    // from a page of the site that does not use the store (the game's own saves would remove them).
    const visit = await open(b, url);
    await waitForScene(visit.page, 1);
    await visit.page.close();
    const first = { page: await b.newPage() };
    await first.page.goto(url + 'index.html?nostorage&nosw', { waitUntil: 'load' });
    await first.page.evaluate(() => new Promise((resolve, reject) => {
      const folder = window.GlintNames.storage.folder;
      const req = indexedDB.open(folder);
      req.onerror = () => reject(new Error('cannot open the store'));
      req.onsuccess = () => {
        const db = req.result;
        const tx = db.transaction(['FILE_DATA'], 'readwrite');
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 'not a mode' }, folder + '/odd');
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33188, contents: 42 }, folder + '/prefs.sqlite-odd');
        tx.oncomplete = () => { db.close(); resolve(); };
        tx.onerror = () => reject(new Error('cannot write the store'));
      };
    }));
    await first.page.close();
    const { page } = await open(b, url);
    const notice = await page.evaluate(() => document.getElementById('notice').textContent);
    if (!/set aside \(2 entries\) and saving goes on/.test(notice)) throw new Error('no notice of the damaged entries: "' + notice + '"');
    const kept = await page.evaluate(() => new Promise((resolve) => {
      const req = indexedDB.open(window.GlintNames.storage.damaged);
      req.onsuccess = () => {
        const db = req.result;
        const all = db.transaction(['entries']).objectStore('entries').getAllKeys();
        all.onsuccess = () => { db.close(); resolve(all.result.map(String)); };
      };
    }));
    if (kept.length !== 2 || !kept.every((k) => /^\/glint\/(odd|prefs\.sqlite-odd)\.damaged-/.test(k)))
      throw new Error('the damaged entries were not kept: ' + JSON.stringify(kept));
    const loaded = await waitForScene(page, 1);
    const cdp = await page.createCDPSession();
    await playSolution(page, cdp, loaded);
    await page.waitForFunction(() => window.glintPrefs.LEVEL_001_COMPLETE === 1, { timeout: 30000 });
    await page.evaluate(() => window.Module.glintSaved());
    await page.close();
    const again = await open(b, url);
    await waitFrames(again.page, 2);
    const prefs = await again.page.evaluate(() => window.glintPrefs);
    if (prefs.LEVEL_001_COMPLETE !== 1) throw new Error('the win was not saved after the repair: ' + JSON.stringify(prefs));
    const later = await again.page.evaluate(() => document.getElementById('notice').textContent);
    if (/damaged/.test(later)) throw new Error('the damage is reported again: "' + later + '"');
  } finally { await b.close(); }
});

// A full disk during a win: the win stays in the page, the player is told once, and it is
// saved once the browser has room again.
test('a write the browser refuses is kept, told once, and saved when room returns', async () => {
  const b = await launch(freshProfile());
  try {
    const { page } = await open(b, url);
    const loaded = await waitForScene(page, 1);
    const cdp = await page.createCDPSession();
    // The disk fills up: every write to the game's store is refused as the browser refuses one
    // past its quota.
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      window.glintDiskFull = true;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.glintDiskFull && this.name === 'FILE_DATA') throw new DOMException('the disk is full', 'QuotaExceededError');
        return put.apply(this, args);
      };
    });
    await playSolution(page, cdp, loaded);
    await page.waitForFunction(() => window.glintPrefs.LEVEL_001_COMPLETE === 1, { timeout: 30000 });
    await page.waitForFunction(() => window.Module.glintSaveFailing === true, { timeout: 10000 });
    const notice = await page.evaluate(() => document.getElementById('notice').textContent);
    if (!/kept while this page is open/.test(notice)) throw new Error('the player was not told: "' + notice + '"');
    const warnings = [];
    page.on('console', (m) => { if (/could not be saved in this browser/.test(m.text())) warnings.push(m.text()); });
    await waitFrames(page, 240);  // more writes and retries while it still fails
    if (warnings.length) throw new Error('told again: ' + warnings.length + ' more times');
    await page.evaluate(() => { window.glintDiskFull = false; });  // room again: no further write from the game
    await page.waitForFunction(() => window.Module.glintSaveFailing === false, { timeout: 15000 });
    const saved = await page.evaluate(() => document.getElementById('notice').textContent);
    if (!/saved again/.test(saved)) throw new Error('the player was not told it is saved again: "' + saved + '"');
    await page.close();
    const again = await open(b, url);
    await waitFrames(again.page, 2);
    const prefs = await again.page.evaluate(() => window.glintPrefs);
    if (prefs.LEVEL_001_COMPLETE !== 1) throw new Error('the win was lost: ' + JSON.stringify(prefs));
  } finally { await b.close(); }
});

test('level 1 in the page looks like the native headless screenshot', async () => {
  if (!nativeShot) { console.log('    (skipped: no --native-shot)'); return; }
  const b = await launch(freshProfile());
  try {
    // 360 x 640 at 2x: the canvas holds exactly the game's 720 x 1280.
    const { page } = await open(b, url, { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const loaded = await waitForScene(page, 1);
    await page.waitForFunction((t) => window.glintFrame >= t, { timeout: 20000 }, loaded + 20);
    const out = path.join(os.tmpdir(), `glint-web-level1-${process.pid}.png`);
    await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
    await page.screenshot({ path: out });
    let metric;
    try {
      execFileSync('compare', ['-metric', 'RMSE', out, nativeShot, 'null:'], { stdio: ['ignore', 'ignore', 'pipe'] });
      metric = '0 (0)';
    } catch (e) { metric = String(e.stderr); }
    const m = metric.match(/\(([\d.e-]+)\)/);
    const rmse = m ? Number(m[1]) : NaN;
    console.log(`    RMSE page vs native: ${(rmse * 100).toFixed(2)}% (${out})`);
    if (!(rmse < 0.06)) throw new Error(`the page differs from the native screenshot: RMSE ${metric.trim()}`);
  } finally { await b.close(); }
});

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no site in ${site} (make web)`);
  const server = await serve();
  url = server.url;
  profileA = freshProfile();
  browserA = await launch(profileA);
  let failed = 0;
  const t0 = Date.now();
  for (const t of tests) {
    if (only && !t.name.includes(only)) continue;
    const s = Date.now();
    try {
      await t.fn();
      console.log(`ok   ${t.name} (${Date.now() - s} ms)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name} (${Date.now() - s} ms)\n    ${String(e && e.stack || e).split('\n').join('\n    ')}`);
    }
  }
  await browserA.close().catch(() => {});
  server.stop();
  for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
  console.log(`${failed ? 'FAILED' : 'passed'}: ${tests.length - failed}/${tests.length} browser tests in ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
