// The browser test's driver for WebKit: Debian's WebKitGTK, driven by Debian's WebKitWebDriver
// through the W3C WebDriver protocol (plain HTTP, so node's fetch is the client), under an Xvfb
// of its own. It gives the interface documented in web/e2e/chromium.mjs. Each session is its own
// WebKitWebDriver and browser, as the device pixel ratio is the browser's GDK_SCALE; the browser
// is webkit_browser.py (a bare window, a profile on disk, the page's errors kept).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { freePort } from './servers.mjs';

const BROWSER = path.join(path.dirname(fileURLToPath(import.meta.url)), 'webkit_browser.py');
// Room for the largest window the checks open, in device pixels (1200x1920 at 2).
const SCREEN = '3840x3840x24';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What this engine's automation cannot do that chromium's can, and why: the checks that need
// them say so and go on.
const CANNOT = {
  touch: "WebKitGTK's WebDriver delivers touch actions as mouse events, one pointer only " +
         '(no TouchEvent, no second finger)',
  offline: 'WebDriver has no offline switch; the test server going down stands in for it',
  install: 'no installability report outside chromium',
  throttle: 'WebDriver has no network or CPU throttling',
  workers: 'WebDriver cannot reach a service worker',
};
const CAN = new Set(['background']);

async function startXvfb() {
  // -displayfd: Xvfb picks a free display and writes its number to fd 3 once it listens.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', SCREEN, '-nolisten', 'tcp'],
                     { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let log = '';
  xvfb.stderr.on('data', (d) => { log += d; });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(':' + out.trim());
    });
    xvfb.on('exit', () => reject(new Error(`Xvfb did not start: ${log.slice(-400)}`)));
  });
  process.on('exit', () => xvfb.kill());
  return { display, close: () => xvfb.kill() };
}

// One WebDriver command; a WebDriver error becomes an exception with its message.
async function command(base, method, url, body) {
  const r = await fetch(base + url, {
    method, headers: { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const { value } = await r.json();
  if (!r.ok) throw new Error(`WebDriver ${method} ${url}: ${value.error}: ${value.message}`);
  return value;
}

// Process groups of the drivers still running (each with its browser), stopped at the latest
// when the test ends, however it ends.
const running = new Set();
function stopAll() {
  for (const group of running) {
    try { process.kill(-group); } catch (e) {}
  }
  running.clear();
}
process.on('exit', stopAll);

async function session(display, root, { width, height, scale = 1 }) {
  const folder = fs.mkdtempSync(path.join(root, 'profile-'));
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, DISPLAY: display, GDK_SCALE: String(scale) },
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,  // its own process group, with the browser it starts
  });
  running.add(driver.pid);
  const stop = () => {
    running.delete(driver.pid);
    try { process.kill(-driver.pid); } catch (e) {}
  };
  let log = '';
  driver.stderr.on('data', (d) => { log = (log + d).slice(-4000); });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; ; i++) {
    const up = await fetch(base + '/status').then((r) => r.ok, () => false);
    if (up) break;
    if (i > 100 || driver.exitCode !== null) {
      stop();
      throw new Error(`WebKitWebDriver did not start: ${log.slice(-400)}`);
    }
    await sleep(50);
  }
  const { sessionId } = await command(base, 'POST', '/session', { capabilities: { alwaysMatch: {
    'webkitgtk:browserOptions': { binary: BROWSER, args: ['--profile', folder] } } } })
      .catch((e) => {
        stop();
        throw e;
      });
  const at = (url) => `/session/${sessionId}${url}`;
  const send = (method, url, body) => command(base, method, at(url), body);
  const errors = [];

  // Every script also hands over the errors the page kept since the last one.
  async function run(fn, arg) {
    const script = 'const errors = window.__e2eErrors;' +
      `return Promise.resolve((${fn}).call(null, arguments[0])).then((value) => ` +
      '[value === undefined ? null : value, errors ? errors.splice(0) : []]);';
    const [value, kept] = await send('POST', '/execute/sync', { script, args: [arg ?? null] });
    errors.push(...kept);
    return value;
  }
  // What the page kept before it goes away.
  const collect = () => run(() => 0).catch(() => {});

  // The browser's window is its viewport (no toolbar). The page may learn of the new size a
  // little after the window has it.
  async function fitWindow() {
    await send('POST', '/window/rect', { width, height });
    for (let i = 0; ; i++) {
      const inner = await run(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      if (i > 100) throw new Error(`the WebKit window is ${inner.join('x')}, not ${width}x${height}`);
      await sleep(50);
    }
  }
  await fitWindow().catch(async (e) => {
    stop();
    throw e;
  });

  return {
    errors,
    viewport: () => ({ width, height }),
    goto: async (url) => {
      await collect();
      await send('POST', '/url', { url });
    },
    reload: async () => {
      await collect();
      await send('POST', '/refresh', {});
    },
    async reopen(url) {
      await collect();
      const { handle } = await send('POST', '/window/new', { type: 'tab' });
      await send('DELETE', '/window');
      await send('POST', '/window', { handle });
      await fitWindow();
      await send('POST', '/url', { url });
    },
    evaluate: run,
    tap: (x, y) => send('POST', '/actions', { actions: [{
      type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
      actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), duration: 0 },
                { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }] }),
    // The game's only clock is the animation frames' time, which the page asks for anew each
    // frame: a stand-in that adds the time skipped moves the game's clock on at the next frame.
    // So nothing needs installing before the page loads.
    installClock: async () => {},
    fastForward: (ms) => run((ms) => {
      if (!('__e2eSkipped' in window)) {
        const frame = window.requestAnimationFrame.bind(window);
        window.__e2eSkipped = 0;
        window.requestAnimationFrame = (call) => frame((t) => call(t + window.__e2eSkipped));
      }
      window.__e2eSkipped += ms;
    }, ms),
    // The page in the background (its window minimized, so the page is hidden) or back.
    async background(away) {
      if (away) await send('POST', '/window/minimize', {}); else await fitWindow();
    },
    async screenshot(file) {
      fs.writeFileSync(file, Buffer.from(await send('GET', '/screenshot'), 'base64'));
    },
    async close() {
      await send('DELETE', '').catch(() => {});
      stop();
      await new Promise((r) => (driver.exitCode !== null ? r() : driver.on('exit', r)));
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

export async function launch() {
  const xvfb = await startXvfb();
  // The profiles of every session, removed whole at the end.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'dressup-webkit-'));
  return {
    name: 'webkit',
    can: CAN,
    cannot: CANNOT,
    session: (options) => session(xvfb.display, root, options),
    async close() {
      stopAll();
      xvfb.close();
      fs.rmSync(root, { recursive: true, force: true });
    },
  };
}
