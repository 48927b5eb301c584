// The browser build's benchmark: first frame cold, frame rate and the game's own work per frame
// for every shipped level in a 390 x 844 page at 3x, and the site's size gzipped.
//   node bench.mjs [--site build-web/site] [--seconds 4] [--levels A-B] [--out results.json]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(opt('--site', path.join(root, 'build-web/site')));
const seconds = Number(opt('--seconds', '4'));
const out = opt('--out', '');

const server = spawn('python3', [path.join(root, 'scripts/serve-web.py'), site, '0', '-q'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => {
  let s = '';
  server.stdout.on('data', (d) => { s += d; const m = s.match(/http:\/\/127\.0\.0\.1:\d+\//); if (m) resolve(m[0]); });
});

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glint-web-bench-'));
  const flags = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const b = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: flags, userDataDir: profile });
  return { b, profile };
}
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.min(s.length - 1, Math.floor(p * s.length))] : NaN; };

const [firstLevel, lastLevel] = (opt('--levels', '1-999') + '-').split('-').map(Number);
const levels = fs.readdirSync(path.join(root, 'assets/scenes')).filter((f) => /^\d{3}\.json$/.test(f)).map((f) => Number(f.slice(0, 3)))
  .filter((n) => n >= firstLevel && n <= (lastLevel || firstLevel));
const result = { levels: [] };

// Cold: a fresh profile and browser process, nothing cached.
{
  const { b, profile } = await launch();
  const page = await b.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url + 'index.html?nosw', { waitUntil: 'load' });
  await page.waitForFunction(() => window.glintFirstFrameAt > 0, { timeout: 60000 });
  result.firstFrameColdMs = await page.evaluate(() => window.glintFirstFrameAt);
  await b.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

const { b, profile } = await launch();
for (const level of levels) {
  const page = await b.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url + `index.html?trace&nosw&scene=${level}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.glintFirstFrameAt > 0, { timeout: 60000 });
  const firstWork = await page.evaluate(() => window.glintWork[0]);  // the level's first frame
  await new Promise((r) => setTimeout(r, 500));  // past the level's first frames
  const r = await page.evaluate(async (ms) => {
    window.glintWork.length = 0;
    const f0 = window.glintFrame, t0 = performance.now();
    await new Promise((res) => setTimeout(res, ms));
    return { frames: window.glintFrame - f0, ms: performance.now() - t0, work: window.glintWork.slice() };
  }, seconds * 1000);
  result.levels.push({ level, firstFrameWorkMs: firstWork, fps: +(r.frames * 1000 / r.ms).toFixed(1), workMedianMs: +pct(r.work, 0.5).toFixed(2), workP95Ms: +pct(r.work, 0.95).toFixed(2),
    workP99Ms: +pct(r.work, 0.99).toFixed(2), workMaxMs: +Math.max(...r.work).toFixed(2) });
  console.log(`level ${String(level).padStart(2)}: ${(r.frames * 1000 / r.ms).toFixed(1)} fps, game work median ${pct(r.work, 0.5).toFixed(2)} ms, p95 ${pct(r.work, 0.95).toFixed(2)} ms, p99 ${pct(r.work, 0.99).toFixed(2)} ms, max ${Math.max(...r.work).toFixed(2)} ms; first frame ${firstWork.toFixed(1)} ms`);
  await page.close();
}
await b.close();
fs.rmSync(profile, { recursive: true, force: true });
server.kill();

let gz = 0, raw = 0;
for (const f of fs.readdirSync(site, { recursive: true })) {
  const p = path.join(site, f);
  if (!fs.statSync(p).isFile()) continue;
  const data = fs.readFileSync(p);
  raw += data.length;
  gz += zlib.gzipSync(data, { level: 9 }).length;
}
result.siteBytes = raw;
result.siteGzipBytes = gz;
console.log(`first frame cold: ${result.firstFrameColdMs.toFixed(0)} ms; site ${(raw / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzipped`);
if (out) fs.writeFileSync(out, JSON.stringify(result, null, 2) + '\n');
