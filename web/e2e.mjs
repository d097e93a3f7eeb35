// The browser test of the web build: the site in build/web served locally, played in Debian's
// chromium through playwright-core with touch taps, checked on the canvas pixels and the audio
// output gain. It never downloads a browser and never changes the site.
//   node web/e2e.mjs [SITE_DIR] [--shots DIR]   (--shots also writes phone and tablet views)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const shotsAt = args.indexOf('--shots');
const shotsDir = shotsAt >= 0 ? args.splice(shotsAt, 2)[1] : null;
const site = path.resolve(args[0] || 'build/web');

// Places in design units (1280x800), from the shipped scenes' layout.
const TOPS = [104, 164];          // btns/dress_1: the tops category
const TOP_2 = [980, 110];         // brder/dress_1_2: the green top
const SWATCH_22 = [791, 528];     // brder/c_22: offsets (255, 0, 0)
const ON_TOP = [400, 330];        // a flat area of the doll's top
const SOUND = [104, 598];         // _on, shown while sound plays
const LAUNCHER_1 = [82, 745];     // reel1f
const LAUNCHER_3 = [330, 745];    // reel3f
const LAUNCHER_4 = [454, 745];    // reel4f
const AD_CLOSE = [1196, 84];      // the house advert's close button
const AD_AREA = [640, 650];       // covered by the advert while it shows
// Colours as the scenes draw them: the start dress, the green top, the green top + (255, 0, 0).
const START_DRESS = [208, 80, 138];
const GREEN_TOP = [58, 154, 106];
const TINTED_TOP = [255, 154, 106];
const MENU_BACKDROP = [244, 216, 236];  // the outer scene behind an empty container

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.svg': 'image/svg+xml', '.wav': 'audio/wav', '.mp3': 'audio/mpeg' };

// `broken` maps a URL path to how it fails: 'missing' (404) or 'truncated' (half the bytes).
function serve(root, broken = {}) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (broken[url] === 'missing') {
      res.writeHead(404).end();
      return;
    }
    const file = path.resolve(root, '.' + (url.endsWith('/') ? url + 'index.html' : url));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    if (broken[url] === 'truncated') {
      const bytes = fs.readFileSync(file);
      res.end(bytes.subarray(0, bytes.length >> 1));
      return;
    }
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  return execFileSync('which', ['chromium']).toString().trim();
}

const launchArgs = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');

let failures = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

const near = (a, b, tolerance = 10) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

