// The browser test's driver for Debian's chromium, through playwright-core (never a downloaded
// browser). The checks in web/e2e.mjs see only this interface, so a driver for another engine
// can stand in for it:
//   launch() -> { name, can: Set of extras, session(options), close() }
//   session({ width, height, scale, mobile, touch: true, profile: false }) -> one browser
//     profile (kept on disk with `profile`, else a private one), one page at a time:
//     goto(url), reload(), reopen(url) (a new page, same profile), evaluate(fn, arg) (fn may
//     be async; web/e2e.mjs polls it for its waits), tap(x, y) and touch(steps) in CSS pixels,
//     screenshot(file),
//     viewport(), errors (console errors, page errors, failed and 4xx/5xx requests), close(),
//     installClock() (before goto: the page's clock under the test's hand) and fastForward(ms)
//     with the extras in `can`: 'touch' (tap() is a touch, and touch(steps) works); 'offline'
//     setOffline(bool); 'install' installabilityErrors(); 'throttle' throttle({ latencyMs,
//     downKbps, upKbps, cpu }); 'workers' workerBuilds(); 'background' background(bool) (the
//     page hidden, as when the player switches away, or back); and `cannot` gives the reason for
//     each extra a driver lacks
// touch(steps): each step lists the fingers on the glass as [x, y], in the order they went down;
// a finger keeps its place in the list, and a shorter list lifts the last ones.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

function chromiumPath() {
  return execFileSync('which', ['chromium']).toString().trim();
}

const launchArgs = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');

async function session(browser, { width, height, scale = 1, mobile = false, touch = true,
                                  profile = false }) {
  const options = { viewport: { width, height }, deviceScaleFactor: scale, hasTouch: touch,
                    isMobile: mobile };
  // A profile on disk, as a player's is: chromium installs nothing from an incognito one.
  const folder = profile ? fs.mkdtempSync(path.join(os.tmpdir(), 'dressup-profile-')) : null;
  const context = folder
    ? await chromium.launchPersistentContext(folder, { ...options, executablePath: chromiumPath(),
                                                       args: launchArgs })
    : await browser.newContext(options);
  const errors = [];
  let page = null;
  let cdp = null;
  let conditions = null;  // throttling, applied again to every new page

  async function openPage() {
    page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()} (${r.failure() && r.failure().errorText})`));
    page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
    cdp = await context.newCDPSession(page);
    if (conditions) await applyThrottle();
  }

  async function applyThrottle() {
    const { latencyMs, downKbps, upKbps, cpu } = conditions;
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: latencyMs,
      downloadThroughput: (downKbps * 1000) / 8, uploadThroughput: (upKbps * 1000) / 8 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  }

  for (const p of context.pages()) await p.close();
  await openPage();
  return {
    errors,
    viewport: () => page.viewportSize(),
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    async reopen(url) {
      await page.close();
      await openPage();
      await page.goto(url);
    },
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    tap: (x, y) => page.touchscreen.tap(x, y),
    async touch(steps) {
      let before = 0;
      for (const fingers of steps) {
        const type = fingers.length > before ? 'touchStart'
            : fingers.length < before ? 'touchEnd' : 'touchMove';
        const touchPoints = fingers.map(([x, y], id) => ({ x, y, id }));
        await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
        before = fingers.length;
      }
    },
    screenshot: (file) => page.screenshot({ path: file }),
    installClock: () => page.clock.install(),
    fastForward: (ms) => page.clock.fastForward(ms),
    setOffline: (offline) => context.setOffline(offline),
    async installabilityErrors() {
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      return installabilityErrors.map((e) => e.errorId);
    },
    async throttle(profile) {
      conditions = profile;
      await applyThrottle();
    },
    // The build each running service worker of this profile holds, and its state.
    async workerBuilds() {
      return Promise.all(context.serviceWorkers().map((w) => w.evaluate(
          () => ({ build: PRECACHE.build, state: self.serviceWorker && self.serviceWorker.state }))
          .catch(() => null)));
    },
    async close() {
      await context.close();
      if (folder) fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

export async function launch() {
  const browser = await chromium.launch({ executablePath: chromiumPath(), args: launchArgs });
  return {
    name: 'chromium',
    can: new Set(['touch', 'offline', 'install', 'throttle', 'workers']),
    cannot: { background: 'a headless page stays visible' },
    session: (options) => session(browser, options),
    close: () => browser.close(),
  };
}
