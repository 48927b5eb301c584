// The browser build's benchmark: first frame cold; for every shipped level in a 390 x 844 page at
// 1x, 2x and 3x the frame rate, the game's own work per frame and its draws per frame, each
// followed at once by a ceiling page of our own (a canvas of the same size, a clear and as many
// draws of a small sprite a frame), so the machine's load falls on both alike; and the site's
// size gzipped. The ratio of the two frame rates is what the game costs over the bare minimum.
//   node bench.mjs [--site build-web/site] [--seconds 2] [--levels A-B] [--scales 1,2,3] [--out results.json]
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
const seconds = Number(opt('--seconds', '2'));
const scales = opt('--scales', '1,2,3').split(',').map(Number);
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

// The ceiling: one WebGL canvas with the game's context attributes, cleared each frame and then
// `draws` draws of a 32-pixel sprite (blended, one call each), nothing else.
const CEILING = `<!doctype html><html><head><meta name="viewport" content="width=device-width,initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#05060f}canvas{display:block;width:100vw;height:100vh}</style></head>
<body><canvas id="c"></canvas><script>
window.ceiling = function (width, height, draws, attrs) {
  const c = document.getElementById('c');
  c.width = width; c.height = height;
  const gl = c.getContext('webgl', attrs);
  const vs = gl.createShader(gl.VERTEX_SHADER);
  gl.shaderSource(vs, 'attribute vec2 a; uniform vec2 at, px; varying vec2 uv; void main() { uv = a; gl_Position = vec4((at + a * 32.0) * px * 2.0 - 1.0, 0.0, 1.0); }');
  gl.compileShader(vs);
  const fs = gl.createShader(gl.FRAGMENT_SHADER);
  gl.shaderSource(fs, 'precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor = texture2D(t, uv); }');
  gl.compileShader(fs);
  const prog = gl.createProgram();
  gl.attachShader(prog, vs); gl.attachShader(prog, fs); gl.linkProgram(prog); gl.useProgram(prog);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1]), gl.STATIC_DRAW);
  const a = gl.getAttribLocation(prog, 'a');
  gl.enableVertexAttribArray(a); gl.vertexAttribPointer(a, 2, gl.FLOAT, false, 0, 0);
  const px = new Uint8Array(32 * 32 * 4);
  for (let y = 0; y < 32; y++) for (let x = 0; x < 32; x++) {
    const d = Math.hypot(x - 15.5, y - 15.5), o = (y * 32 + x) * 4;
    px[o] = px[o + 1] = px[o + 2] = 255; px[o + 3] = d < 15 ? 255 : 0;
  }
  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 32, 32, 0, gl.RGBA, gl.UNSIGNED_BYTE, px);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
  gl.viewport(0, 0, width, height);
  gl.uniform2f(gl.getUniformLocation(prog, 'px'), 1 / width, 1 / height);
  const at = gl.getUniformLocation(prog, 'at');
  window.ceilingFrame = 0;
  const frame = () => {
    gl.clearColor(0.02, 0.025, 0.06, 1); gl.clear(gl.COLOR_BUFFER_BIT);
    for (let i = 0; i < draws; i++) gl.uniform2f(at, (i * 53) % (width - 32), (i * 97) % (height - 32)), gl.drawArrays(gl.TRIANGLES, 0, 6);
    window.ceilingFrame++;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
};
</script></body></html>`;

// Frames a page shows over `ms`, counted by `counter` (a global the page bumps each frame).
async function frameRate(page, counter, ms) {
  const r = await page.evaluate(async (name, ms) => {
    const f0 = window[name], t0 = performance.now();
    await new Promise((res) => setTimeout(res, ms));
    return { frames: window[name] - f0, ms: performance.now() - t0 };
  }, counter, ms);
  return r.frames * 1000 / r.ms;
}

const { b, profile } = await launch();
for (const level of levels) {
  const entry = { level, scales: {} };
  for (const scale of scales) {
    const viewport = { width: 390, height: 844, deviceScaleFactor: scale, isMobile: true, hasTouch: true };
    const page = await b.newPage();
    await page.setViewport(viewport);
    await page.goto(url + `index.html?trace&nosw&scene=${level}`, { waitUntil: 'load' });
    await page.waitForFunction(() => window.glintFirstFrameAt > 0, { timeout: 60000 });
    const firstWork = await page.evaluate(() => window.glintWork[0]);  // the level's first frame
    await new Promise((r) => setTimeout(r, 500));  // past the level's first frames
    const r = await page.evaluate(async (ms) => {
      window.glintWork.length = 0;
      const f0 = window.glintFrame, t0 = performance.now(), d0 = window.Module._glint_draw_calls();
      await new Promise((res) => setTimeout(res, ms));
      const frames = window.glintFrame - f0;
      const c = window.Module.canvas, gl = c.getContext('webgl2') || c.getContext('webgl');
      return { frames, ms: performance.now() - t0, work: window.glintWork.slice(), draws: (window.Module._glint_draw_calls() - d0) / Math.max(1, frames),
        width: c.width, height: c.height, attrs: gl ? gl.getContextAttributes() : {} };
    }, seconds * 1000);
    await page.close();
    const fps = r.frames * 1000 / r.ms, draws = Math.round(r.draws);
    // The ceiling at once after, in the same browser, at the same size and draws.
    const ceil = await b.newPage();
    await ceil.setViewport(viewport);
    await ceil.setContent(CEILING, { waitUntil: 'load' });
    await ceil.evaluate((w, h, n, attrs) => window.ceiling(w, h, n, attrs), r.width, r.height, draws,
      { alpha: r.attrs.alpha, antialias: r.attrs.antialias, depth: r.attrs.depth, stencil: r.attrs.stencil,
        premultipliedAlpha: r.attrs.premultipliedAlpha, preserveDrawingBuffer: r.attrs.preserveDrawingBuffer });
    await new Promise((res) => setTimeout(res, 500));
    const ceilingFps = await frameRate(ceil, 'ceilingFrame', seconds * 1000);
    await ceil.close();
    const s = { canvas: `${r.width}x${r.height}`, fps: +fps.toFixed(1), ceilingFps: +ceilingFps.toFixed(1), ratio: +(fps / ceilingFps).toFixed(3),
      drawsPerFrame: draws, firstFrameWorkMs: firstWork, workMedianMs: +pct(r.work, 0.5).toFixed(2), workP95Ms: +pct(r.work, 0.95).toFixed(2),
      workP99Ms: +pct(r.work, 0.99).toFixed(2), workMaxMs: +Math.max(...r.work).toFixed(2) };
    entry.scales[scale] = s;
    console.log(`level ${String(level).padStart(2)} ${scale}x (${s.canvas}, ${draws} draws): ${s.fps} fps, ceiling ${s.ceilingFps} fps, ratio ${s.ratio}; ` +
      `game work median ${s.workMedianMs} ms, p95 ${s.workP95Ms} ms; first frame ${firstWork.toFixed(1)} ms`);
  }
  result.levels.push(entry);
}
const median = (xs) => pct(xs, 0.5);
result.medianRatio = {};
for (const scale of scales) {
  const ratios = result.levels.map((l) => l.scales[scale].ratio);
  result.medianRatio[scale] = +median(ratios).toFixed(3);
  console.log(`${scale}x: median ratio ${result.medianRatio[scale]} (${Math.min(...ratios).toFixed(3)} to ${Math.max(...ratios).toFixed(3)}) over ${ratios.length} levels`);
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
