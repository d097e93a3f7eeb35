// The browser test's checks of the adverts: a default build that keeps the house advert and loads
// nothing from elsewhere, and a build for the ad network played against our stand-in of its ad
// placement API (web/e2e/stand-in, served from an origin of its own): what the page asks for,
// the game silent and paused under an advert, every status a break ends with, a script that
// cannot load, the page's policy and the offline copy. `kit` is web/e2e.mjs's helpers and places.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from './servers.mjs';
import { applyAdverts, writeServiceWorker } from '../site.mjs';

const standInDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'stand-in');
const RETRY_MS = 30000;   // after a break that showed no advert (platform/ads/web/web_sdk.hpp)
const CHILD_INTERVAL_S = 180;  // the house advert's cap: the network is told no less

// The network's origin, which serves its script to other sites as a network does.
const serveStandIn = () => serve(standInDir, { headers: { 'Access-Control-Allow-Origin': '*' } });

// The site of a build with the network's SDK: the default build's files, the page written by
// site.mjs as the build would with these settings.
function adSite(site, standIn) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dressup-ads-'));
  fs.cpSync(site, dir, { recursive: true });
  for (const f of ['index.html.br', 'index.html.gz']) fs.rmSync(path.join(dir, f), { force: true });
  const settings = { sdk: 'web', application: 'pub-0000000000000042', unit: 'between-dolls',
                     script: `${standIn.url}placement.js`, queue: 'placementQueue', origins: [] };
  applyAdverts(dir, settings);
  writeServiceWorker(dir);
  return { dir, settings };
}

