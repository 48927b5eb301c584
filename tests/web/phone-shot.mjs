// A screenshot of the web build on a phone page: headless Chromium at 390 x 844, 3x, touch.
//   node phone-shot.mjs OUT.png [--site build-web/site] [--scene N] [--wait-ms 3000]
// scripts/readme-screenshots.sh uses it for the README's phone picture.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const opt = (name, def) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : def; };
const out = path.resolve(args[0] || 'phone.png');
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.resolve(opt('--site', path.join(root, 'build-web/site')));
// The names the page and the game share, as the site carries them.
const names = createRequire(import.meta.url)(path.join(site, 'glint-names.js'));
const scene = Number(opt('--scene', '1'));
const waitMs = Number(opt('--wait-ms', '3000'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

const server = spawn('python3', [path.join(root, 'scripts/serve-web.py'), site, '0', '-q'], { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => {
  let text = '';
  server.stdout.on('data', (d) => { text += d; const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//); if (m) resolve(m[0]); });
});
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glint-phone-shot-'));
const flags = ['--headless', '--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run', '--mute-audio',
  '--disable-background-networking', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, ignoreDefaultArgs: ['--user-data-dir'], userDataDir: profile });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  // A returning player: no first-time cards, no home-screen line over the picture.
  await page.evaluateOnNewDocument((key) => { try { localStorage.setItem(key, '1'); } catch (e) {} }, names.storage.homeScreenSuggested);
  await page.goto(`${url}index.html?trace&scene=${scene}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.glintFirstFrameAt > 0, { timeout: 30000 });
  await new Promise((r) => setTimeout(r, waitMs));
  await page.screenshot({ path: out });
  console.log(out);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
