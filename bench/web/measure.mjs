// Measures the browser build (build/web) in headless Chromium: the time from navigation to
// the first card drawn, what the page downloads (raw and gzip-compressed), the frame times
// while a finger drags a card, and the time of one save's write to the browser's storage.
//
//   scripts/web && node bench/web/measure.mjs      (needs tests/web's npm packages)
import { createServer } from 'node:http';
import { readFile, readdir, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(path.join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const site = path.join(root, 'build', 'web');

const server = createServer(async (request, response) => {
  const name = new URL(request.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
  try {
    const body = await readFile(path.join(site, path.normalize(name)));
    const type = name.endsWith('.wasm') ? 'application/wasm' : name.endsWith('.html') ? 'text/html' : 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type }).end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

console.log('download');
let raw = 0, packed = 0;
for (const file of await readdir(site)) {
  const bytes = await readFile(path.join(site, file));
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`  ${file.padEnd(16)} ${(bytes.length / 1e6).toFixed(2)} MB, gzip ${(gz / 1e6).toFixed(2)} MB`);
}
console.log(`  total            ${(raw / 1e6).toFixed(2)} MB, gzip ${(packed / 1e6).toFixed(2)} MB`);

const extra = (process.env.CHROMIUM_FLAGS || '').split(' ').filter(Boolean);
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox', ...extra] });
const firstCard = [];
for (let round = 0; round < 3; ++round) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  const page = await context.newPage();
  const start = Date.now();
  await page.goto(`${origin}/?seed=${7 + round}&skip-tutorial`);
  // The game may be asked for its widgets only once its runtime has started it (the page's
  // ready signal): the exports exist before that, and calling one then aborts.
  await page.waitForFunction(() => window.guildhallRunning === true, null, { polling: 'raf', timeout: 60000 });
  await page.waitForFunction(() => Module.guildhallWidgets().some((w) => /\.card$/.test(w.name)), null,
    { polling: 'raf', timeout: 60000 });
  firstCard.push(Date.now() - start);

  if (round === 0) {
    // The day overlay gone, the card at rest.
    await page.waitForFunction(() => {
      const fade = Module.guildhallWidgets().find((w) => w.name === 'FadeTransition.text');
      return !fade || fade.alpha === 0;
    }, null, { polling: 200, timeout: 60000 });
    await page.waitForTimeout(500);
    const frames = await page.evaluate(async () => {
      const deck = Module.guildhallWidgets().find((w) => w.name === 'PaperDecisionManager.deck');
      const canvas = document.getElementById('game');
      const x0 = deck.x + deck.w / 2, y = deck.y + deck.h / 2;
      const fire = (type, x) => canvas.dispatchEvent(new PointerEvent(type, { pointerId: 1, pointerType: 'touch', clientX: x, clientY: y, bubbles: true }));
      const times = [];
      let last = performance.now();
      fire('pointerdown', x0);
      await new Promise((resolve) => {
        let i = 0;
        const step = () => {
          const now = performance.now();
          times.push(now - last);
          last = now;
          // Back and forth within the deciding distance for two seconds.
          fire('pointermove', x0 + 90 * Math.sin(i / 10));
          if (++i < 120) requestAnimationFrame(step); else resolve();
        };
        requestAnimationFrame(step);
      });
      fire('pointerup', x0);
      window.dragGameMs = Module.guildhallFrameMs.slice(-118);
      return times.slice(1);
    });
    frames.sort((a, b) => a - b);
    const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))];
    const game = (await page.evaluate(() => window.dragGameMs)).sort((a, b) => a - b);
    console.log(`the game's own time per drag frame: median ${game[game.length >> 1].toFixed(1)} ms, worst ${game[game.length - 1].toFixed(1)} ms`);
    console.log(`drag frames (${frames.length}): median ${at(0.5).toFixed(1)} ms, 95th ${at(0.95).toFixed(1)} ms, worst ${frames[frames.length - 1].toFixed(1)} ms`);

    // One decision's save, written to the browser's storage.
    await page.evaluate(() => { Module.guildhallSyncMs = []; });
    const deck = (await page.evaluate(() => Module.guildhallWidgets())).find((w) => w.name === 'PaperDecisionManager.deck');
    await page.mouse.move(deck.x + deck.w / 2, deck.y + deck.h / 2);
    await page.mouse.down();
    await page.mouse.move(deck.x + deck.w / 2 + 300, deck.y + deck.h / 2, { steps: 12 });
    await page.mouse.up();
    await page.waitForFunction(() => (Module.guildhallSyncMs || []).length > 0, null, { timeout: 20000 });
    const syncs = await page.evaluate(() => Module.guildhallSyncMs);
    console.log(`save to the browser storage: ${syncs.map((t) => t.toFixed(1)).join(', ')} ms`);
  }
  await context.close();
}
firstCard.sort((a, b) => a - b);
console.log(`navigation to the first card: ${firstCard.join(', ')} ms (median ${firstCard[1]} ms)`);
await browser.close();
server.close();
