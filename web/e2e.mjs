// The browser test of the web build: the site in build/web served locally, played with touch
// taps, checked on the canvas pixels, the audio output gain and the page around the game. The
// checks are functions over the driver interface of web/e2e/chromium.mjs and run in either
// browser: Debian's chromium (web/e2e/chromium.mjs) or Debian's WebKitGTK (web/e2e/webkit.mjs);
// neither downloads a browser. They never change the site they are given.
//   node web/e2e.mjs [SITE_DIR] [--browser chromium|webkit] [--only CHECK,...] [--shots DIR]
// (--only runs some of the checks below by their function names; --shots also writes phone and
// tablet views of the game and of the page's own screens)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { advertChecks } from './e2e/adverts.mjs';
import { serve, serveLikeWebSh } from './e2e/servers.mjs';
import { writeServiceWorker } from './site.mjs';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : null;
};
const shotsDir = option('--shots');
const only = option('--only');
const browser = option('--browser') || 'chromium';
const site = path.resolve(args[0] || 'build/web');
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

// Places in design units (1360x800), from the shipped scenes' layout.
const DESIGN = [1360, 800];       // the outer scene's size
const TOPS = [134, 294];          // btns/dress_1: the tops category
const TOP_2 = [260, 188];         // brder/dress_1_2: the green top
const SWATCH_22 = [806, 188];     // brder/c_22: offsets (255, 0, 0)
const ON_TOP = [450, 328];        // a flat area of the doll's top
const SOUND = [134, 718];         // _on, shown while sound plays
const DONE = [638, 612];          // btns/ok: the done view
const BACK = [50, 82];            // btns/for_back: back from it
const LAUNCHER_1 = [554, 718];    // reel1f
const LAUNCHER_3 = [722, 718];    // reel3f
const LAUNCHER_4 = [806, 718];    // reel4f
const AD_CLOSE = [1268, 84];      // the house advert's close button
const AD_AREA = [470, 785];       // the menu strip's edge, covered by the advert while it shows
const AD_GRACE_MS = 121000;       // no advert in the first two minutes after a launcher tap
// Colours as the scenes draw them: the start dress, the green top, the green top + (255, 0, 0).
const START_DRESS = [99, 21, 59];
const GREEN_TOP = [2, 23, 12];
const TINTED_TOP = [255, 23, 12];
const MENU_BACKDROP = [244, 216, 236];  // the outer scene behind an empty container

// The policy the page must work under, sent as a header on top of the page's own.
const STRICT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; " +
                      "style-src 'self'; img-src 'self' data:";
// A phone on a slow mobile network.
const PHONE_NETWORK = { latencyMs: 150, downKbps: 1600, upKbps: 750, cpu: 4 };

let failures = 0;
// The last wait that gave up since the last check, and what the game was doing then: said with
// the check that fails after it (a wait that gives up before a check that passes was expected).
let gaveUp = null;
function check(what, ok, detail = '') {
  if (detail.length > 800) detail = detail.slice(0, 800) + '...';
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  if (!ok && gaveUp) {
    console.log(`     ${detail.includes(gaveUp.wait) ? 'then' : gaveUp.wait + '; then'} ${gaveUp.state}`);
  }
  gaveUp = null;
}

// Whether the browser can do `extra` (web/e2e/chromium.mjs lists them); if not, says which checks
// go unmade and why.
function can(driver, extra, what) {
  if (driver.can.has(extra)) return true;
  console.log(`skip ${what}: ${driver.name} cannot (${driver.cannot[extra] || extra})`);
  return false;
}

