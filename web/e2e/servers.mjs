// Servers for the browser test, on 127.0.0.1 only: a plain one of the test's own that can fail on
// purpose (a file missing, cut off or slow, extra headers), and the real one of
// `tools/web.sh serve` (tools/web.sh host), for the timings.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.svg': 'image/svg+xml', '.wav': 'audio/wav', '.ogg': 'audio/ogg',
                '.mp3': 'audio/mpeg', '.css': 'text/css', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// `faults` maps a URL path to how it fails: 'missing' (404), 'truncated' (half the bytes) or
// { delayMs }; `headers` go on every answer; `down` drops every connection, as a lost network
// would. All of them, and the root, may be changed while it runs.
export async function serve(root, { faults = {}, headers = {} } = {}) {
  const state = { root: path.resolve(root), faults, headers, down: false };
  const server = http.createServer((req, res) => {
    if (state.down) {
      req.socket.destroy();
      return;
    }
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const fault = state.faults[url];
    if (fault === 'missing') {
      res.writeHead(404).end();
      return;
    }
    const file = path.resolve(state.root, '.' + (url.endsWith('/') ? url + 'index.html' : url));
    if (!file.startsWith(state.root + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    const send = () => {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache', ...state.headers });
      const bytes = fs.readFileSync(file);
      res.end(fault === 'truncated' ? bytes.subarray(0, bytes.length >> 1) : bytes);
    };
    if (fault && fault.delayMs) setTimeout(send, fault.delayMs); else send();
  });
  // Open connections would keep close() waiting.
  const sockets = new Set();
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return Object.assign(state, {
    url: `http://127.0.0.1:${server.address().port}/`,
    close() {
      for (const s of sockets) s.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  });
}

export async function freePort() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

// `tools/web.sh host PORT 127.0.0.1` on the built site, as `tools/web.sh serve` runs it.
export async function serveLikeWebSh(repo) {
  const port = await freePort();
  const child = spawn(path.join(repo, 'tools/web.sh'), ['host', String(port), '127.0.0.1'],
                      { cwd: repo, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    const up = await fetch(url, { method: 'HEAD' }).then(() => true, () => false);
    if (up) return { url, close: () => { child.kill(); } };
    if (child.exitCode !== null) break;
    await new Promise((r) => setTimeout(r, 100));
  }
  child.kill();
  throw new Error(`tools/web.sh host did not start: ${log.slice(-400)}`);
}
