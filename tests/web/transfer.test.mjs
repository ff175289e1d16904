// A run carried between players' copies of the game, as a player carries it: exported from the
// settings of one browser profile (a download), imported into another profile through the file
// picker, kept there over a reload; a browser's export imported by the desktop build
// (`--import-save`) and a desktop export imported by the browser; a file that is no export
// refused with a message. Each profile is a browser context of its own, with its own storage.
//
//   node --test tests/web/        (scripts/browser-test builds what is missing and runs it)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFile, writeFile, mkdtemp, readdir, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { chromium } from 'playwright-core';
import { root, site, chromiumPath, serveFolder, guarded } from './site.mjs';

const desktop = process.env.GUILDHALL_DRIVER || path.join(root, 'build', 'dev', 'src', 'app', 'guildhall');

// How long the page may take to answer one question before it counts as frozen, and one step
// of play (the opening curtain, a card decided, an import opened).
const ANSWER_MS = 15000;
const STEP_MS = 60000;

let server, origin, browser, work;

before(async () => {
  ({ server, origin } = await serveFolder(site));
  browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
  work = await mkdtemp(path.join(tmpdir(), 'guildhall-transfer-'));
});

after(async () => {
  await guarded(browser?.close(), ANSWER_MS, 'closing the browser').catch(() => {});
  server?.close();
  if (work) await rm(work, { recursive: true, force: true });
});

const shown = (list, name) => list.findLast((w) => w.name === name && w.alpha >= 0.99);
const textOf = (list, name) => shown(list, name)?.text;

// One browser profile with the game open in it.
class Profile {
  static async open(name, seed) {
    const profile = new Profile();
    profile.name = name;
    profile.context = await guarded(browser.newContext({ viewport: { width: 540, height: 960 }, acceptDownloads: true }),
      ANSWER_MS, `${name}: a new profile`);
    profile.page = await guarded(profile.context.newPage(), ANSWER_MS, `${name}: a new page`);
    profile.errors = [];
    profile.page.on('pageerror', (e) => profile.errors.push(e.message));
    await guarded(profile.page.goto(`${origin}/?seed=${seed}&skip-tutorial`), STEP_MS, `${name}: loading the page`);
    await profile.desk();
    return profile;
  }

  async close() { await guarded(this.context.close(), ANSWER_MS, `${this.name}: closing`).catch(() => {}); }

  async screen() {
    return await guarded(this.page.evaluate(() => (window.guildhallRunning === true ? Module.guildhallWidgets() : null)),
      ANSWER_MS, `${this.name}: the screen`) || [];
  }

  // Polls the screen until done(list) holds; fails naming the step with the texts on screen.
  async until(what, done, ms = STEP_MS) {
    const end = Date.now() + ms;
    let list = [];
    while (Date.now() < end) {
      list = await this.screen();
      if (done(list)) return list;
      await sleep(100);
    }
    const texts = list.filter((w) => w.kind === 'label' && w.text).map((w) => w.text).join(' | ');
    throw new Error(`${this.name}: ${what} did not happen; on screen: ${texts}`);
  }

  // The desk with its first card, the opening curtain gone.
  async desk() {
    await this.until('the desk', (l) => shown(l, 'PaperDecisionManager.remainingText') && !shown(l, 'FadeTransition.overlay'));
    await sleep(600);
  }

  async tap(name) {
    const list = await this.until(`${name} shown`, (l) => shown(l, name));
    const part = shown(list, name);
    await guarded(this.page.mouse.click(part.x + part.w / 2, part.y + part.h / 2), ANSWER_MS, `${this.name}: tapping ${name}`);
    await sleep(150);
  }

  // The front card dragged right until the gold changes (a card that came to rest in the very
  // frame of the press springs back: the drag is made again).
  async hire() {
    const before = textOf(await this.screen(), 'Header.goldText');
    for (let tries = 0; tries < 5; ++tries) {
      const deck = shown(await this.screen(), 'PaperDecisionManager.deck');
      const x = deck.x + deck.w / 2, y = deck.y + deck.h / 2;
      await this.page.mouse.move(x, y);
      await this.page.mouse.down();
      for (let i = 1; i <= 12; ++i) { await this.page.mouse.move(x + (270 * i) / 12, y); await sleep(16); }
      await this.page.mouse.up();
      try {
        return await this.until('the hire paid', (l) => /^\d+$/.test(textOf(l, 'Header.goldText') || '') &&
          textOf(l, 'Header.goldText') !== before && !shown(l, 'FadeTransition.overlay'), 8000);
      } catch { await this.desk(); }
    }
    throw new Error(`${this.name}: no card could be decided`);
  }

  // Settings, Export save: the download's bytes.
  async exportSave() {
    await this.tap('MainScreen.settingsButton');
    const downloaded = this.page.waitForEvent('download', { timeout: STEP_MS });
    await this.tap('SettingsPopup.exportButton');
    const download = await guarded(downloaded, STEP_MS, `${this.name}: the export's download`);
    const file = path.join(work, `${this.name}-${download.suggestedFilename()}`);
    await guarded(download.saveAs(file), STEP_MS, `${this.name}: saving the download`);
    const list = await this.until('the export told', (l) => textOf(l, 'SaveTransferPopup.titleText') === 'Save Exported');
    assert.equal(textOf(list, 'SaveTransferPopup.fileText'), download.suggestedFilename());
    await this.tap('SaveTransferPopup.okButton');
    await this.tap('SettingsPopup.closeButton');
    return file;
  }