const near = (a, b, tolerance = 10) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function settle(s) {
  // Two animation frames: the one that handles what came in, and the one after it drew.
  await s.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

async function pixel(s, [x, y]) {
  return s.evaluate(([x, y, w, h]) => {
    const canvas = document.getElementById('game');
    const sx = canvas.width / w, sy = canvas.height / h;
    const d = canvas.getContext('2d').getImageData(Math.round(x * sx), Math.round(y * sy), 1, 1).data;
    return [d[0], d[1], d[2]];
  }, [x, y, ...DESIGN]);
}

// Design units to CSS pixels: the canvas fills the viewport by exact fit.
function css(s, [x, y]) {
  const vp = s.viewport();
  return [x * vp.width / DESIGN[0], y * vp.height / DESIGN[1]];
}

async function tap(s, at) {
  await s.tap(...css(s, at));
  await settle(s);
}

// What the game and its page were doing, on one line (the game's own report, web_main.cpp); a
// page that does not answer in a few seconds is said to.
function gameState(s) {
  const state = s.evaluate(() => {
    const html = document.documentElement;
    const now = performance.now();
    const taps = (window.dressupPageTaps || []).map(([type, x, y, kind, at]) =>
      `${type} ${x},${y} ${kind} ${Math.round(now - at)} ms ago`).join(', ');
    const game = window.Module && Module.ready ? Module.gameState() : 'not running';
    return `the page: step ${html.dataset.step || 'none'}, classes [${html.className}], ` +
           `${document.hidden ? 'hidden' : 'visible'}, pointer events ${taps || 'none'}; ` +
           `the game: ${game}`;
  });
  const late = sleep(5000).then(() => { throw new Error('nothing in 5 s'); });
  return Promise.race([state, late]).then(
      (text) => `${text}; console errors: ${s.errors.join(' | ') || 'none'}`,
      (e) => `the page did not answer (${e.message.slice(0, 200)})`);
}

// The pointer events the page was given, oldest first, for gameState(): a tap the browser never
// delivered is told apart from one the game was handed.
const watchPageTaps = (s) => s.evaluate(() => {
  const seen = window.dressupPageTaps = [];
  for (const type of ['pointerdown', 'pointerup', 'pointercancel']) {
    window.addEventListener(type, (e) => {
      seen.push([type.slice(7), Math.round(e.clientX), Math.round(e.clientY), e.pointerType,
                 performance.now()]);
      if (seen.length > 6) seen.shift();
    }, true);
  }
});

// The driver with waits on its sessions: `fn` (which may return a promise) polled until it gives
// a truthy value, which is returned; a page between two documents counts as not yet. A wait that
// gives up keeps what the game was doing then, and how its polls went, for check(). `states()`
// gives the game's state in every session still open.
function withWaits(driver) {
  const open = new Set();
  async function session(options) {
    const s = await driver.session(options);
    open.add(s);
    const close = s.close;
    s.close = () => {
      open.delete(s);
      return close();
    };
    s.waitFor = async (fn, arg, ms) => {
      const begin = Date.now(), end = begin + ms;
      let polls = 0, last = '';
      for (;;) {
        polls++;
        const value = await s.evaluate(fn, arg).catch((e) => {
          last = `an error (${e.message.slice(0, 200)})`;
          return undefined;
        });
        if (value) return value;
        if (value !== undefined) last = JSON.stringify(value);
        if (Date.now() > end) {
          const what = String(fn).replace(/\s+/g, ' ').slice(0, 160);
          const wait = `gave up after ${ms} ms waiting for ${what}` +
                       `${arg == null ? '' : ` (${JSON.stringify(arg)})`}: ${polls} polls in ` +
                       `${Date.now() - begin} ms, the last gave ${last}`;
          gaveUp = { wait, state: await gameState(s) };
          throw new Error(wait);
        }
        await sleep(50);
      }
    };
    return s;
  }
  return { ...driver, session, states: () => Promise.all([...open].map(gameState)) };
}

const sceneIs = (s, name, ms = 5000) =>
  s.waitFor((n) => window.Module && Module.ready && Module.sceneName() === n, name, ms);

// The page open and its start scene drawn, the loading cover lifted.
async function openGame(s, url) {
  await s.goto(url);
  await s.waitFor(() => document.documentElement.dataset.step === 'ready' &&
                        Module.sceneName() === 'reel10f', null, 20000);
  await watchPageTaps(s);
  await settle(s);
}

const desktop = { width: 1280, height: 800, scale: 2 };
const phoneView = { width: 844, height: 390, scale: 3, mobile: true };

async function play(driver, site) {
  const server = await serve(site);
  const s = await driver.session(desktop);
  // The page's clock in the test's hand, to pass the advert's two minutes of grace.
  await s.installClock();
  await openGame(s, server.url);
  check('the start scene is on show', (await s.evaluate(() => Module.sceneName())) === 'reel10f');
  const size = await s.evaluate(() => [game.width, game.height]);
  check('the canvas has device pixels', size[0] === 2560 && size[1] === 1600, size.join('x'));
  const start = await pixel(s, ON_TOP);
  check('the start scene is drawn', near(start, START_DRESS), start.join(','));

  await tap(s, TOPS);
  if (can(driver, 'touch', 'the first tap taking the page full screen')) {
    const screen = await s.evaluate(() => !!(document.fullscreenElement || document.webkitFullscreenElement));
    check('the first tap takes the page full screen', screen);
  }
  await tap(s, TOP_2);
  const picked = await pixel(s, ON_TOP);
  check('a garment pick draws the garment', near(picked, GREEN_TOP), picked.join(','));
  await tap(s, SWATCH_22);
  const tinted = await pixel(s, ON_TOP);
  check('a swatch tints the worn garment', near(tinted, TINTED_TOP), tinted.join(','));

  const audio = await s.evaluate(() => Module.audioState());
  check('the first touch started the audio', audio.state === 'running' && audio.gain === 1,
        JSON.stringify(audio));
  const tunePlays = await s.waitFor(() => Module.audioState().playing >= 1, null, 5000)
      .then(() => true, () => false);
  check("the start scene's tune decodes and plays", tunePlays,
        JSON.stringify(await s.evaluate(() => Module.audioState())));
  if (can(driver, 'background', 'the audio resting in the background')) {
    await s.background(true);
    const away = await s.waitFor(() => document.hidden && Module.audioState().state === 'suspended',
                                 null, 3000).then(() => true, () => false);
    await s.background(false);
    const back = await s.waitFor(() => !document.hidden && Module.audioState().state === 'running',
                                 null, 3000).then(() => true, () => false);
    check('the audio rests while the page is in the background and comes back with it',
          away && back, JSON.stringify(await s.evaluate(() => Module.audioState())));
  }
  // One tap is one click: a second click would unmute again at once.
  await tap(s, SOUND);
  const muted = await s.evaluate(() => Module.audioState());
  check('the mute button silences the output gain', muted.gain === 0, JSON.stringify(muted));
  await tap(s, SOUND);
  const unmuted = await s.evaluate(() => Module.audioState());
  check('the unmute button restores it', unmuted.gain === 1, JSON.stringify(unmuted));

  await tap(s, LAUNCHER_3);
  await sceneIs(s, 'reel3f');
  await settle(s);
  check('a launcher tap switches the scene', (await s.evaluate(() => Module.adShown())) === false);
  const game = await pixel(s, AD_AREA);
  await s.fastForward(AD_GRACE_MS);
  await settle(s);
  check('no advert in the first two minutes', (await s.evaluate(() => Module.adShown())) === false);
  await tap(s, AD_AREA);  // a click after them asks for one
  await s.waitFor(() => Module.adShown(), null, 5000);
  await settle(s);
  const covered = await pixel(s, AD_AREA);
  check('the house advert covers the game after the load delay', !near(covered, game, 30),
        `${game.join(',')} -> ${covered.join(',')}`);
  await tap(s, TOPS);
  check('the advert takes the taps meant for the game',
        (await s.evaluate(() => Module.adShown())) && near(await pixel(s, AD_AREA), covered));
  await tap(s, AD_CLOSE);
  const back = await pixel(s, AD_AREA);
  check('its close button gives the game back',
        (await s.evaluate(() => Module.adShown())) === false && near(back, game, 2),
        back.join(','));
  check('no console error', s.errors.length === 0, s.errors.join(' | '));
  await s.close();
  await server.close();
}

// Two fingers are a gesture, never a click: the press of the first is cancelled.
async function twoFingers(driver, site) {
  if (!can(driver, 'touch', 'the two-finger checks')) return;
  const server = await serve(site);
  const s = await driver.session(desktop);
  await openGame(s, server.url);
  const cases = [
    { what: 'a two-finger pinch on a worn garment leaves it worn',
      fingers: [[ON_TOP], [ON_TOP, [520, 420]], [[380, 310], [560, 460]], [ON_TOP, [600, 500]],
                [ON_TOP], []],
      holds: async () => near(await pixel(s, ON_TOP), START_DRESS) },
    { what: 'two fingers on the sound button and a category leave the sound on',
      fingers: [[SOUND], [SOUND, TOPS], [SOUND], []],
      holds: async () => (await s.evaluate(() => Module.audioState())).gain === 1 },
  ];
  for (const { what, fingers, holds } of cases) {
    await s.touch(fingers.map((step) => step.map((at) => css(s, at))));
    await settle(s);
    check(what, await holds());
  }
  await tap(s, TOPS);
  await tap(s, TOP_2);
  check('after the fingers are off, a tap clicks again', near(await pixel(s, ON_TOP), GREEN_TOP));
  await s.close();
  await server.close();
}

// Scenes the server cannot give, or gives cut off: the container stays empty, as in play, the
// page says so, and the next launcher works as usual.
async function failedLoads(driver, site) {
  const server = await serve(site, { faults: { '/scenes/reel3f.svg': 'missing',
                                               '/scenes/reel4f.svg': 'truncated' } });
  const s = await driver.session({ width: 1280, height: 800 });
  await openGame(s, server.url);
  const closeAd = async () => {
    if (await s.evaluate(() => Module.adShown())) await tap(s, AD_CLOSE);
  };
  for (const [launcher, how] of [[LAUNCHER_4, 'cut off'], [LAUNCHER_3, 'missing']]) {
    await closeAd();
    await tap(s, launcher);
    await s.waitFor(() => document.documentElement.classList.contains('note'), null, 5000)
        .catch(() => {});
    await closeAd();
    const shown = await pixel(s, ON_TOP);
    check(`a ${how} scene leaves the container empty`,
          (await s.evaluate(() => Module.sceneName())) === '' && near(shown, MENU_BACKDROP),
          shown.join(','));
    const note = await s.evaluate(() => document.documentElement.classList.contains('note') &&
                                        getComputedStyle(note).display !== 'none' && note.innerText);
    check(`the page says the ${how} scene did not load`, !!note, String(note));
  }
  await closeAd();
  await tap(s, LAUNCHER_1);
  await sceneIs(s, 'reel1f').catch(() => {});
  check('the next launcher loads its scene', (await s.evaluate(() => Module.sceneName())) === 'reel1f');
  check('and the note goes away',
        !(await s.evaluate(() => document.documentElement.classList.contains('note'))));
  await s.close();
  await server.close();
}

// What the page shows when the game cannot start: words and a button, which brings the game
// once the file is back.
async function startFailures(driver, site) {
  const cases = [
    ['/dressup.wasm', 'missing', 'module'], ['/dressup.wasm', 'truncated', 'module'],
    ['/dressup.js', 'missing', 'module'], ['/dressup.js', 'truncated', 'module'],
    ['/scenes/menu.svg', 'missing', 'menu'], ['/scenes/menu.svg', 'truncated', 'menu'],
    ['/scenes/reel10f.svg', 'missing', 'start scene'],
  ];
  const server = await serve(site);
  for (const [file, how, what] of cases) {
    server.faults = { [file]: how };
    const s = await driver.session(phoneView);
    await s.goto(server.url);
    const shown = await s.waitFor(() => {
      const box = document.getElementById('failed');
      return document.documentElement.classList.contains('failed') &&
             getComputedStyle(box).display !== 'none' && box.innerText.trim();
    }, null, 10000).catch(() => '');
    check(`with the ${what} ${how}, the page says so in words`, /didn't load/.test(shown) &&
          /try again/i.test(shown), JSON.stringify(shown));
    server.faults = {};
    await s.evaluate(() => document.getElementById('retry').click());
    const back = await s.waitFor(() => document.documentElement.dataset.step === 'ready' &&
                                       Module.sceneName() === 'reel10f', null, 10000)
        .then(() => true, () => false);
    check(`  and its button brings the game once the ${what} is back`, back);
    await s.close();
  }
  await server.close();
}

// The canvas keeps the window's size in device pixels, whatever the styles do: under the strict
// policy (no inline script or style anywhere), and with no stylesheet at all.
async function canvasSize(driver, site) {
  const cases = [
    { what: 'under the strict policy', headers: { 'Content-Security-Policy': STRICT_POLICY } },
    { what: 'with no stylesheet', faults: { '/page.css': 'missing' }, expect: /page\.css|404/ },
  ];
  for (const { what, headers, faults, expect } of cases) {
    const server = await serve(site, { headers, faults });
    const s = await driver.session({ width: 1024, height: 768, scale: 2 });
    await openGame(s, server.url);
    const sizes = [];
    for (let i = 0; i < 10; i++) {
      sizes.push(await s.evaluate(() => {
        const r = game.getBoundingClientRect();
        return [game.width, game.height, r.width, r.height, innerWidth, innerHeight].join(' ');
      }));
      await settle(s);
    }
    const want = '2048 1536 1024 768 1024 768';
    check(`${what}, the canvas keeps the window's size`, sizes.every((v) => v === want),
          [...new Set(sizes)].join(' / '));
    const errors = s.errors.filter((e) => !(expect && expect.test(e)));
    check(`${what}, no error and no refused script or style`, errors.length === 0,
          errors.join(' | '));
    await s.close();
    await server.close();
  }
}

// The hint to turn the screen covers every window taller than wide, phone or tablet, and only
// those.
async function rotateHint(driver, site) {
  const server = await serve(site);
  const views = [[390, 844, true], [820, 1180, true], [1200, 1920, true], [844, 390, false],
                 [1180, 820, false]];
  for (const [width, height, upright] of views) {
    const s = await driver.session({ width, height, scale: 2, mobile: true });
    await s.goto(server.url);
    const shown = await s.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    check(`at ${width}x${height} the hint to turn the screen is ${upright ? 'shown' : 'hidden'}`,
          shown === upright);
    await s.close();
  }
  await server.close();
}

// A notched phone held sideways: the game stands inside the safe areas the system reports, so
// none of its taps lies under the notch or the home bar. No engine here has a notch: after
// checking that env() feeds the page's properties, the test sets them to what env() gives on such
// a phone (47 px each side, 21 px at the bottom) and lets the page see a resize, as on a turn.
async function safeAreas(driver, site) {
  const server = await serve(site);
  const s = await driver.session(phoneView);
  await openGame(s, server.url);
  const read = await s.evaluate(() => ['top', 'right', 'bottom', 'left'].map((side) =>
    getComputedStyle(document.documentElement).getPropertyValue('--safe-' + side).trim()));
  check('the page takes the safe areas from env() (none on this screen)',
        read.every((v) => v === '0px'), read.join(' '));
  const notch = async (insets) => {
    await s.evaluate((insets) => {
      ['top', 'right', 'bottom', 'left'].forEach((side, i) =>
        document.documentElement.style.setProperty('--safe-' + side, insets[i] + 'px'));
      dispatchEvent(new Event('resize'));
    }, insets);
    await settle(s);
    await settle(s);
    return s.evaluate(() => {
      const r = game.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height, game.width, game.height];
    });
  };
  const box = await notch([0, 47, 21, 47]);
  check('on a notched phone the game stands inside the safe areas',
        box.join() === '47,0,750,369,2250,1107', box.join(','));
  const under = await s.evaluate(() => [[20, 200], [824, 200], [420, 382]]
      .filter(([x, y]) => document.elementFromPoint(x, y) === game));
  check('  and nothing under the notch or the home bar is the game', under.length === 0,
        JSON.stringify(under));
  for (const [x, y] of [TOPS, TOP_2]) {
    await s.tap(box[0] + x * box[2] / DESIGN[0], box[1] + y * box[3] / DESIGN[1]);
    await settle(s);
  }
  const picked = await pixel(s, ON_TOP);
  check('  and its taps land on what they show', near(picked, GREEN_TOP), picked.join(','));
  const whole = await notch([0, 0, 0, 0]);
  check('turned to no notch, the game covers the window again',
        whole.join() === '0,0,844,390,2532,1170', whole.join(','));
  check('  with no error', s.errors.length === 0, s.errors.join(' | '));
  await s.close();
  await server.close();
}

