// One level in the bench's page, printing the console: finds what the browser warns about in play.
//   node probe.mjs [--site build-web/site] [--scene N] [--shot out.png] [--flags "..."]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(opt('--site', path.join(root, 'build-web/site')));
const scene = opt('--scene', '10');
const server = spawn('python3', [path.join(root, 'scripts/serve-web.py'), site, '0', '-q'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => {
  let s = '';
  server.stdout.on('data', (d) => { s += d; const m = s.match(/http:\/\/127\.0\.0\.1:\d+\//); if (m) resolve(m[0]); });
});
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glint-web-probe-'));
const flags = (opt('--flags', '--disable-gpu --enable-unsafe-swiftshader')).split(' ').filter(Boolean).concat(['--headless', '--no-first-run', '--mute-audio', `--user-data-dir=${profile}`]);
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const b = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: flags, userDataDir: profile });
const page = await b.newPage();
page.on('console', (m) => console.log('console:', m.type(), m.text()));
await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
await page.goto(url + `index.html?trace&nosw&scene=${scene}`, { waitUntil: 'load' });
await page.waitForFunction(() => window.glintFirstFrameAt > 0, { timeout: 60000 });
await new Promise((r) => setTimeout(r, 500));
const r = await page.evaluate(async () => {
  window.glintWork.length = 0;
  const f0 = window.glintFrame, t0 = performance.now();
  await new Promise((res) => setTimeout(res, 3000));
  const w = window.glintWork.slice().sort((a, b) => a - b);
  return { fps: (window.glintFrame - f0) * 1000 / (performance.now() - t0), med: w[w.length >> 1], p95: w[Math.floor(w.length * 0.95)] };
});
console.log(`scene ${scene}: ${r.fps.toFixed(1)} fps, work median ${r.med} ms, p95 ${r.p95} ms`);
const shot = opt('--shot', '');
if (shot) await page.screenshot({ path: shot });
await b.close();
fs.rmSync(profile, { recursive: true, force: true });
server.kill();
