// Measures the browser build in headless Chromium on a phone-sized page: what the page
// downloads (raw, gzip -9 and brotli, per kind of file: code, fonts, pictures, audio, other)
// before its first card and later, the time from navigation to the first card drawn, the frame
// times while a finger drags a card, and the time of one save's write to the browser's storage.
// Given several builds, it measures each in the same run and prints them side by side.
//
//   scripts/web && node bench/web/measure.mjs [SITE ...]     (default build/web; needs tests/web's npm packages)
//
// The first card is the moment the deck's front card is on the screen with every picture the
// page has asked for decoded. "Before the first card" is every file the page asked for until
// then; "later" is every other file of the build. A file packed into guildhall.data counts by
// its own kind (the package's listing in guildhall.js says which bytes are which file).
import { createServer } from 'node:http';
import { readFile, readdir, stat } from 'node:fs/promises';
import { gzipSync, brotliCompressSync, constants as zlibConstants } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(path.join(root, 'tests', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const sites = (process.argv.length > 2 ? process.argv.slice(2) : [path.join(root, 'build', 'web')]).map((s) => path.resolve(s));
const KINDS = ['code', 'fonts', 'pictures', 'audio', 'other'];
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.webp': 'image/webp', '.png': 'image/png',
  '.ogg': 'audio/ogg', '.wav': 'audio/wav', '.woff2': 'font/woff2', '.json': 'application/json',
};

function kindOf(name) {
  const ext = path.extname(name).toLowerCase();
  if (['.js', '.wasm', '.html'].includes(ext)) return 'code';
  if (['.woff2', '.woff', '.ttf', '.otf'].includes(ext)) return 'fonts';
  if (['.png', '.webp', '.jpg'].includes(ext)) return 'pictures';
  if (['.ogg', '.wav', '.opus', '.mp3'].includes(ext)) return 'audio';
  return 'other';
}

const compressed = (bytes) => ({
  raw: bytes.length,
  gzip: gzipSync(bytes, { level: 9 }).length,
  brotli: brotliCompressSync(bytes, { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 11 } }).length,
});

async function filesOf(site, folder = '') {
  const out = [];
  for (const entry of await readdir(path.join(site, folder), { withFileTypes: true })) {
    const name = path.posix.join(folder, entry.name);
    if (entry.isDirectory()) out.push(...(await filesOf(site, name)));
    else out.push(name);
  }
  return out;
}

// Every file of the build in pieces of one kind: [{file, kind, bytes}]. A package (.data) is
// cut into the files it packs, by kind (its listing is in guildhall.js).
async function piecesOf(site) {
  const pieces = [];
  const loader = await readFile(path.join(site, 'guildhall.js'), 'utf8').catch(() => '');
  const listing = loader.match(/"files":\s*(\[[^\]]*\])/);
  for (const file of await filesOf(site)) {
    const bytes = await readFile(path.join(site, file));
    if (file.endsWith('.data') && listing) {
      const byKind = new Map();
      for (const packed of JSON.parse(listing[1])) {
        const kind = kindOf(packed.filename);
        if (!byKind.has(kind)) byKind.set(kind, []);
        byKind.get(kind).push(bytes.subarray(packed.start, packed.end));
      }
      for (const [kind, parts] of byKind) pieces.push({ file, kind, bytes: Buffer.concat(parts) });
    } else {
      pieces.push({ file, kind: kindOf(file), bytes });
    }
  }
  return pieces;
}