// Safari on iOS: the page runs full screen from the home screen (its apple-mobile-web-app meta),
// as an iPhone has no full-screen call, and nothing locks the orientation. The first tap is
// checked where the browser lacks the call, has only the prefixed one (iPad), or already runs the
// page from the home screen, with an orientation lock that throws: the browser's calls are
// replaced by stand-ins that count what is asked, and the touch's end is raised in the page
// (taps through WebKit's WebDriver come as a mouse, which never asks).
async function safari(driver, site) {
  const server = await serve(site);
  const s = await driver.session(phoneView);
  await openGame(s, server.url);
  const tags = await s.evaluate(() => {
    const meta = (name) => (document.querySelector(`meta[name="${name}"]`) || {}).content;
    return { capable: meta('apple-mobile-web-app-capable'), bar: meta('apple-mobile-web-app-status-bar-style'),
             title: meta('apple-mobile-web-app-title'), viewport: meta('viewport') };
  });
  check("from an iPhone's home screen the page runs full screen, under the status bar",
        tags.capable === 'yes' && tags.bar === 'black-translucent' && !!tags.title &&
        /viewport-fit=cover/.test(tags.viewport), JSON.stringify(tags));
  const icon = await s.evaluate(() => new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve(`${img.naturalWidth}x${img.naturalHeight}`);
    img.onerror = () => resolve('none');
    img.src = document.querySelector('link[rel="apple-touch-icon"]').href;
  }));
  check('  with its home-screen icon', icon === '180x180', icon);

  const cases = [
    { what: 'on an iPhone (no full-screen call)', calls: [], asks: 0 },
    { what: 'on an iPad (the prefixed call only)', calls: ['webkitRequestFullscreen'], asks: 1 },
    { what: 'from the home screen', calls: ['requestFullscreen'], standalone: true, asks: 0 },
  ];
  for (const { what, calls, standalone, asks } of cases) {
    await openGame(s, server.url);
    await s.evaluate(({ calls, standalone }) => {
      const asked = window.asked = { fullScreen: 0, lock: 0 };
      for (const name of ['requestFullscreen', 'webkitRequestFullscreen']) {
        delete Element.prototype[name];
        // Old Safari's call returns nothing, not a promise.
        if (calls.includes(name)) Element.prototype[name] = () => { asked.fullScreen++; };
      }
      if (standalone) Object.defineProperty(navigator, 'standalone', { value: true });
      Object.defineProperty(screen, 'orientation', { value: { lock() {
        asked.lock++;
        throw new DOMException('no orientation lock', 'NotSupportedError');
      } } });
      document.dispatchEvent(new PointerEvent('pointerup', { pointerType: 'touch', bubbles: true }));
    }, { calls, standalone: !!standalone });
    await settle(s);
    const asked = await s.evaluate(() => window.asked);
    check(`the first tap ${what}: full screen asked ${asks ? 'once' : 'never'}, no error`,
          asked.fullScreen === asks && asked.lock === 1 && s.errors.length === 0,
          `${JSON.stringify(asked)} ${s.errors.join(' | ')}`);
  }
  await s.close();
  await server.close();
}

