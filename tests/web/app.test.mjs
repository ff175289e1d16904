// The browser build as a phone app (build/web, made by scripts/web), in headless Chromium: the
// loading screen counts the download and says plainly when it fails or the browser cannot run
// the game, the page installs (manifest, icons, service worker), a reload with the network gone
// reaches the desk and plays, a new build replaces the old one whole, and the page's phone
// manners (the screen kept awake, a buzz per decided card, the storage kept, safe areas).
//
// Every question to a page runs against a timer of its own (`guarded`), as in browser.test.mjs.
//   node --test tests/web/        (scripts/browser-test builds what is missing and runs it)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm, cp, appendFile, readdir, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';
import { root, site, chromiumPath, fileAsked, typeOf, guarded } from './site.mjs';

const built = site;
const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
const ANSWER_MS = 15000;
const STEP_MS = 60000;
const TEST_MS = 8 * 60000;
// The files the page downloads before the first frame.
const FIRST_FILES = ['guildhall.js', 'guildhall.wasm', 'guildhall.data'];


// The site as a static server serves it, with what a test needs of a network: the folder it
// serves (a new build is another folder), no network at all, a file that fails once, a file
// sent slowly, and the names asked for.
const net = { folder: built, offline: false, failOnce: new Set(), slow: new Set(), asked: [] };
let server, origin, browser;

