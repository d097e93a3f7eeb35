// Finishes the site that tools/web.sh lays out in build/web: the app icons drawn from the start
// scene's launcher portrait (rsvg-convert), the first screen's preloads in the page, the build's
// advert settings in the page, the build's file list in the service worker, and a .br and a .gz
// beside each file that they make smaller.
//   node web/site.mjs SITE [--ads SETTINGS]  finish the site (SETTINGS: the build's
//                                            ad_settings.json; without it, the house advert)
//   node web/site.mjs first-screen SITE      list the files the first screen fetches
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));

// The shell's start scene, whose launcher's portrait is also the app's face.
const START_SCENE = 'reel10f';
const THEME = '#f4d8ec';

// [file, output size, portrait size, background]: a background fills the icon edge to edge
// (maskable: the portrait inside the middle 80% circle; apple: opaque, as iOS wants it).
const ICONS = [
  ['icon-192.png', 192, 180, null],
  ['icon-512.png', 512, 480, null],
  ['maskable-512.png', 512, 300, THEME],
  ['apple-touch-icon.png', 180, 144, THEME],
  ['favicon.png', 32, 32, null],
];

// The launcher's portrait as a vector file, cut square: its card is square, and the hair below
// it, which the screen's edge hides in the menu, is cut off at the card's edge.
function drawPortrait(site) {
  const menu = path.join(site, 'scenes', 'menu.svg');
  const tag = fs.readFileSync(menu, 'utf8').match(
      new RegExp(`<g\\b[^>]*\\binkscape:label="${START_SCENE}"[^>]*>`));
  const id = tag && tag[0].match(/\bid="([^"]+)"/);
  if (!id) throw new Error(`${menu}: no launcher ${START_SCENE} with an id to draw the icons from`);
  const svg = execFileSync('rsvg-convert', ['--export-id', id[1], '-f', 'svg', menu]).toString();
  const size = svg.match(/<svg\b[^>]*\bwidth="([\d.]+)"/);
  if (!size) throw new Error('rsvg-convert: no width on the portrait');
  const w = size[1];
  return svg.replace(/(<svg\b[^>]*?)\bheight="[\d.]+"/, `$1height="${w}"`)
      .replace(/(<svg\b[^>]*?)\bviewBox="[^"]*"/, `$1viewBox="0 0 ${w} ${w}"`)
      .replace(/(<svg\b[^>]*>)/, `$1<clipPath id="card"><rect width="${w}" height="${w}"/></clipPath>` +
               '<g clip-path="url(#card)">')
      .replace(/<\/svg>\s*$/, '</g></svg>\n');
}

function drawIcons(site) {
  const dir = path.join(site, 'icons');
  fs.mkdirSync(dir, { recursive: true });
  const portrait = path.join(dir, 'portrait.svg');
  fs.writeFileSync(portrait, drawPortrait(site));
  for (const [file, size, inner, background] of ICONS) {
    const margin = String((size - inner) / 2);
    execFileSync('rsvg-convert', [
      '-w', String(inner), '-h', String(inner), '--page-width', String(size),
      '--page-height', String(size), '--left', margin, '--top', margin,
      ...(background ? ['--background-color', background] : []),
      '-o', path.join(dir, file), portrait]);
  }
}

function filesOf(site, dir = '') {
  return fs.readdirSync(path.join(site, dir), { withFileTypes: true }).flatMap((entry) => {
    const rel = dir ? `${dir}/${entry.name}` : entry.name;
    return entry.isDirectory() ? filesOf(site, rel) : [rel];
  }).filter((f) => !/\.(br|gz)$/.test(f)).sort();
}

// The scenes a first visit draws and the sounds they name, for the page to fetch alongside the
// module (their names come from the scenes, whatever format the sounds are in).
export function firstScreen(site) {
  const scenes = ['scenes/menu.svg', `scenes/${START_SCENE}.svg`];
  const named = { music: new Set(), sound: new Set() };
  for (const scene of scenes) {
    const text = fs.readFileSync(path.join(site, scene), 'utf8');
    for (const m of text.matchAll(/\bdressup:(music|sound)="([A-Za-z0-9_.-]+)"/g)) named[m[1]].add(m[2]);
  }
  // The music first: it starts with the first touch, a press sound only with its press.
  const sounds = [...[...named.music].sort(),
                  ...[...named.sound].filter((s) => !named.music.has(s)).sort()];
  return {
    page: ['index.html', 'page.css', 'page.js', 'icons/portrait.svg'],
    module: ['dressup.js', 'dressup.wasm'],
    scenes,
    sounds: sounds.map((s) => `scenes/sounds/${s}`),
  };
}

// The module and the scenes are fetched from the start; the sounds once the module is in (page.js),
// so that they do not take bandwidth from it: the doll is drawn before any of them plays.
function writePreloads(site) {
  const first = firstScreen(site);
  const link = (file) => `<link rel="preload" href="${file}" as="fetch" crossorigin>`;
  const lines = [...['dressup.wasm', ...first.scenes].map(link),
                 '<template id="after-module">', ...first.sounds.map(link), '</template>'];
  const page = path.join(site, 'index.html');
  const marker = '<!-- first-screen preloads: written by web/site.mjs -->';
  const html = fs.readFileSync(page, 'utf8');
  if (!html.includes(marker)) throw new Error(`${page}: no marker for the preloads`);
  fs.writeFileSync(page, html.replace(marker, lines.join('\n')));
}