// A launcher switch slower than a moment shows its sign, and the sign goes when the doll comes.
async function slowSwitch(driver, site) {
  const server = await serve(site, { faults: { '/scenes/reel3f.svg': { delayMs: 1500 } } });
  const s = await driver.session({ width: 1280, height: 800 });
  await openGame(s, server.url);
  await tap(s, LAUNCHER_3);
  await sleep(700);
  const sign = await s.evaluate(() => document.documentElement.classList.contains('switching') &&
                                      Number(getComputedStyle(switching).opacity));
  check('a slow launcher switch shows that the scene is coming', sign > 0.9, String(sign));
  const waiting = await pixel(s, ON_TOP);
  check('  over the empty container', near(waiting, MENU_BACKDROP), waiting.join(','));
  // What a failure after a wait prints (gameState): here the game must say it fetches the scene
  // the tap it was handed asked for.
  const state = await s.evaluate(() => Module.gameState());
  check("  and the game's own report says it fetches that scene, after a tap",
        /loading yes \(page told yes, fetching \[reel3f\.svg\]/.test(state) &&
        /taps down \d+,\d+ \d+ ms ago, up \d+,\d+ \d+ ms ago/.test(state), state);
  await sceneIs(s, 'reel3f');
  await settle(s);
  check('and the sign goes when it is drawn',
        !(await s.evaluate(() => document.documentElement.classList.contains('switching'))));
  await s.close();
  await server.close();
}

// A launcher switch keeps the old scene on screen until the new one is drawn (no empty container
// in between while the file comes from the cache and is read), and a scene switched back to is
// drawn from the file the game kept, fetched only once.
async function switchBack(driver, site) {
  const server = await serve(site);
  const s = await driver.session({ width: 1280, height: 800 });
  await openGame(s, server.url);
  // Each animation frame from the tap on, after the game's: ms since the tap, the scene name and
  // the pixel on the doll's top, until `scene` is on screen.
  const watchSwitch = (scene) => s.evaluate(([scene, at, design]) => {
    window.dressupSwitchFrames = new Promise((resolve) => {
      const canvas = document.getElementById('game');
      canvas.addEventListener('pointerup', () => {
        const tapped = performance.now(), frames = [];
        const look = () => {
          const x = Math.round(at[0] * canvas.width / design[0]);
          const y = Math.round(at[1] * canvas.height / design[1]);
          const d = canvas.getContext('2d').getImageData(x, y, 1, 1).data;
          const name = Module.sceneName();
          frames.push({ ms: performance.now() - tapped, name, rgb: [d[0], d[1], d[2]] });
          if (name === scene) resolve(frames); else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }, { once: true, capture: true });
    });
  }, [scene, ON_TOP, DESIGN]);
  const fetches = (file) => s.evaluate((file) => performance.getEntriesByType('resource')
      .filter((e) => new URL(e.name).pathname === '/scenes/' + file).length, file);

  await watchSwitch('reel1f');
  await s.tap(...css(s, LAUNCHER_1));
  const frames = await s.evaluate(() => window.dressupSwitchFrames);
  const early = frames.filter((f) => f.ms < 250);
  check('a launcher switch keeps the old scene on screen until the new one is drawn',
        early.length > 0 && early.every((f) => f.name === 'reel1f' || !near(f.rgb, MENU_BACKDROP)),
        JSON.stringify(frames.map((f) => [Math.round(f.ms), f.name, ...f.rgb])));
  await settle(s);
  const first = await pixel(s, ON_TOP);
  await tap(s, LAUNCHER_3);
  await sceneIs(s, 'reel3f');
  await settle(s);
  await watchSwitch('reel1f');
  await s.tap(...css(s, LAUNCHER_1));
  await s.evaluate(() => window.dressupSwitchFrames);
  await settle(s);
  const again = await pixel(s, ON_TOP);
  const times = await fetches('reel1f.svg');
  check('a scene switched back to is drawn as the first time, its file fetched once',
        near(again, first, 0) && times === 1, `${first} -> ${again}, fetched ${times} times`);
  check('no console error in the switches', s.errors.length === 0, s.errors.join(' | '));
  await s.close();
  await server.close();
}

// The done view drawn ahead while the player is idle: shown on the tap, it is the very frame a
// full redraw gives, and the way back is drawn as before. The game's frames are run by the test
// here, at a time before the last, so no tick moves a clip, and the frame is drawn anew after a
// resize: nothing changes after it is drawn (a change is drawn again over it in its box, which
// antialiases the edges the box cuts a little differently in the browser, as any redraw of the
// game does; the native build's test follows those changes). The full redraw is made in the
// task that reads the frame shown.
async function doneAhead(driver, site) {
  const server = await serve(site);
  const s = await driver.session(phoneView);
  await openGame(s, server.url);
  await tap(s, TOPS);
  await tap(s, TOP_2);
  await s.evaluate(() => {
    window.dressupRunFrame = window.requestAnimationFrame;
    window.requestAnimationFrame = (next) => { window.dressupHeldFrame = next; return 0; };
  });
  await sleep(200);
  const ready = await s.evaluate(() => {
    const canvas = document.getElementById('game');
    Module._dressup_resize(canvas.width - 1, canvas.height);
    Module._dressup_resize(canvas.width, canvas.height);
    Module._dressup_frame(0);
    for (let i = 0; i < 100 && !Module.doneAhead().ready; i++) Module._dressup_frame(0);
    return Module.doneAhead().ready;
  });
  check('the done view is drawn ahead while the player is idle', ready);
  const frameAgainstFullRedraw = () => s.evaluate(() => {
    const used = Module.doneAhead().shown;
    Module._dressup_frame(0);
    const canvas = document.getElementById('game');
    const ctx = canvas.getContext('2d');
    const shown = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    Module._dressup_resize(canvas.width - 1, canvas.height);
    Module._dressup_resize(canvas.width, canvas.height);
    Module._dressup_frame(0);
    const whole = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    let worst = 0, pixels = 0, first = null;
    for (let i = 0; i < shown.length; i += 4) {
      let d = 0;
      for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(shown[i + c] - whole[i + c]));
      if (d > 0 && pixels++ === 0) first = [(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width)];
      worst = Math.max(worst, d);
    }
    return { ahead: Module.doneAhead().shown > used, worst, pixels, first };
  });
  await s.tap(...css(s, DONE));
  const done = await frameAgainstFullRedraw();
  // WebKit's copy from a canvas off the page leaves a few edge pixels apart from drawing on the
  // page itself (a first frame of a switch, drawn the same way, shows it too).
  const apart = driver.name === 'webkit' ? 50 : 0;
  check('  and shown on the tap, it is the frame a full redraw gives',
        done.ahead && done.pixels <= apart, JSON.stringify(done));
  await s.tap(...css(s, BACK));
  const back = await frameAgainstFullRedraw();
  check('  and the way back is drawn as before', !back.ahead && back.worst === 0 &&
        near(await pixel(s, ON_TOP), GREEN_TOP), JSON.stringify(back));
  await s.evaluate(() => {
    window.requestAnimationFrame = window.dressupRunFrame;
    requestAnimationFrame(window.dressupHeldFrame);
  });
  await settle(s);
  check('  with no error', s.errors.length === 0, s.errors.join(' | '));
  await s.close();
  await server.close();
}

const cacheState = (s) => s.evaluate(async () => {
  const names = await caches.keys();
  const counts = await Promise.all(names.map(async (n) => (await (await caches.open(n)).keys()).length));
  return { names, counts, controlled: !!navigator.serviceWorker.controller };
});

function precacheOf(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  return JSON.parse(text.match(/const PRECACHE = (\{.*\});/)[1]);
}

// Installable, and after one visit the whole game plays offline, scenes never opened included;
// a new build replaces the offline copy whole, never a mix of the two.
async function offline(driver, site) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'dressup-web-'));
  const first = path.join(work, 'first');
  fs.cpSync(site, first, { recursive: true });
  const server = await serve(first);
  const s = await driver.session({ ...desktop, profile: true });
  await openGame(s, server.url);
  await s.waitFor(() => navigator.serviceWorker.ready.then((r) => r.active.state === 'activated'),
                  null, 20000);
  if (can(driver, 'install', 'the installability check')) {
    const errors = await s.installabilityErrors();
    check('chromium finds the page installable', errors.length === 0, errors.join(', '));
  }
  await s.reload();
  await openGame(s, server.url);
  const kept = await cacheState(s);
  const build = precacheOf(first).build;
  const every = fs.readdirSync(first, { recursive: true }).filter((f) =>
    fs.statSync(path.join(first, f)).isFile() && !/\.(br|gz)$/.test(f) && f !== 'sw.js');
  check('after a reload a service worker controls the page', kept.controlled);
  check('it keeps every file of the build, every scene and sound included',
        kept.names.join() === `dressup-${build}` && kept.counts[0] === every.length,
        `${JSON.stringify(kept)} for ${every.length} files`);

  // The next build: one scene changed, so a new list and a new name.
  const second = path.join(work, 'second');
  fs.cpSync(first, second, { recursive: true });
  fs.appendFileSync(path.join(second, 'scenes/menu.svg'), '<!-- the next build -->\n');
  const next = writeServiceWorker(second);
  server.root = second;
  const menuText = () => s.evaluate(() => fetch('scenes/menu.svg').then((r) => r.text()));
  // In the same tab: WebKit runs a site's service workers in the process of one of its pages,
  // and a closed tab's process takes a worker still installing with it.
  await s.goto(server.url);
  await openGame(s, server.url);
  const waiting = await s.waitFor(() => navigator.serviceWorker.getRegistration()
      .then((r) => !!(r && r.waiting)), null, 30000).then(() => true, () => false);
  const both = await cacheState(s);
  check('a new build is copied beside the old one while a page still runs the old one',
        waiting && both.names.sort().join() === [`dressup-${build}`, `dressup-${next}`].sort().join() &&
        !(await menuText()).includes('the next build'), JSON.stringify(both));
  let now = null;
  for (let i = 0; i < 10 && !(now && now.names.join() === `dressup-${next}`); i++) {
    await s.reopen(server.url);
    await openGame(s, server.url);
    now = await cacheState(s);
  }
  check('once no page runs the old build, the new one replaces its copy whole',
        now.names.join() === `dressup-${next}` && (await menuText()).includes('the next build'),
        JSON.stringify(now));

  server.down = true;
  if (can(driver, 'offline', "the browser's own offline switch")) await s.setOffline(true);
  s.errors.length = 0;
  await s.reload();
  const reloaded = await s.waitFor(() => document.documentElement.dataset.step === 'ready' &&
                                         Module.sceneName() === 'reel10f', null, 20000)
      .then(() => true, () => false);
  await settle(s);
  check('offline, a reload draws the game', reloaded && near(await pixel(s, ON_TOP), START_DRESS));
  await tap(s, LAUNCHER_4);
  const opened = await sceneIs(s, 'reel4f').then(() => true, () => false);
  await settle(s);
  const drawn = await pixel(s, ON_TOP);
  check('offline, a launcher of a scene never opened draws that scene',
        opened && !near(drawn, MENU_BACKDROP), drawn.join(','));
  check('offline, nothing the game asks for is missing', s.errors.length === 0, s.errors.join(' | '));
  await s.close();
  await server.close();
  fs.rmSync(work, { recursive: true, force: true });
}