before(async () => {
  server = createServer(async (request, response) => {
    if (net.offline) { request.socket.destroy(); return; }
    const { name, file } = fileAsked(net.folder, request);
    net.asked.push(name);
    if (net.failOnce.delete(name)) { response.writeHead(503).end(); return; }
    if (!file) { response.writeHead(403).end(); return; }
    let body;
    try { body = await readFile(file); } catch { response.writeHead(404).end(); return; }
    response.writeHead(200, { 'Content-Type': typeOf(file), 'Content-Length': body.length });
    if (!net.slow.has(name)) { response.end(body); return; }
    // In pieces, a little apart: the page sees the bytes arrive.
    for (let at = 0; at < body.length; at += 512 * 1024) {
      response.write(body.subarray(at, at + 512 * 1024));
      await sleep(10);
    }
    response.end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
});

after(async () => {
  await guarded(browser?.close(), ANSWER_MS, 'closing the browser').catch(() => {});
  server?.close();
});

function resetNet() {
  net.folder = built;
  net.offline = false;
  net.failOnce.clear();
  net.slow.clear();
  net.asked = [];
}

const shown = (list, name) => list.find((w) => w.name === name && w.alpha > 0);

async function widgets(page, what) {
  return await guarded(page.evaluate(() => (window.guildhallRunning === true ? Module.guildhallWidgets() : null)),
    ANSWER_MS, what) || [];
}

// Polls the page until done(value of probe) holds; fails naming the step after ms.
async function until(page, what, probe, done, ms = STEP_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (done(value)) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms / 1000} s (last seen: ${JSON.stringify(value).slice(0, 400)})`);
    await sleep(100);
  }
}

// The front card resting on the deck's place with nothing over the desk.
function restingCard(list) {
  const deck = shown(list, 'PaperDecisionManager.deck');
  const card = list.filter((w) => /\.card$/.test(w.name) && w.alpha > 0).at(-1);
  if (!deck || !card || shown(list, 'FadeTransition.overlay') || list.some((w) => w.name.startsWith('Cutscene.') && w.alpha > 0)) return null;
  return Math.abs(card.x - deck.x) <= 2 && Math.abs(card.y - deck.y) <= 2 ? card : null;
}

const atTheDesk = (page, what = 'the first card on the desk') =>
  until(page, what, () => widgets(page, what), (list) => restingCard(list) !== null && shown(list, 'Header.goldText'));

// Where the game's canvas lies on the page (the safe area may move it off the page's corner).
const canvasAt = (page) => guarded(page.evaluate(() => {
  const r = document.getElementById('game').getBoundingClientRect();
  return { x: r.left, y: r.top };
}), ANSWER_MS, 'the canvas');

const remainingOf = (list) => Number(shown(list, 'PaperDecisionManager.remainingText')?.text);

// A finger drags the resting front card half the screen to the left, and the card is decided.
async function decide(page, what) {
  const list = await atTheDesk(page, `${what}: a card to decide`);
  const card = restingCard(list);
  const remaining = remainingOf(list);
  const at = await canvasAt(page);
  const x = at.x + card.x + card.w / 2, y = at.y + card.y + card.h / 2;
  const cdp = await page.context().newCDPSession(page);
  const point = (px) => [{ x: px, y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(x) });
  for (let i = 1; i <= 12; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x - (195 * i) / 12) });
    await sleep(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await until(page, `${what}: the card decided`, () => widgets(page, what), (l) => remainingOf(l) === remaining - 1);
}

async function tapPart(page, name) {
  const list = await until(page, `${name} shown`, () => widgets(page, name), (l) => l.some((w) => w.name === name && w.alpha >= 0.99));
  const part = list.findLast((w) => w.name === name);
  const at = await canvasAt(page);
  await guarded(page.touchscreen.tap(at.x + part.x + part.w / 2, at.y + part.y + part.h / 2), ANSWER_MS, `a tap on ${name}`);
  await sleep(150);
}

async function openPage(context, query = '?seed=7&skip-tutorial') {
  const page = await guarded(context.newPage(), ANSWER_MS, 'a new page');
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await guarded(page.goto(`${origin}/${query}`), STEP_MS, 'loading the page');
  return page;
}

// The worker in charge once it has finished activating (`ready` already answers while it is
// still activating).
const workerReady = (page) => guarded(page.evaluate(async () => {
  const worker = (await navigator.serviceWorker.ready).active;
  if (worker.state === 'activating') {
    await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state !== 'activating' && resolve()));
  }
  return worker.state;
}), STEP_MS, 'the service worker ready');

test('the loading screen counts the bytes of the whole download, then prepares, then gives way to the game', { timeout: TEST_MS }, async () => {
  assert.ok(existsSync(path.join(built, 'sw.js')), 'the browser build exists (scripts/web)');
  resetNet();
  net.slow.add('guildhall.data');
  const context = await browser.newContext(PHONE);
  try {
    // Every line the loading screen shows, in order.
    await context.addInitScript(() => {
      window.loadingLines = [];
      document.addEventListener('DOMContentLoaded', () => {
        const line = document.getElementById('line');
        const note = () => { if (window.loadingLines.at(-1) !== line.textContent) window.loadingLines.push(line.textContent); };
        note();
        new MutationObserver(note).observe(line, { childList: true, characterData: true, subtree: true });
      });
    });
    const page = await openPage(context);
    await atTheDesk(page);
    let total = 0;
    for (const name of FIRST_FILES) total += (await stat(path.join(built, name))).size;
    const mb = (total / 1048576).toFixed(1);
    const { lines, load, hidden } = await guarded(page.evaluate(() => ({ lines: window.loadingLines, load: window.guildhallLoad,
      hidden: document.getElementById('loading').hidden })), ANSWER_MS, 'the loading screen');
    assert.equal(load.total, total, 'the total is the sum of the files downloaded');
    assert.equal(load.received, total);
    const counts = lines.filter((l) => l.startsWith('Downloading'));
    assert.ok(counts.length >= 3, `the count rises as the bytes arrive: ${JSON.stringify(lines)}`);
    for (const l of counts) assert.match(l, new RegExp(`^Downloading \\d+\\.\\d of ${mb.replace('.', '\\.')} MB$`));
    assert.equal(counts.at(-1), `Downloading ${mb} of ${mb} MB`);
    assert.equal(lines.at(-1), 'Preparing\u2026', 'then the game is prepared');
    assert.ok(hidden, 'the game replaces the loading screen');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('a download that fails says so, and trying again reaches the desk; a browser without WebAssembly is told what it lacks', { timeout: TEST_MS }, async () => {
  resetNet();
  net.failOnce.add('guildhall.data');
  let context = await browser.newContext(PHONE);
  try {
    const page = await openPage(context);
    await until(page, 'the download failure shown', () => page.evaluate(() => ({
      problem: document.getElementById('problem').hidden ? '' : document.getElementById('problem').textContent,
      retry: !document.getElementById('retry').hidden,
    })), (v) => v.retry);
    assert.equal(await page.textContent('#problem'), 'The game could not be downloaded. Check the connection, then try again.');
    assert.equal(await page.textContent('#retry'), 'Try again');
    await guarded(page.tap('#retry'), ANSWER_MS, 'a tap on "Try again"');
    await until(page, 'the download tried again', () => page.evaluate(() => window.guildhallLoad.phase), (p) => p !== 'downloading');
    // Only the file that failed was asked for again (before the game starts and the service
    // worker keeps its own copies).
    const count = (name) => net.asked.filter((n) => n === name).length;
    assert.deepEqual([count('guildhall.wasm'), count('guildhall.data')], [1, 2]);
    await atTheDesk(page);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }

  resetNet();
  context = await browser.newContext(PHONE);
  try {
    await context.addInitScript(() => { Object.defineProperty(window, 'WebAssembly', { value: undefined }); });
    const page = await openPage(context);
    const text = await until(page, 'the missing feature named', () => page.evaluate(() =>
      (document.getElementById('problem').hidden ? '' : document.getElementById('problem').textContent)), (t) => t !== '');
    assert.equal(text, 'This browser cannot run Guildhall: it lacks WebAssembly. Open the game in an up-to-date browser.');
    assert.equal(await page.isVisible('#retry'), false, 'trying again cannot help');
    assert.ok(!net.asked.includes('guildhall.data'), 'nothing is downloaded for nothing');
  } finally {
    await context.close();
  }
});

test('the page installs: its manifest, the icons and the service worker; a reload with the network gone reaches the desk and plays', { timeout: TEST_MS }, async () => {
  resetNet();
  // A profile of its own: the browser offers no installing in a private window.
  const profile = await mkdtemp(path.join(tmpdir(), 'guildhall-profile-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath: chromiumPath, args: ['--no-sandbox'], ...PHONE });
  try {
    const page = await openPage(context);
    await atTheDesk(page);
    // The files for offline play are fetched after the first card, from the first decision on.
    await decide(page, 'the first decision');
    assert.equal(await workerReady(page), 'activated');
    const cdp = await context.newCDPSession(page);
    const manifest = await guarded(cdp.send('Page.getAppManifest'), ANSWER_MS, 'the manifest');
    assert.deepEqual(manifest.errors, []);
    assert.ok(manifest.url.endsWith('/manifest.webmanifest'), 'index.html links the manifest');
    const { installabilityErrors } = await guarded(cdp.send('Page.getInstallabilityErrors'), ANSWER_MS, 'installability');
    assert.deepEqual(installabilityErrors, [], 'the browser would install the game');

    const app = JSON.parse(await readFile(path.join(built, 'manifest.webmanifest'), 'utf8'));
    assert.equal(app.name, 'Guildhall');
    assert.ok(['standalone', 'fullscreen'].includes(app.display));
    assert.equal(app.orientation, 'portrait');
    assert.match(app.theme_color, /^#[0-9a-f]{6}$/i);
    assert.match(app.background_color, /^#[0-9a-f]{6}$/i);
    // Plain and maskable icons at 192 and 512 pixels: a plain one's corners are clear (its tile is
    // rounded), a maskable one is opaque to every edge (a phone cuts it to its own shape).
    for (const purpose of ['any', 'maskable']) {
      for (const size of [192, 512]) {
        const icon = app.icons.find((i) => i.purpose === purpose && i.sizes === `${size}x${size}`);
        assert.ok(icon, `a ${purpose} icon of ${size} pixels`);
        const png = PNG.sync.read(await readFile(path.join(built, icon.src)));
        assert.equal(png.width, size);
        assert.equal(png.height, size);
        const alpha = (x, y) => png.data[(y * size + x) * 4 + 3];
        const corners = [alpha(0, 0), alpha(size - 1, 0), alpha(0, size - 1), alpha(size - 1, size - 1)];
        assert.deepEqual(corners, purpose === 'maskable' ? [255, 255, 255, 255] : [0, 0, 0, 0], `${icon.src}'s corners`);
      }
    }

    // Every file of the build is kept, in the one cache of this build.
    const kept = await guarded(page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort() };
    }), ANSWER_MS, 'the cache');
    const filesUnder = async (folder, prefix = '') => (await Promise.all((await readdir(folder, { withFileTypes: true })).map((entry) =>
      entry.isDirectory() ? filesUnder(path.join(folder, entry.name), `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`]))).flat();
    const files = (await filesUnder(built)).filter((n) => n !== 'sw.js' && !n.split('/').pop().startsWith('.')).sort();
    assert.equal(kept.names.length, 1);
    assert.match(kept.names[0], /^guildhall-[0-9a-f]{16}$/);
    assert.deepEqual(kept.files, files);

    // The network goes: the reloaded page reaches the desk from the cache and a card is decided.
    const gold = shown(await widgets(page, 'the gold'), 'Header.goldText').text;
    net.offline = true;
    await context.setOffline(true);
    net.asked = [];
    await guarded(page.reload(), STEP_MS, 'reloading with no network');
    const list = await atTheDesk(page, 'the desk with no network');
    assert.equal(shown(list, 'Header.goldText').text, gold);
    await decide(page, 'with no network');
    assert.deepEqual(net.asked, [], 'nothing reached the server');
    assert.deepEqual(page.errors, []);
  } finally {
    await guarded(context.close(), ANSWER_MS, 'closing the profile').catch(() => {});
    await rm(profile, { recursive: true, force: true });
  }
});