  // Settings, Import save: the file given to the browser's file picker.
  async pickForImport(file) {
    await this.tap('MainScreen.settingsButton');
    const chooser = this.page.waitForEvent('filechooser', { timeout: STEP_MS });
    await this.tap('SettingsPopup.importButton');
    await guarded((await guarded(chooser, STEP_MS, `${this.name}: the file picker`)).setFiles(file), STEP_MS,
      `${this.name}: picking ${file}`);
  }

  async importSave(file) {
    await this.pickForImport(file);
    await this.until('the question before the import', (l) => shown(l, 'SaveTransferPopup.importConfirmButton'));
    this.syncsBefore = await this.page.evaluate(() => Module.guildhallSyncs || 0);
    await this.tap('SaveTransferPopup.importConfirmButton');
    const list = await this.until('the imported guild open', (l) => textOf(l, 'SaveTransferPopup.titleText') === 'Save Imported');
    assert.match(textOf(list, 'SaveTransferPopup.fileText'), /^data\.game\.replaced-/);
    await this.desk(); // the imported run opens as a launch does, under its opening curtain
    await this.tap('SaveTransferPopup.okButton');
    return list;
  }

  // The imported run written to the browser's storage (a write-back after the import's frame).
  async stored() {
    await guarded(this.page.waitForFunction((n) => (Module.guildhallSyncs || 0) > n, this.syncsBefore, { timeout: 20000 }),
      25000, `${this.name}: the imported run written to the storage`);
    await sleep(1500); // a write-back asked for while one ran follows it
  }
}

function runDesktop(args, input) {
  return spawnSync(desktop, args, { input, encoding: 'utf8', timeout: 120000 });
}

const goldOf = async (profile) => textOf(await profile.screen(), 'Header.goldText');

test('a run travels between two browser profiles, and between the browser and the desktop', { timeout: 8 * 60000 }, async () => {
  assert.ok(existsSync(path.join(site, 'guildhall.wasm')), 'the browser build exists (scripts/web)');
  assert.ok(existsSync(desktop), 'the desktop build exists');
  const first = await Profile.open('first', 7);
  const second = await Profile.open('second', 8);
  try {
    // Profile one plays a little and exports.
    await first.hire();
    const gold = await goldOf(first);
    assert.notEqual(gold, '1000');
    const exported = await first.exportSave();
    const document = JSON.parse(await readFile(exported, 'utf8'));
    assert.equal(document.format, 'guildhall-save-export');
    assert.equal(typeof document.save, 'string');
    assert.equal(typeof document.preferences, 'object');

    // Profile two imports it: the run opens at once and stays over a reload.
    assert.equal(await goldOf(second), '1000');
    await second.importSave(exported);
    assert.equal(await goldOf(second), gold);
    await second.stored();
    await guarded(second.page.reload(), STEP_MS, 'reloading the second profile');
    await second.desk();
    assert.equal(await goldOf(second), gold, 'the imported run is kept in the second profile');

    // The browser's export on the desktop.
    const folder = path.join(work, 'desktop');
    const imported = runDesktop(['--import-save', exported, '--data-dir', folder]);
    assert.equal(imported.status, 0, imported.stderr);
    const look = runDesktop(['--headless', '--data-dir', folder, '--script', '-'], 'wait 3\nwidgets\nquit\n');
    assert.equal(look.status, 0, look.stderr);
    const desk = look.stdout.split('\n').filter(Boolean).map((line) => JSON.parse(line));
    assert.equal(textOf(desk, 'Header.goldText'), gold, 'the desktop plays the browser\'s run');

    // The desktop plays on and exports; the first profile imports that.
    const played = runDesktop(['--headless', '--data-dir', folder, '--seed', '3', '--script', '-'],
      'wait 3\nswipe right\nwait 3\ntap MainScreen.settingsButton\nuntil SettingsPopup.exportButton\n' +
      'tap SettingsPopup.exportButton\nwait 0.5\nwidgets\nquit\n');
    assert.equal(played.status, 0, played.stderr);
    const after = played.stdout.split('\n').filter(Boolean).map((line) => JSON.parse(line));
    const desktopGold = textOf(after, 'Header.goldText');
    const desktopExport = textOf(after, 'SaveTransferPopup.fileText');
    assert.ok((await readdir(path.join(folder, 'exports'))).includes(path.basename(desktopExport)));
    await first.importSave(desktopExport);
    assert.equal(await goldOf(first), desktopGold, 'the browser plays the desktop\'s run');

    // A file that is no export is refused, and the run stays.
    const foreign = path.join(work, 'notes.json');
    await writeFile(foreign, '{"title": "my notes"}');
    await first.pickForImport(foreign);
    const refused = await first.until('the refusal', (l) => textOf(l, 'SaveTransferPopup.titleText') === 'Save Not Imported');
    assert.equal(textOf(refused, 'SaveTransferPopup.messageText'), 'This file is not a Guildhall save.');
    assert.equal(await goldOf(first), desktopGold);

    assert.deepEqual(first.errors, []);
    assert.deepEqual(second.errors, []);
  } finally {
    await first.close();
    await second.close();
  }
});