// The page's tasks longer than 50 ms from now on, for playedTimings(): window.dressupLongTasks()
// gives their durations so far, those not yet delivered to the observer included.
async function watchLongTasks(s) {
  await s.evaluate(() => {
    const seen = [];
    const keep = (entries) => { for (const e of entries) seen.push(e.duration); };
    const observer = new PerformanceObserver((list) => keep(list.getEntries()));
    observer.observe({ type: 'longtask' });
    window.dressupLongTasks = () => {
      keep(observer.takeRecords());
      return seen;
    };
  });
}

// From a tap to the frame after the one it drew, measured in the page: the tap's pointerup,
// then two animation frames (the game draws in the first).
async function tapToScreen(s, at) {
  await s.evaluate(() => {
    window.dressupTapToScreen = new Promise((resolve) => {
      document.getElementById('game').addEventListener('pointerup', () => {
        const tapped = performance.now();
        requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - tapped)));
      }, { once: true, capture: true });
    });
  });
  await s.tap(...css(s, at));
  return Math.round(await s.evaluate(() => window.dressupTapToScreen));
}

// From a launcher tap to the frame after the one that shows `scene`, measured in the page (the
// game's frame runs before the watcher's in each animation frame), and by the test's clock
// around the tap and the polling of the scene name (the figure before the page's own measure).
async function tapToScene(s, at, scene) {
  await s.evaluate((scene) => {
    window.dressupTapToScene = new Promise((resolve) => {
      document.getElementById('game').addEventListener('pointerup', () => {
        const tapped = performance.now();
        const look = () => {
          if (Module.sceneName() !== scene) return requestAnimationFrame(look);
          requestAnimationFrame(() => resolve(performance.now() - tapped));
        };
        requestAnimationFrame(look);
      }, { once: true, capture: true });
    });
  }, scene);
  const begin = Date.now();
  await s.tap(...css(s, at));
  await sceneIs(s, scene, 20000);
  await settle(s);
  const byTest = Date.now() - begin;
  return `${Math.round(await s.evaluate(() => window.dressupTapToScene))} ms in the page ` +
         `(${byTest} ms by the test's clock)`;
}