test('a new build installs beside the one playing, never mixed with it, and replaces it whole once its page is closed', { timeout: TEST_MS }, async () => {
  resetNet();
  // The next build: the same files, its loader marked.
  const next = await mkdtemp(path.join(tmpdir(), 'guildhall-next-build-'));
  try {
    await cp(built, next, { recursive: true });
    await cp(path.join(root, 'src', 'app', 'web', 'index.html'), path.join(next, 'index.html'));
    await appendFile(path.join(next, 'loader.js'), "\nwindow.guildhallBuildMark = 'next';\n");
    const made = spawnSync(process.execPath, [path.join(root, 'scripts', 'web-site.mjs'), next, path.join(root, 'src', 'app', 'web', 'sw.js')],
      { encoding: 'utf8' });
    assert.equal(made.status, 0, made.stderr);
    const buildOf = async (folder) => (await readFile(path.join(folder, 'sw.js'), 'utf8')).match(/const BUILD = "([0-9a-f]+)"/)[1];
    const [first, second] = [await buildOf(built), await buildOf(next)];
    assert.notEqual(first, second);

    const context = await browser.newContext(PHONE);
    try {
      let page = await openPage(context);
      await atTheDesk(page);
      await decide(page, 'the first decision');
      await workerReady(page);
      // (Asked while the page starts again, it answers when it has.)
      const state = () => guarded(page.evaluate(async () => ({
        mark: window.guildhallBuildMark || 'first',
        caches: (await caches.keys()).sort(),
        waiting: !!(await navigator.serviceWorker.getRegistration())?.waiting,
        installing: !!(await navigator.serviceWorker.getRegistration())?.installing,
      })), ANSWER_MS, 'the build played').catch((error) => {
        if (/context was destroyed|navigation/.test(error.message)) return { mark: 'starting again' };
        throw error;
      });
      assert.deepEqual(await state(), { mark: 'first', caches: [`guildhall-${first}`], waiting: false, installing: false });

      // The server has the next build: the page opened now still plays the first, whole, while
      // the next one installs beside it.
      net.folder = next;
      await guarded(page.reload(), STEP_MS, 'reloading');
      await atTheDesk(page, 'the first build again');
      // Its first decision looks for a newer build.
      await decide(page, 'the first build\'s decision');
      // Hundreds of files to fetch and check while the page plays: on a busy machine that takes a
      // while, so the guard is generous.
      const during = await until(page, 'the next build installed', state, (s) => s.waiting, 3 * STEP_MS);
      assert.equal(during.mark, 'first');
      assert.deepEqual(during.caches, [`guildhall-${first}`, `guildhall-${second}`].sort());

      // Once the first build's page is closed, the game opened again plays the next build, and
      // only its files are kept. (Started again at once, the page asks the next build to take
      // over; should that race the closing page, it does at the start after.)
      assert.deepEqual(page.errors, []);
      await guarded(page.close(), ANSWER_MS, 'closing the page');
      page = await openPage(context);
      const reopened = Date.now();
      let startedAgain = false;
      const after = await until(page, 'the next build playing', async () => {
        const s = await state();
        if (s.mark === 'first' && !startedAgain && Date.now() - reopened > 10000) {
          startedAgain = true;
          await guarded(page.reload(), STEP_MS, 'starting again').catch(() => {});
        }
        return s;
      }, (s) => s.mark === 'next' && s.caches.length === 1);
      assert.deepEqual(after.caches, [`guildhall-${second}`]);
      await atTheDesk(page, 'the next build\'s desk');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  } finally {
    await rm(next, { recursive: true, force: true });
  }
});

test('phone manners: the screen kept awake only while something runs, a buzz per decided card unless switched off, the storage asked for once and shown, safe areas, no scrolling', { timeout: TEST_MS }, async () => {
  resetNet();
  const context = await browser.newContext(PHONE);
  try {
    // The device as the page meets it: a wake lock, a vibrator and the storage manager that
    // note what they are asked.
    await context.addInitScript(() => {
      const device = window.device = { wakeLock: [], buzzes: [], persistAsks: 0 };
      Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: {
        request: async () => {
          device.wakeLock.push('held');
          const lock = new EventTarget();
          lock.release = async () => { device.wakeLock.push('released'); lock.dispatchEvent(new Event('release')); };
          return lock;
        },
      } });
      navigator.vibrate = (ms) => { device.buzzes.push(ms); return true; };
      let kept = false;
      navigator.storage.persisted = async () => kept;
      navigator.storage.persist = async () => { device.persistAsks += 1; kept = true; return true; };
    });
    const page = await guarded(context.newPage(), ANSWER_MS, 'a new page');
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    // A notch at the top and a home bar at the foot.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    await guarded(page.goto(`${origin}/?seed=7&skip-tutorial`), STEP_MS, 'loading the page');
    await atTheDesk(page);
    const device = () => guarded(page.evaluate(() => ({ ...window.device, awake: Module.guildhallKeepsAwake() })), ANSWER_MS, 'the device');
    // Awake for the opening curtain, let go at the desk.
    let seen = await until(page, 'the wake lock let go', device, (d) => !d.awake && d.wakeLock.at(-1) === 'released');
    assert.equal(seen.wakeLock[0], 'held');
    assert.deepEqual(seen.buzzes, []);
    assert.equal(seen.persistAsks, 0, 'nothing asked before a decision');

    await decide(page, 'the first card');
    await decide(page, 'the second card');
    seen = await device();
    assert.equal(seen.buzzes.length, 2, 'one buzz per decided card');
    assert.equal(seen.persistAsks, 1, 'the storage asked for once');

    // The settings say the browser keeps the save now, and switch the buzz off.
    await tapPart(page, 'MainScreen.settingsButton');
    let list = await widgets(page, 'the settings');
    assert.equal(shown(list, 'SettingsPopup.storageText')?.text, 'This browser keeps the save');
    assert.ok(!shown(list, 'SettingsPopup.recordToggle') && !shown(list, 'SettingsPopup.fullScreenToggle'),
      'the window\'s own switches are not offered');
    await tapPart(page, 'SettingsPopup.vibrationToggle');
    await tapPart(page, 'SettingsPopup.closeButton');
    await decide(page, 'a card with the buzz off');
    assert.equal((await device()).buzzes.length, 2);

    // The notch and the home bar cover none of the game; the page does not scroll or zoom under
    // a finger, nor select its text.
    const box = await guarded(page.evaluate(() => document.getElementById('game').getBoundingClientRect().toJSON()), ANSWER_MS, 'the game\'s box');
    assert.equal(box.top, 47);
    assert.equal(box.bottom, 844 - 34);
    list = await widgets(page, 'the desk');
    for (const w of list.filter((v) => v.kind === 'button' && v.alpha > 0)) {
      assert.ok(w.y >= 0 && w.y + w.h <= box.height + 1, `${w.name} lies within the game's box`);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 200, y: 60, id: 2 }] });
    for (let i = 1; i <= 8; ++i) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 200, y: 60 + 40 * i, id: 2 }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const page1 = await guarded(page.evaluate(() => ({ scroll: window.scrollY, scale: window.visualViewport.scale,
      select: getComputedStyle(document.body).userSelect, touch: getComputedStyle(document.body).touchAction })), ANSWER_MS, 'the page');
    assert.deepEqual(page1, { scroll: 0, scale: 1, select: 'none', touch: 'none' });
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