async function settle(page) {
  // Two animation frames: the one that handles what came in, and the one after it drew.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

async function pixel(page, [x, y]) {
  return page.evaluate(([x, y]) => {
    const canvas = document.getElementById('game');
    const sx = canvas.width / 1280, sy = canvas.height / 800;
    const d = canvas.getContext('2d').getImageData(Math.round(x * sx), Math.round(y * sy), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [x, y]);
}

async function tap(page, [x, y]) {
  // Design units to CSS pixels: the canvas fills the viewport by exact fit.
  const vp = page.viewportSize();
  await page.touchscreen.tap(x * vp.width / 1280, y * vp.height / 800);
  await settle(page);
}

async function openGame(context, base, errors) {
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
  await page.goto(base);
  await page.waitForFunction(() => window.Module && Module.ready && Module.sceneName() === 'reel10f',
                             null, { timeout: 20000 });
  await settle(page);
  return page;
}

async function play(browser, base) {
  const errors = [];
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 },
                                             deviceScaleFactor: 2, hasTouch: true });
  const page = await openGame(context, base, errors);
  check('the start scene is on show', (await page.evaluate(() => Module.sceneName())) === 'reel10f');
  const size = await page.evaluate(() => [game.width, game.height]);
  check('the canvas has device pixels', size[0] === 2560 && size[1] === 1600, size.join('x'));
  const start = await pixel(page, ON_TOP);
  check('the start scene is drawn', near(start, START_DRESS), start.join(','));

  await tap(page, TOPS);
  await tap(page, TOP_2);
  const picked = await pixel(page, ON_TOP);
  check('a garment pick draws the garment', near(picked, GREEN_TOP), picked.join(','));
  await tap(page, SWATCH_22);
  const tinted = await pixel(page, ON_TOP);
  check('a swatch tints the worn garment', near(tinted, TINTED_TOP), tinted.join(','));

  const audio = await page.evaluate(() => Module.audioState());
  check('the first touch started the audio', audio.state === 'running' && audio.gain === 1,
        JSON.stringify(audio));
  const tunePlays = await page.waitForFunction(() => Module.audioState().playing >= 1, null,
                                               { timeout: 5000 }).then(() => true, () => false);
  check("the start scene's tune decodes and plays", tunePlays,
        JSON.stringify(await page.evaluate(() => Module.audioState())));
  // One tap is one click: a second click would unmute again at once.
  await tap(page, SOUND);
  const muted = await page.evaluate(() => Module.audioState());
  check('the mute button silences the output gain', muted.gain === 0, JSON.stringify(muted));
  await tap(page, SOUND);
  const unmuted = await page.evaluate(() => Module.audioState());
  check('the unmute button restores it', unmuted.gain === 1, JSON.stringify(unmuted));

  await tap(page, LAUNCHER_3);
  await page.waitForFunction(() => Module.sceneName() === 'reel3f', null, { timeout: 5000 });
  await settle(page);
  check('a launcher tap switches the scene', (await page.evaluate(() => Module.adShown())) === false);
  const game = await pixel(page, AD_AREA);
  await page.waitForFunction(() => Module.adShown(), null, { timeout: 5000 });
  await settle(page);
  const covered = await pixel(page, AD_AREA);
  check('the house advert covers the game after the load delay', !near(covered, game, 30),
        `${game.join(',')} -> ${covered.join(',')}`);
  await tap(page, TOPS);
  check('the advert takes the taps meant for the game',
        (await page.evaluate(() => Module.adShown())) && near(await pixel(page, AD_AREA), covered));
  await tap(page, AD_CLOSE);
  const back = await pixel(page, AD_AREA);
  check('its close button gives the game back',
        (await page.evaluate(() => Module.adShown())) === false && near(back, game, 2),
        back.join(','));
  check('no console error', errors.length === 0, errors.join(' | '));
  await context.close();
}

// Scenes the server cannot give, or gives cut off: the container stays empty, as in play, and
// the next launcher works as usual.
async function failedLoads(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, hasTouch: true });
  const page = await openGame(context, base, []);
  const closeAd = async () => {
    if (await page.evaluate(() => Module.adShown())) await tap(page, AD_CLOSE);
  };
  for (const [launcher, how] of [[LAUNCHER_4, 'cut off'], [LAUNCHER_3, 'missing']]) {
    await closeAd();
    await tap(page, launcher);
    await page.waitForTimeout(400);
    await closeAd();
    const shown = await pixel(page, ON_TOP);
    check(`a ${how} scene leaves the container empty`,
          (await page.evaluate(() => Module.sceneName())) === '' && near(shown, MENU_BACKDROP),
          shown.join(','));
  }
  await closeAd();
  await tap(page, LAUNCHER_1);
  await page.waitForFunction(() => Module.sceneName() === 'reel1f', null, { timeout: 5000 })
      .catch(() => {});
  check('the next launcher loads its scene', (await page.evaluate(() => Module.sceneName())) === 'reel1f');
  await context.close();
}

async function screenshots(browser, base, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const views = [['phone-landscape', 844, 390, 3], ['phone-portrait', 390, 844, 3],
                 ['tablet-landscape', 1180, 820, 2]];
  for (const [name, width, height, scale] of views) {
    const errors = [];
    const context = await browser.newContext({ viewport: { width, height },
                                               deviceScaleFactor: scale, hasTouch: true,
                                               isMobile: true });
    const page = await openGame(context, base, errors);
    await page.waitForTimeout(300);
    const file = path.join(dir, name + '.png');
    await page.screenshot({ path: file });
    console.log(`shot ${file}${errors.length ? ' (errors: ' + errors.join(' | ') + ')' : ''}`);
    await context.close();
  }
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: chromiumPath(), args: launchArgs });
try {
  await play(browser, base);
  const failing = await serve(site, { '/scenes/reel3f.svg': 'missing', '/scenes/reel4f.svg': 'truncated' });
  await failedLoads(browser, `http://127.0.0.1:${failing.address().port}/`);
  failing.close();
  if (shotsDir) await screenshots(browser, base, shotsDir);
} catch (e) {
  check('the test ran to its end', false, e.message);
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} check(s) failed` : 'web e2e: all checks passed');
process.exit(failures ? 1 : 0);