// A phone's timings while playing, as text for the timing line: the done view from tap to
// screen, a launcher switch to a scene already fetched (to the frame after the one that shows
// it), and the longest task on the page's main thread in each and since watchLongTasks
// (reported, not asserted).
async function playedTimings(s) {
  // An advert that came up over the game on its own: out of the way.
  const noAdvert = async () => {
    if (await s.evaluate(() => Module.adShown())) await tap(s, AD_CLOSE);
  };
  const since = () => s.evaluate(() => window.dressupLongTasks().length);
  const longestSince = (from = 0) => s.evaluate(
      (n) => Math.round(Math.max(0, ...window.dressupLongTasks().slice(n))), from);
  await noAdvert();
  // A player dresses the doll before the done view: the game draws it ahead meanwhile.
  const ahead = await s.waitFor(() => Module.doneAhead().ready, null, 5000)
      .then(() => 'drawn ahead', () => 'not drawn ahead');
  const beforeDone = await since();
  const done = await tapToScreen(s, DONE);
  await settle(s);
  const doneLongest = await longestSince(beforeDone);
  await noAdvert();
  await tap(s, LAUNCHER_4);
  await sceneIs(s, 'reel4f', 20000);
  await settle(s);
  await noAdvert();
  const beforeSwitch = await since();
  const cached = await tapToScene(s, LAUNCHER_1, 'reel1f');  // fetched before: from the cache
  const switchLongest = await longestSince(beforeSwitch);
  return `; the done view ${done} ms from tap to screen (${ahead}; longest task ${doneLongest} ` +
         `ms); a ` +
         `launcher switch from cache ${cached} (longest task ${switchLongest} ms); the ` +
         `longest main-thread task since the start ${await longestSince()} ms`;
}