// A check on the network's build: the stand-in, the build's site and its server for `run`, and
// all of them closed and removed after it, however it ends.
async function withNetworkBuild(site, run) {
  const standIn = await serveStandIn();
  const { dir, settings } = adSite(site, standIn);
  const server = await serve(dir);
  try {
    return await run({ standIn, dir, settings, server });
  } finally {
    await server.close();
    await standIn.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

export function advertChecks(kit) {
  const { check, settle, tap, openGame, sceneIs } = kit;
  const P = kit.places;

  const shows = (s) => s.evaluate(() => Module.adShown());
  const gain = async (s) => (await s.evaluate(() => Module.audioState())).gain;
  // The game takes taps: its sound button mutes and unmutes.
  async function plays(s) {
    await tap(s, P.SOUND);
    const off = await gain(s);
    await tap(s, P.SOUND);
    return off === 0 && (await gain(s)) === 1;
  }
  const stand = (s) => s.evaluate(() => window.adStandIn &&
      JSON.parse(JSON.stringify({ ...adStandIn, plan: undefined })));
  const foreign = (s) => s.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => e.name).filter((u) => new URL(u).origin !== location.origin));

  // A tap straight on the canvas, under whatever covers the page.
  const canvasTap = (s, at) => s.evaluate(([x, y]) => {
    const r = game.getBoundingClientRect();
    const init = { pointerId: 77, pointerType: 'touch', isPrimary: true, bubbles: true,
                   clientX: r.left + x * r.width, clientY: r.top + y * r.height };
    game.dispatchEvent(new PointerEvent('pointerdown', init));
    game.dispatchEvent(new PointerEvent('pointerup', init));
  }, [at[0] / kit.DESIGN[0], at[1] / kit.DESIGN[1]]);

  // Taps the stand-in advert's close button where it is on the screen.
  async function closeAdvert(s) {
    const at = await s.evaluate(() => {
      const r = document.getElementById('stand-in-close').getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    });
    await s.tap(...at);
    await settle(s);
  }

  // Time on to when a break may come, a click, and the break it placed (or null).
  async function breakAfter(s, ms, plan) {
    const before = (await stand(s)).breaks.length;
    if (plan) await s.evaluate((p) => adStandIn.plan.push(p), plan);
    await s.fastForward(ms);
    await settle(s);
    await tap(s, P.TOPS);
    const placed = await s.waitFor((n) => adStandIn.breaks.length > n, before, 3000)
        .then(() => true, () => false);
    return placed ? (await stand(s)).breaks[before] : null;
  }

  // The default build: the house advert, and every file from the page's own origin.
  async function houseBuild(driver, site) {
    const server = await serve(site);
    const s = await driver.session({ width: 1280, height: 800 });
    await s.installClock();
    await openGame(s, server.url);
    check('the default page names no advert SDK and keeps the strict policy',
          await s.evaluate((strict) => !document.querySelector('meta[name="dressup-ads"]') &&
              document.querySelector('meta[http-equiv="Content-Security-Policy"]').content === strict,
          kit.STRICT_POLICY));
    await tap(s, P.LAUNCHER_3);
    await sceneIs(s, 'reel3f');
    await s.fastForward(kit.AD_GRACE_MS);
    await settle(s);  // the game's clock moves on at its next frame
    await tap(s, P.TOPS);
    const house = await s.waitFor(() => Module.adShown(), null, 5000).then(() => true, () => false);
    const away = await foreign(s);
    check('the default build shows the house advert and loads nothing from elsewhere',
          house && away.length === 0 && !(await s.evaluate(() => 'adBreak' in window)),
          away.join(', '));
    await s.close();
    await server.close();
  }

  const networkBuild = (driver, site) => withNetworkBuild(site, async ({ settings, server }) => {
    const s = await driver.session({ width: 1280, height: 800 });
    await s.installClock();
    await openGame(s, server.url);
    check('before the first launcher tap nothing comes from the network',
          (await foreign(s)).length === 0 && !(await s.evaluate(() => 'adStandIn' in window)));

    // The first launcher tap runs the trigger: the script comes, tagged and configured.
    await tap(s, P.TOPS);  // the first touch starts the audio
    await tap(s, P.LAUNCHER_3);
    await sceneIs(s, 'reel3f');
    const ready = await s.waitFor(() => window.adStandIn && adStandIn.ready, null, 5000)
        .then(() => true, () => false);
    const first = await stand(s);
    check('the first launcher tap puts the network\'s script on the page and it gets ready',
          ready, JSON.stringify(first));
    if (!ready) return s.close();
    const { tag } = first;
    const hint = parseInt(tag.frequencyHint, 10);
    check('the script carries the publisher identifier, child-directed treatment and a ' +
          'frequency hint no shorter than the house advert\'s',
          tag.client === settings.application &&
          new URL(tag.src).searchParams.get('client') === settings.application &&
          tag.childDirected === '1' && /^\d+s$/.test(tag.frequencyHint) &&
          hint >= CHILD_INTERVAL_S && tag.crossOrigin === 'anonymous', JSON.stringify(tag));
    check('no personalised advertising is asked for', first.nonPersonalised === 1);
    const [config, ...more] = first.configs;
    check('adConfig asks for preloaded breaks with the game\'s sound on', more.length === 0 &&
          config.preloadAdBreaks === 'on' && config.sound === 'on' && config.onReady === 'function',
          JSON.stringify(first.configs));

    await tap(s, P.TOPS);
    check('no break in the first two minutes', (await stand(s)).breaks.length === 0);

    // A viewed advert: silent and paused under it, the game as it was after it.
    const viewed = await breakAfter(s, kit.AD_GRACE_MS, { status: 'viewed', advert: true });
    check('after them a click places a break at the natural pause, named by the unit',
          viewed && viewed.type === 'next' && viewed.name === settings.unit, JSON.stringify(viewed));
    const covered = await s.waitFor(() => adStandIn.showing, null, 3000).then(() => true, () => false);
    const silent = await gain(s);
    const shown = await shows(s);
    await canvasTap(s, P.LAUNCHER_4);  // would switch the scene, were the game not paused
    await settle(s);
    const under = await stand(s);
    check('the advert is framed from its origin, nothing refused', under.framed &&
          under.refused.length === 0, under.refused.join(', '));
    await closeAdvert(s);
    await new Promise((r) => setTimeout(r, 300));
    await settle(s);
    check('under the advert the game is silent and paused', covered && shown &&
          silent === 0 && (await s.evaluate(() => Module.sceneName())) === 'reel3f',
          `gain ${silent}, scene ${await s.evaluate(() => Module.sceneName())}`);
    const after = await stand(s);
    check('after it, the sound is back and the game plays', !(await shows(s)) &&
          (await gain(s)) === 1 && after.breaks[0].status === 'viewed' &&
          after.log.join() === 'onReady,beforeAd,afterAd,adBreakDone', after.log.join());
    await canvasTap(s, P.SOUND);
    await settle(s);
    const tappedOff = await gain(s);
    await canvasTap(s, P.SOUND);
    await settle(s);
    check('  and takes taps again', tappedOff === 0 && (await gain(s)) === 1);

    check('the next break waits the hinted interval',
          !(await breakAfter(s, hint * 1000 - 2000)) &&
          !!(await breakAfter(s, 2000, { status: 'viewed', advert: true })));
    await s.waitFor(() => adStandIn.showing, null, 3000).catch(() => {});
    await closeAdvert(s);

    // The player's mute: told to the API, kept through an advert.
    await tap(s, P.SOUND);
    const muted = await breakAfter(s, hint * 1000, { status: 'viewed', advert: true });
    const told = (await stand(s)).configs.at(-1);
    await s.waitFor(() => adStandIn.showing, null, 3000).catch(() => {});
    const mutedUnder = await gain(s);
    await closeAdvert(s);
    const mutedAfter = await gain(s);
    await tap(s, P.SOUND);
    check('a muted game is told to the API and stays muted through an advert, then unmutes',
          muted && told.sound === 'off' && mutedUnder === 0 && mutedAfter === 0 &&
          (await gain(s)) === 1, `${JSON.stringify(told)} ${mutedUnder} ${mutedAfter}`);

    // Every other way a break can end: the game goes on as it was.
    const rows = [['dismissed', true, hint * 1000], ['error', true, hint * 1000],
                  ...['notReady', 'timeout', 'invalid', 'error', 'noAdPreloaded',
                      'frequencyCapped', 'ignored', 'other'].map((st) => [st, false, RETRY_MS])];
    let wait = hint * 1000;
    for (const [status, advert, next] of rows) {
      const placed = await breakAfter(s, wait, { status, advert });
      if (advert) {
        await s.waitFor(() => adStandIn.showing, null, 3000).catch(() => {});
        await closeAdvert(s);
      }
      await s.waitFor(() => adStandIn.breaks.at(-1).status, null, 3000).catch(() => {});
      const ended = (await stand(s)).breaks.at(-1);
      check(`a break ending "${status}"${advert ? ' after an advert' : ''} leaves the game ` +
            'playing with its sound', placed && ended.status === status && !(await shows(s)) &&
            (await gain(s)) === 1 && (await plays(s)), JSON.stringify(ended));
      wait = next;
    }
    const errors = s.errors.filter((e) => !/favicon/.test(e));
    check('no error on the page through all of it', errors.length === 0, errors.join(' | '));
    await s.close();
  });

  // A script that cannot load or never gets ready: no advert, the game as ever.
  const scriptFailures = (driver, site) => withNetworkBuild(site, async ({ standIn, server }) => {
    const cases = [
      ['missing', () => { standIn.faults = { '/placement.js': 'missing' }; }],
      ['cut off', () => { standIn.faults = { '/placement.js': 'truncated' }; }],
      ['unreachable (offline, or a blocker)', () => { standIn.down = true; }],
      ['never ready', (s) => s.evaluate(() => { window.adStandInOptions = { silent: true }; })],
    ];
    for (const [what, fault] of cases) {
      standIn.faults = {};
      standIn.down = false;
      const s = await driver.session({ width: 1280, height: 800 });
      await s.installClock();
      await openGame(s, server.url);
      await fault(s);
      await tap(s, P.TOPS);
      await tap(s, P.LAUNCHER_3);
      await sceneIs(s, 'reel3f');
      await s.fastForward(kit.AD_GRACE_MS);
      await settle(s);
      await tap(s, P.TOPS);
      await new Promise((r) => setTimeout(r, 500));
      await settle(s);
      const placed = await s.evaluate(() => (window.adStandIn ? adStandIn.breaks.length : 0));
      check(`with the network's script ${what}, no advert and the game plays`,
            (await plays(s)) && !(await shows(s)) && placed === 0 &&
            !(await s.evaluate(() => !!document.getElementById('stand-in-advert'))));
      await s.close();
    }
  });

  // The policy admits the network's script only in its build, and nothing else in it.
  const policy = (driver, site) => withNetworkBuild(site, async ({ standIn, server }) => {
    const other = await serveStandIn();
    const plain = await serve(site);
    const rows = [
      ['the default page refuses the network\'s script', plain, standIn.url, false],
      ['the network\'s build admits its script', server, standIn.url, true],
      ['  and refuses a script from anywhere else', server, other.url, false],
    ];
    for (const [what, page, from, admitted] of rows) {
      const s = await driver.session({ width: 1280, height: 800 });
      await s.goto(page.url);
      const got = await s.evaluate((src) => new Promise((resolve) => {
        document.addEventListener('securitypolicyviolation', () => resolve('refused'));
        const probe = document.createElement('script');
        probe.onload = () => resolve('loaded');
        probe.onerror = () => setTimeout(() => resolve('failed'), 100);
        probe.src = src;
        document.head.appendChild(probe);
      }), `${from}probe.js`);
      check(what, got === (admitted ? 'loaded' : 'refused'), got);
      await s.close();
    }
    await plain.close();
    await other.close();
  });

  // The offline copy keeps the build's own files only; offline the game plays without adverts.
  const networkOffline = (driver, site) => withNetworkBuild(site, async ({ standIn, server }) => {
    const s = await driver.session({ width: 1280, height: 800, profile: true });
    await s.installClock();
    await openGame(s, server.url);
    await tap(s, P.LAUNCHER_3);
    await s.waitFor(() => window.adStandIn && adStandIn.ready, null, 5000).catch(() => {});
    await s.waitFor(() => navigator.serviceWorker.ready.then((r) => r.active.state === 'activated'),
                    null, 20000);
    await s.reload();
    await openGame(s, server.url);
    const kept = await s.evaluate(async () => {
      const urls = [];
      for (const name of await caches.keys()) {
        for (const r of await (await caches.open(name)).keys()) urls.push(r.url);
      }
      return urls;
    });
    check('the offline copy keeps none of the network\'s files',
          kept.length > 0 && kept.every((u) => new URL(u).origin === new URL(server.url).origin),
          kept.filter((u) => !u.startsWith(server.url)).join(', '));
    server.down = true;
    standIn.down = true;
    if (kit.can(driver, 'offline', 'the browser\'s own offline switch')) await s.setOffline(true);
    await s.reload();
    await openGame(s, server.url);
    await tap(s, P.TOPS);
    await tap(s, P.LAUNCHER_4);
    await sceneIs(s, 'reel4f');
    await s.fastForward(kit.AD_GRACE_MS);
    await settle(s);  // the game's clock moves on at its next frame
    await tap(s, P.TOPS);
    await new Promise((r) => setTimeout(r, 500));
    check('offline, the network\'s build plays without adverts',
          (await plays(s)) && !(await shows(s)));
    await s.close();
  });

  return { houseBuild, networkBuild, scriptFailures, policy, networkOffline };
}