const POLICY_META = /(<meta http-equiv="Content-Security-Policy" content=")([^"]*)(">)/;

// The page's policy, widened for the network's script alone: its origin (and the further ones the
// build names) may serve scripts, be fetched from, show images and be framed. Nothing else is.
export function advertPolicy(policy, { script, origins = [] }) {
  const allowed = [new URL(script).origin, ...origins];
  const directives = new Map(policy.split(';').map((d) => d.trim()).filter(Boolean)
      .map((d) => { const [name, ...sources] = d.split(/\s+/); return [name, sources]; }));
  const fallback = directives.get('default-src') || [];
  for (const name of ['script-src', 'connect-src', 'img-src', 'frame-src']) {
    // The page frames nothing of its own.
    const sources = directives.get(name) || (name === 'frame-src' ? [] : fallback);
    directives.set(name, [...sources.filter((v) => v !== "'none'"), ...allowed]);
  }
  return [...directives].map(([name, sources]) => [name, ...sources].join(' ')).join('; ');
}

const attribute = (text) => String(text).replace(/&/g, '&amp;').replace(/"/g, '&quot;')
    .replace(/</g, '&lt;').replace(/>/g, '&gt;');

// What the game reads at start-up to pick its advert SDK (app/web/web_ad_placement.cpp), and the
// policy that admits the network's script: only in a build whose SDK is the network's. A house
// build's page stays as it is.
export function applyAdverts(site, settings) {
  if (!settings || !settings.sdk || settings.sdk === 'house') return;
  const page = path.join(site, 'index.html');
  let html = fs.readFileSync(page, 'utf8');
  const policy = html.match(POLICY_META);
  if (!policy) throw new Error(`${page}: no Content-Security-Policy meta to write the adverts by`);
  let meta = `<meta name="dressup-ads" content="${attribute(settings.sdk)}"`;
  if (settings.sdk === 'web') {
    for (const key of ['application', 'unit', 'script', 'queue']) {
      if (!settings[key]) throw new Error(`advert settings: no ${key} for the web SDK`);
      meta += ` data-${key}="${attribute(settings[key])}"`;
    }
    html = html.replace(POLICY_META, (all, open, content, close) =>
      open + attribute(advertPolicy(content, settings)) + close);
  }
  fs.writeFileSync(page, html.replace(POLICY_META, (all) => `${all}\n${meta}>`));
}

const sha256 = (file) => createHash('sha256').update(fs.readFileSync(file)).digest('hex');

// Every file the game can load goes into the list; the build's name is a hash of the list, so a
// rebuild of the same files keeps its name and a changed file makes a new one.
export function writeServiceWorker(site) {
  const files = {};
  for (const f of filesOf(site)) if (f !== 'sw.js') files[f] = sha256(path.join(site, f));
  const build = createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
  const template = fs.readFileSync(path.join(here, 'sw.js'), 'utf8');
  const line = "const PRECACHE = {build: 'unbuilt', files: {}};";
  if (!template.includes(line)) throw new Error('web/sw.js: no PRECACHE line to fill');
  fs.writeFileSync(path.join(site, 'sw.js'),
                   template.replace(line, `const PRECACHE = ${JSON.stringify({ build, files })};`));
  return build;
}

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

async function compress(site) {
  await Promise.all(filesOf(site).map(async (f) => {
    const file = path.join(site, f);
    const bytes = fs.readFileSync(file);
    const [br, gz] = await Promise.all([
      brotli(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
      gzip(bytes, { level: 9 })]);
    // Images and sounds that are compressed already get no siblings: the server sends them as
    // they are.
    if (br.length < bytes.length * 0.9) fs.writeFileSync(file + '.br', br);
    if (gz.length < bytes.length * 0.9) fs.writeFileSync(file + '.gz', gz);
  }));
}

async function main(args) {
  const at = args.indexOf('--ads');
  const settings = at >= 0 ? JSON.parse(fs.readFileSync(args.splice(at, 2)[1], 'utf8')) : null;
  let [command, site] = args;
  if (command === 'first-screen' && site) {
    const first = firstScreen(site);
    for (const f of [...first.page, ...first.module, ...first.scenes, ...first.sounds]) {
      console.log(f);
    }
    return;
  }
  site = command;
  if (!site) throw new Error('usage: node web/site.mjs SITE [--ads SETTINGS] | first-screen SITE');
  drawIcons(site);
  writePreloads(site);
  applyAdverts(site, settings);
  const build = writeServiceWorker(site);
  await compress(site);
  console.log(`site: ${site}/ (build ${build})`);
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  main(process.argv.slice(2)).catch((e) => {
    console.error(`web/site.mjs: ${e.message}`);
    process.exit(1);
  });
}