// Through the server of `tools/web.sh serve`: what it sends, and how long a phone on a slow
// network waits (reported, not asserted: browser timings vary with the machine).
async function phone(driver) {
  const server = await serveLikeWebSh(repo);
  const cases = [
    ['dressup.wasm', 'br', 'application/wasm'], ['scenes/reel10f.svg', 'br', 'image/svg+xml'],
    ['index.html', 'br', 'text/html'], ['manifest.webmanifest', 'br', 'application/manifest+json'],
    ['icons/icon-192.png', null, 'image/png'], ['sw.js', 'br', 'text/javascript'],
  ];
  for (const [file, encoding, type] of cases) {
    const r = await fetch(server.url + file, { headers: { 'Accept-Encoding': 'br, gzip' } });
    const h = (name) => r.headers.get(name) || '';
    await r.arrayBuffer();
    check(`tools/web.sh serve sends ${file} as ${type}${encoding ? ', ' + encoding : ''}`,
          r.ok && h('content-type').startsWith(type) && (h('content-encoding') || null) === encoding &&
          h('cache-control') === 'no-cache' && (!encoding || /accept-encoding/i.test(h('vary'))),
          [...r.headers].map(([k, v]) => `${k}: ${v}`).join('; '));
  }
  const gz = await fetch(server.url + 'dressup.wasm', { headers: { 'Accept-Encoding': 'gzip' } });
  check('  and gzip to a browser without brotli', gz.headers.get('content-encoding') === 'gzip');

  if (!can(driver, 'throttle', 'the slow-network timings')) {
    // The game as that server sends it, compressed, drawn all the same.
    const s = await driver.session(phoneView);
    await openGame(s, server.url);
    const drawn = await s.evaluate(() => performance.getEntriesByName('dressup-ready')[0].startTime);
    check(`through tools/web.sh serve, ${driver.name} draws the game`,
          near(await pixel(s, ON_TOP), START_DRESS) && s.errors.length === 0, s.errors.join(' | '));
    console.log(`time ${driver.name} 844x390, this machine's network and CPU: first drawn doll ` +
                `${Math.round(drawn)} ms`);
    await s.close();
  } else {
    for (const [name, width, height] of [['phone 844x390', 844, 390], ['phone 390x844', 390, 844]]) {
      const s = await driver.session({ width, height, scale: 3, mobile: true });
      await s.throttle(PHONE_NETWORK);
      await openGame(s, server.url);
      const t = await s.evaluate(() => {
        const paint = performance.getEntriesByName('first-paint')[0];
        const drawn = performance.getEntriesByName('dressup-ready')[0].startTime;
        const entries = [...performance.getEntriesByType('navigation'),
                         ...performance.getEntriesByType('resource')]
            .filter((e) => e.responseEnd <= drawn);
        const bytes = (list) => list.reduce((n, e) => n + e.transferSize, 0);
        return { paint: paint ? paint.startTime : NaN, drawn, bytes: bytes(entries),
                 sounds: bytes(entries.filter((e) => e.name.includes('/sounds/'))),
                 files: entries.length };
      });
      let switchMs = '', played = '';
      if (width > height) {
        await watchLongTasks(s);
        switchMs = await tapToScene(s, LAUNCHER_1, 'reel1f');
        played = await playedTimings(s);
      }
      console.log(`time ${name}, 1.6 Mbps, 150 ms, 4x CPU: first progress paint ` +
                  `${Math.round(t.paint)} ms, first drawn doll ${Math.round(t.drawn)} ms ` +
                  `(aim: 2500), ${Math.round(t.bytes / 1024)} KB in ${t.files} requests before it ` +
                  `(${Math.round(t.sounds / 1024)} KB of them sounds)` +
                  (width > height ? `; a launcher switch ${switchMs}${played}` : ''));
      await s.close();
    }
  }
  server.close();
}

