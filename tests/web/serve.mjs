// The built site served on a free port of 127.0.0.1 by the project's own server, for the tests.
import { spawn } from 'node:child_process';
import path from 'node:path';

export async function serveSite(root, site) {
  const server = spawn('python3', [path.join(root, 'scripts/serve-web.py'), site, '0', '-q'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
  return { url, stop: () => server.kill() };
}
