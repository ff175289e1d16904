// Plays the browser build (build/web) in headless Chromium as a player on a phone would: the
// first card comes up, a touch drags it right past the deciding distance, the gold and the deck
// change, and after a reload the game carries on at the same card with the same gold. The
// page's picture is compared for structure with the headless driver's picture of the same seed.
//
//   node --test tests/web/        (scripts/test runs it when build/web exists)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = path.join(root, 'build', 'web');
const driver = process.env.GUILDHALL_DRIVER || path.join(root, 'build', 'dev', 'src', 'app', 'guildhall');
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const seed = 7;
const viewport = { width: 540, height: 960 };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
let server, origin, browser;

before(async () => {
  server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site)) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  server?.close();
});

const widgets = (page) => page.evaluate(() => Module.guildhallWidgets());
const shown = (list, name) => list.find((w) => w.name === name && w.alpha > 0);

// The front card is drawn last: the texts of the last card's labels say which card it is.
function frontCard(list) {
  let start = -1;
  list.forEach((w, i) => { if (/\.card$/.test(w.name) && w.alpha > 0) start = i; });
  assert.ok(start >= 0, 'a card is on the desk');
  const card = list[start];
  return list.slice(start).filter((w) => w.kind === 'label' && w.x >= card.x && w.x + w.w <= card.x + card.w + 1 &&
    w.y >= card.y && w.y + w.h <= card.y + card.h + 1).map((w) => w.text).join('|');
}

// Waits until the day overlay has gone and the front card rests.
async function waitForDesk(page) {
  await page.waitForFunction(() => window.guildhallRunning === true, null, { timeout: 60000 });
  await page.waitForFunction(() => {
    const list = Module.guildhallWidgets();
    const fade = list.find((w) => w.name === 'FadeTransition.text');
    return list.some((w) => /\.card$/.test(w.name)) && (!fade || fade.alpha === 0);
  }, null, { timeout: 60000, polling: 200 });
  await page.waitForTimeout(500);
}

// A finger on the front card moves right by `dx` CSS pixels over several steps and lifts.
async function touchDrag(page, x, y, dx) {
  const cdp = await page.context().newCDPSession(page);
  const point = (px) => [{ x: px, y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(x) });
  for (let i = 1; i <= 12; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x + (dx * i) / 12) });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A coarse grid of mean brightness: the layout of light and dark areas, not the pixels.
function brightnessGrid(png, columns = 6, rows = 10) {
  const cells = [];
  for (let r = 0; r < rows; ++r) {
    for (let c = 0; c < columns; ++c) {
      let sum = 0, count = 0;
      const x0 = Math.floor((c * png.width) / columns), x1 = Math.floor(((c + 1) * png.width) / columns);
      const y0 = Math.floor((r * png.height) / rows), y1 = Math.floor(((r + 1) * png.height) / rows);
      for (let y = y0; y < y1; y += 2) {
        for (let x = x0; x < x1; x += 2) {
          const i = (y * png.width + x) * 4;
          sum += 0.2126 * png.data[i] + 0.7152 * png.data[i + 1] + 0.0722 * png.data[i + 2];
          ++count;
        }
      }
      cells.push(sum / count);
    }
  }
  return cells;
}

function correlation(a, b) {
  const mean = (v) => v.reduce((s, x) => s + x, 0) / v.length;
  const ma = mean(a), mb = mean(b);
  let num = 0, da = 0, db = 0;
  for (let i = 0; i < a.length; ++i) {
    num += (a[i] - ma) * (b[i] - mb);
    da += (a[i] - ma) ** 2;
    db += (b[i] - mb) ** 2;
  }
  return num / Math.sqrt(da * db);
}

test('a touch swipe hires in the browser, and a reload resumes at the same card with the same gold', async () => {
  assert.ok(existsSync(path.join(site, 'guildhall.wasm')), 'the browser build exists (scripts/web)');
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${origin}/?seed=${seed}`);
  await waitForDesk(page);

  const before = await widgets(page);
  const goldBefore = shown(before, 'Header.goldText').text;
  const remainingBefore = shown(before, 'PaperDecisionManager.remainingText').text;
  const cardBefore = frontCard(before);
  const deck = shown(before, 'PaperDecisionManager.deck');
  const shot = await page.screenshot();

  await touchDrag(page, deck.x + deck.w / 2, deck.y + deck.h / 2, viewport.width * 0.5);
  await page.waitForFunction((gold) => {
    const g = Module.guildhallWidgets().find((w) => w.name === 'Header.goldText');
    return g && g.text !== gold && !/[+-]/.test(g.text);
  }, goldBefore, { timeout: 20000, polling: 200 });
  await page.waitForTimeout(1500);
  const afterSwipe = await widgets(page);
  const goldAfter = shown(afterSwipe, 'Header.goldText').text;
  const cardAfter = frontCard(afterSwipe);
  assert.ok(Number(goldAfter) < Number(goldBefore), `hiring costs gold (${goldBefore} -> ${goldAfter})`);
  assert.equal(Number(shown(afterSwipe, 'PaperDecisionManager.remainingText').text), Number(remainingBefore) - 1);
  assert.notEqual(cardAfter, cardBefore, 'the next card is at the front');

  // Written to the browser's storage, then the page is loaded again.
  await page.waitForFunction(() => (Module.guildhallSyncs || 0) > 0, null, { timeout: 20000 });
  await page.reload();
  await waitForDesk(page);
  const resumed = await widgets(page);
  assert.equal(shown(resumed, 'Header.goldText').text, goldAfter, 'the gold is kept');
  assert.equal(frontCard(resumed), cardAfter, 'the game resumes at the same card');
  assert.deepEqual(errors, []);

  // The same seed's first screen in the headless driver has the same structure.
  const folder = await mkdtemp(path.join(tmpdir(), 'guildhall-web-'));
  try {
    const reference = path.join(folder, 'first.png');
    const run = spawnSync(driver, ['--headless', '--seed', String(seed), '--width', String(viewport.width),
      '--height', String(viewport.height), '--data-dir', path.join(folder, 'data'), '--script', '-'],
    { input: `wait 4\nshot ${reference}\nquit\n`, encoding: 'utf8' });
    assert.equal(run.status, 0, `the headless driver ran: ${run.stderr}`);
    const page1 = PNG.sync.read(shot);
    const driver1 = PNG.sync.read(await readFile(reference));
    assert.equal(page1.width, driver1.width);
    assert.equal(page1.height, driver1.height);
    const r = correlation(brightnessGrid(page1), brightnessGrid(driver1));
    assert.ok(r > 0.9, `the page and the driver draw the same screen (brightness correlation ${r.toFixed(3)})`);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
  await context.close();
});