// Phone and tablet views of the game and of the page's own screens, to look at.
async function screenshots(driver, site, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const views = [['phone-landscape', 844, 390, 3], ['phone-portrait', 390, 844, 3],
                 ['tablet-16x10', 1280, 800, 2], ['tablet-4x3', 1024, 768, 2]];
  const server = await serve(site);
  const screens = [
    ['game', {}, null],
    ['loading', { '/dressup.wasm': { delayMs: 60000 } }, null],
    ['failed', { '/scenes/menu.svg': 'missing' }, null],
    ['switching', { '/scenes/reel3f.svg': { delayMs: 60000 } }, LAUNCHER_3],
    ['note', { '/scenes/reel3f.svg': 'missing' }, LAUNCHER_3],
  ];
  for (const [name, width, height, scale] of views) {
    for (const [screen, faults, launcher] of screens) {
      server.faults = faults;
      const s = await driver.session({ width, height, scale, mobile: true });
      await s.goto(server.url);
      if (screen !== 'loading' && screen !== 'failed') await openGame(s, server.url);
      if (launcher) await s.tap(...css(s, launcher));
      await sleep(900);
      const file = path.join(dir, `${name}-${screen}.png`);
      await s.screenshot(file);
      console.log(`shot ${file}`);
      await s.close();
    }
  }
  await server.close();
}

// What the advert checks (web/e2e/adverts.mjs) use of this file.
const kit = { check, can, settle, tap, openGame, sceneIs, DESIGN, STRICT_POLICY,
              AD_GRACE_MS, places: { TOPS, SOUND, LAUNCHER_3, LAUNCHER_4 } };
const checks = { play, twoFingers, failedLoads, startFailures, canvasSize, rotateHint, safeAreas,
                 safari, slowSwitch, switchBack, doneAhead, offline, phone, ...advertChecks(kit) };
const DRIVERS = { chromium: './e2e/chromium.mjs', webkit: './e2e/webkit.mjs' };
if (!DRIVERS[browser]) {
  console.error(`web/e2e.mjs: --browser is one of ${Object.keys(DRIVERS).join(', ')}`);
  process.exit(2);
}
const { launch } = await import(DRIVERS[browser]);
const driver = withWaits(await launch());
try {
  for (const [name, run] of Object.entries(checks)) {
    if (!only || only.split(',').includes(name)) await run(driver, site);
  }
  if (shotsDir) await screenshots(driver, site, shotsDir);
} catch (e) {
  // Stopped by anything but a wait (which says it): the game's state in the pages still open.
  if (!gaveUp) {
    gaveUp = { wait: 'the test stopped', state: (await driver.states()).join(' || ') || 'no page' };
  }
  check('the test ran to its end', false, e.stack || e.message);
} finally {
  await driver.close();
}
console.log(failures ? `${failures} check(s) failed in ${driver.name}`
                    : `web e2e: all checks passed in ${driver.name}`);
process.exit(failures ? 1 : 0);