function serve(site, fetched) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname.replace(/^\/+/, '')) || 'index.html';
    const file = path.join(site, path.normalize(name));
    try {
      const body = await readFile(file);
      fetched.push({ name, at: Date.now() });
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', ...(process.env.CHROMIUM_FLAGS || '').split(' ').filter(Boolean)] });
const results = [];
for (const site of sites) {
  const fetched = [];
  const server = await serve(site, fetched);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const result = { site: path.relative(root, site) || site, firstCard: [], lines: [] };
  let firstFiles = null;
  for (let round = 0; round < 3; ++round) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
      hasTouch: true });
    const page = await context.newPage();
    fetched.length = 0;
    const start = Date.now();
    await page.goto(`${origin}/?seed=${7 + round}&skip-tutorial`);
    // The game may be asked for its widgets only once its runtime has started it (the page's
    // ready signal): the exports exist before that, and calling one then aborts.
    await page.waitForFunction(() => window.guildhallRunning === true, null, { polling: 'raf', timeout: 60000 });
    await page.waitForFunction(() => Module.guildhallWidgets().some((w) => /\.card$/.test(w.name)) &&
      (!Module.guildhallPicturesLoading || Module.guildhallPicturesLoading() === 0), null, { polling: 'raf', timeout: 60000 });
    const at = Date.now();
    result.firstCard.push(at - start);
    if (round === 0) firstFiles = new Set(fetched.filter((f) => f.at <= at).map((f) => f.name));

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
        const scale = canvas.width / canvas.getBoundingClientRect().width;
        const x0 = (deck.x + deck.w / 2) / scale, y = (deck.y + deck.h / 2) / scale;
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
            fire('pointermove', x0 + 30 * Math.sin(i / 10));
            if (++i < 120) requestAnimationFrame(step); else resolve();
          };
          requestAnimationFrame(step);
        });
        fire('pointerup', x0);
        window.dragGameMs = Module.guildhallFrameMs.slice(-118);
        return times.slice(1);
      });
      frames.sort((a, b) => a - b);
      const q = (p) => frames[Math.min(frames.length - 1, Math.floor(p * frames.length))];
      const game = (await page.evaluate(() => window.dragGameMs)).sort((a, b) => a - b);
      result.lines.push(`the game's own time per drag frame: median ${game[game.length >> 1].toFixed(1)} ms, worst ${game[game.length - 1].toFixed(1)} ms`);
      result.lines.push(`drag frames (${frames.length}): median ${q(0.5).toFixed(1)} ms, 95th ${q(0.95).toFixed(1)} ms, worst ${frames[frames.length - 1].toFixed(1)} ms`);

      // One decision's save, written to the browser's storage.
      await page.evaluate(() => { Module.guildhallSyncMs = []; });
      const deck = (await page.evaluate(() => Module.guildhallWidgets())).find((w) => w.name === 'PaperDecisionManager.deck');
      const s = await page.evaluate(() => { const c = document.getElementById('game'); return c.width / c.getBoundingClientRect().width; });
      await page.mouse.move((deck.x + deck.w / 2) / s, (deck.y + deck.h / 2) / s);
      await page.mouse.down();
      await page.mouse.move((deck.x + deck.w / 2) / s + 200, (deck.y + deck.h / 2) / s, { steps: 12 });
      await page.mouse.up();
      await page.waitForFunction(() => (Module.guildhallSyncMs || []).length > 0, null, { timeout: 20000 });
      const syncs = await page.evaluate(() => Module.guildhallSyncMs);
      result.lines.push(`save to the browser storage: ${syncs.map((t) => t.toFixed(1)).join(', ')} ms`);
    }
    await context.close();
  }
  server.close();
  result.firstCard.sort((a, b) => a - b);
  result.lines.push(`navigation to the first card: ${result.firstCard.join(', ')} ms (median ${result.firstCard[1]} ms)`);

  // The download, per kind, before the first card and later.
  const table = { first: {}, later: {} };
  for (const when of ['first', 'later']) for (const kind of KINDS) table[when][kind] = { raw: 0, gzip: 0, brotli: 0, files: 0 };
  for (const piece of await piecesOf(site)) {
    const when = firstFiles.has(piece.file) ? 'first' : 'later';
    const sizes = compressed(piece.bytes);
    const cell = table[when][piece.kind];
    for (const k of ['raw', 'gzip', 'brotli']) cell[k] += sizes[k];
    cell.files += 1;
  }
  result.table = table;
  results.push(result);
}
await browser.close();

const mb = (n) => (n / 1e6).toFixed(2).padStart(6);
const row = (label, cells) => `  ${label.padEnd(22)}` + cells.map((c) => ` ${mb(c.raw)} ${mb(c.gzip)} ${mb(c.brotli)}   `).join('');
const sum = (cells) => cells.reduce((t, c) => ({ raw: t.raw + c.raw, gzip: t.gzip + c.gzip, brotli: t.brotli + c.brotli }),
  { raw: 0, gzip: 0, brotli: 0 });
console.log('download (MB)' + ' '.repeat(12) + results.map((r) => `${r.site.padEnd(27)}`).join(''));
console.log(' '.repeat(24) + results.map(() => '   raw   gzip brotli   ').join(''));
for (const when of ['first', 'later']) {
  console.log(when === 'first' ? ' before the first card' : ' later');
  for (const kind of KINDS) console.log(row(kind, results.map((r) => r.table[when][kind])));
  console.log(row('total', results.map((r) => sum(KINDS.map((k) => r.table[when][k])))));
}
console.log(row('all', results.map((r) => sum(['first', 'later'].flatMap((w) => KINDS.map((k) => r.table[w][k]))))));
for (const r of results) {
  console.log(`${r.site}:`);
  for (const line of r.lines) console.log(`  ${line}`);
}
