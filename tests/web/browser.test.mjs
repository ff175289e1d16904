// Plays the browser build (build/web) in headless Chromium as players on phones, a tablet and a
// desktop would. At 540 x 960 a touch drags the first card right past the deciding distance, the
// gold and the deck change, and after a reload the game carries on at the same card with the
// same gold; the page's picture is compared for structure with the headless driver's picture of
// the same seed. At phone sizes (touch), a tablet's and a desktop page's the tutorial is played
// through and a day after it; every other page size a player reported frozen gets its first
// morning and a card decided. On a desktop page the keyboard decides cards and works the buttons.
//
// A page whose main thread never returns answers nothing, not even Playwright's own waits: every
// question to the page runs against a timer of its own, so a frozen page fails the test, named,
// instead of hanging it.
//
//   node --test tests/web/        (scripts/browser-test builds what is missing and runs it)
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { chromium } from 'playwright-core';
import { root, site, chromiumPath, serveFolder, guarded, Frozen } from './site.mjs';
import { PNG } from 'pngjs';

const driver = process.env.GUILDHALL_DRIVER || path.join(root, 'build', 'dev', 'src', 'app', 'guildhall');
const seed = 7;

// How long the page may take to answer one question (the screen's parts, a touch) before it
// counts as frozen: far above an answer on a loaded machine, which comes within a frame.
const ANSWER_MS = 15000;
// How long one step of play may take (a fade, a night, the assistant's lines).
const STEP_MS = 60000;
// A page's whole play, beyond which the test fails rather than waits on.
const PLAY_MS = 8 * 60000;

let server, origin, browser;

before(async () => {
  ({ server, origin } = await serveFolder(site));
  browser = await chromium.launch({ executablePath: chromiumPath, args: ['--no-sandbox'] });
});

after(async () => {
  await guarded(browser?.close(), ANSWER_MS, 'closing the browser').catch(() => {});
  server?.close();
});

// One player's page: a browser context of the given screen, with its own timers on every question.
class Player {
  constructor(name, context, page) {
    this.name = name;
    this.context = context;
    this.page = page;
    this.errors = [];
    this.console = [];
    this.last = [];
    this.scale = 1;
    this.started = Date.now();
    page.on('pageerror', (e) => this.errors.push(e.message));
    page.on('console', (m) => this.console.push({ type: m.type(), text: m.text() }));
  }

  // GUILDHALL_BROWSER_LOG=1 prints each step as it is reached, with the seconds since the page opened.
  log(what) {
    if (process.env.GUILDHALL_BROWSER_LOG) console.log(`${((Date.now() - this.started) / 1000).toFixed(1)} s ${this.name}: ${what}`);
  }

  static async open(name, { width, height, scale = 1, touch = true }, query) {
    const context = await guarded(browser.newContext({ viewport: { width, height }, hasTouch: touch, isMobile: touch,
      deviceScaleFactor: scale }), ANSWER_MS, `${name}: a new page`);
    const page = await guarded(context.newPage(), ANSWER_MS, `${name}: a new page`);
    const player = new Player(name, context, page);
    player.scale = scale;
    player.touch = touch;
    await guarded(page.goto(`${origin}/?seed=${seed}${query}`), STEP_MS, `${name}: loading the page`);
    return player;
  }

  async close() {
    await guarded(this.context.close(), ANSWER_MS, `${this.name}: closing the page`).catch(() => {});
  }

  // The shown screen parts (screen pixels), as the headless driver's `widgets` lists them.
  async screen(what) {
    this.last = await guarded(this.page.evaluate(() => (window.guildhallRunning === true ? Module.guildhallWidgets() : null)),
      ANSWER_MS, `${this.name}: ${what}`) || [];
    return this.last;
  }

  // Polls the screen until done(list) holds, doing what act(list) does meanwhile (true: it did
  // something). Fails naming the step, with the texts on screen, after ms.
  async until(what, done, act = () => false, ms = STEP_MS) {
    const end = Date.now() + ms;
    for (;;) {
      const list = await this.screen(what);
      if (done(list)) { this.log(what); return list; }
      if (Date.now() > end) {
        const texts = list.filter((w) => w.kind === 'label' && w.alpha > 0 && w.text).map((w) => `${w.name}=${JSON.stringify(w.text)}`);
        throw new Error(`${this.name}: ${what}: not within ${ms / 1000} s; on screen: ${texts.slice(-25).join(', ')}`);
      }
      if (!(await act(list))) await sleep(100);
    }
  }

  // A finger on the centre of the part, up again at once.
  async tap(part) {
    const x = (part.x + part.w / 2) / this.scale, y = (part.y + part.h / 2) / this.scale;
    if (this.touch) {
      await guarded(this.page.touchscreen.tap(x, y), ANSWER_MS, `${this.name}: a tap on ${part.name}`);
    } else {
      await guarded(this.page.mouse.click(x, y), ANSWER_MS, `${this.name}: a click on ${part.name}`);
    }
    await sleep(120);
  }

  // A finger (or the mouse) drags the front card by half the screen's width, right or left.
  async swipe(card, direction) {
    const x = (card.x + card.w / 2) / this.scale, y = (card.y + card.h / 2) / this.scale;
    const dx = (direction * this.page.viewportSize().width) / 2;
    const send = async (steps) => {
      if (!this.touch) {
        await this.page.mouse.move(x, y);
        await this.page.mouse.down();
        for (let i = 1; i <= steps; ++i) { await this.page.mouse.move(x + (dx * i) / steps, y); await sleep(16); }
        await this.page.mouse.up();
        return;
      }
      this.cdp ??= await this.context.newCDPSession(this.page);
      const point = (px) => [{ x: px, y, id: 1 }];
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(x) });
      for (let i = 1; i <= steps; ++i) {
        await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x + (dx * i) / steps) });
        await sleep(16);
      }
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    await guarded(send(12), ANSWER_MS, `${this.name}: a swipe on ${card.name}`);
  }

  // Taps what the screen asks for before play goes on: the assistant's next line, the quest
  // reports' buttons, a chest, the night's skip. True when it tapped something.
  async answer(list) {
    for (const name of ['Cutscene.continueButton', 'QuestCompleteChecker.questSummaryCloseButton',
      'QuestCompleteChecker.levelledSummaryCloseButton', 'QuestCompleteChecker.continueButton', 'QuestCompleteChecker.skipButton',
      'TreasureChest.regularChest', 'TreasureChest.goldenChest', 'MaxSlotPopup.closeButton', 'FadeTransition.skipButton']) {
      const part = shownFully(list, name);
      if (part) { await this.tap(part); return true; }
    }
    return false;
  }

  // Taps the part once it is fully shown with nobody speaking (again every two seconds while a
  // tap is not taken), answering the screen meanwhile, until done(list) holds.
  async tapUntil(what, name, done, ms = STEP_MS) {
    let tapped = 0;
    return this.until(what, done, async (list) => {
      if (await this.answer(list)) return true;
      const part = shownFully(list, name);
      if (!part || talking(list) || Date.now() - tapped < 2000) return false;
      tapped = Date.now();
      await this.tap(part);
      return true;
    }, ms);
  }

  // Answers the screen until done(list) holds.
  async playUntil(what, done, ms = STEP_MS) {
    return this.until(what, done, (list) => this.answer(list), ms);
  }
}

const shown = (list, name) => list.find((w) => w.name === name && w.alpha > 0);
const shownFully = (list, name) => list.findLast((w) => w.name === name && w.alpha >= 0.99);
const talking = (list) => list.some((w) => w.name.startsWith('Cutscene.') && w.alpha > 0);
// Something over the desk that takes the finger: a chest, a popup, a report, a level-up, the bill.
const OVER_THE_DESK = ['TreasureChest.panel', 'MaxSlotPopup.screen', 'QuestCompleteChecker.screen', 'ObjectiveCutscene.scene',
  'NoInteraction.layer', 'QuestUnitList.screen', 'QuestUnitListTut.screen', 'GameOver.screen', 'NewGamePlusPopup.screen',
  'AchievementPopup.screen', 'HelpPopup.screen', 'SettingsPopup.screen', 'DamagedSavePopup.screen', 'DayEndPopup.bill',
  'RequestReplyToast.panel', 'FadeTransition.overlay'];
const covered = (list) => talking(list) || OVER_THE_DESK.some((name) => shown(list, name));
const dayOf = (list) => Number((shown(list, 'Header.dayText')?.text.match(/\d+/) || [0])[0]);

// The texts of a card's labels, which say which card it is.
function cardText(list, start) {
  const card = list[start];
  return list.slice(start).filter((w) => w.kind === 'label' && w.x >= card.x && w.x + w.w <= card.x + card.w + 1 &&
    w.y >= card.y && w.y + w.h <= card.y + card.h + 1).map((w) => w.text).join('|');
}

// The cards on screen, back to front.
function cards(list) {
  const found = [];
  list.forEach((w, i) => { if (/\.card$/.test(w.name) && w.alpha > 0) found.push({ ...w, text: cardText(list, i) }); });
  return found;
}

// The front card, drawn last, when it rests on the desk (over the deck's place, nothing fading
// or speaking over it).
function restingCard(list) {
  const deck = shown(list, 'PaperDecisionManager.deck') || shown(list, 'Tutorial.deckArea');
  const card = cards(list).at(-1);
  if (!deck || !card || covered(list)) return null;
  if (Math.abs(card.x - deck.x) > 2 || Math.abs(card.y - deck.y) > 2 || Math.abs(card.w - deck.w) > 2) return null;
  return card;
}

function frontCard(list) {
  const card = restingCard(list);
  assert.ok(card, 'a card rests on the desk');
  return card.text;
}

// Waits until the day overlay has gone, the front card rests and every picture the page has
// fetched is decoded (the page fetches pictures as the game makes them).
async function waitForDesk(player) {
  await player.until('the first card on the desk', (list) => restingCard(list) !== null);
  await guarded(player.page.waitForFunction(() => Module.guildhallPicturesLoading() === 0, null, { timeout: STEP_MS }),
    STEP_MS + ANSWER_MS, `${player.name}: the pictures decoded`);
  await sleep(500);
}

// Swipes the resting front card and waits until it is decided: the count of the day's cards
// falls (the practice cards, uncounted, fly away), or the day ends. A swipe the card did not
// take (it springs back: a finger down in the very frame a card came to rest) is made again.
async function decide(player, direction, what) {
  const remainingOf = (l) => { const r = shown(l, 'PaperDecisionManager.remainingText'); return r ? Number(r.text) : null; };
  for (let tries = 1; ; ++tries) {
    const list = await player.playUntil(`${what}: a card to decide`, (l) => restingCard(l) !== null);
    const card = restingCard(list);
    const day = dayOf(list), remaining = remainingOf(list);
    await player.swipe(card, direction);
    try {
      return await player.until(`${what}: the card decided`, (l) => dayOf(l) !== day ||
        (remaining !== null ? remainingOf(l) !== null && remainingOf(l) < remaining : !cards(l).some((c) => c.name === card.name)),
      (l) => player.answer(l), 6000);
    } catch (error) {
      if (error instanceof Frozen || tries === 3) throw error;
      player.log(`${what}: the swipe was not taken, again`);
    }
  }
}

// The tutorial as a new player meets it: the assistant's card and Lance's hired, the boar hunt
// staffed, the request answered, the motivation picture closed, the evening and the second
// morning read to the end.
async function playTutorial(player) {
  const what = (step) => `the tutorial, ${step}`;
  await player.playUntil(what('the assistant\'s card'), (l) => restingCard(l)?.name === 'HireAssistant.card');
  await decide(player, 1, what('hiring the assistant'));
  await player.playUntil(what('Lance\'s card'), (l) => restingCard(l) && restingCard(l).name !== 'HireAssistant.card');
  await decide(player, 1, what('hiring Lance'));
  // "Gold can be viewed at the top": the header fades in with the gold.
  let list = await player.playUntil(what('the boar hunt\'s card'), (l) => !talking(l) && shown(l, 'QuestTut.slot1'));
  assert.ok(shown(list, 'Header.goldText'), `${player.name}: the gold is shown at the top`);
  await player.tapUntil(what('the party screen'), 'QuestTut.slot1', (l) => shown(l, 'QuestUnitListTut.row.TUTORIALUNIT'));
  list = await player.playUntil(what('Lance in the party screen'), (l) => !talking(l) && shownFully(l, 'QuestUnitListTut.row.TUTORIALUNIT'));
  await sleep(300);
  await player.tap(shownFully(list, 'QuestUnitListTut.row.TUTORIALUNIT'));
  await player.tapUntil(what('the party sent'), 'QuestUnitListTut.quickStartButton', (l) => !shown(l, 'QuestUnitListTut.quickStartButton'));
  await player.playUntil(what('the request'), (l) => restingCard(l) !== null && !/^Quest/.test(restingCard(l).name));
  await decide(player, 1, what('answering the request'));
  await player.playUntil(what('the motivation picture'), (l) => !talking(l) && shownFully(l, 'MotivationTut.picture'));
  await player.tapUntil(what('the motivation picture closed'), 'MotivationTut.picture', (l) => !shown(l, 'MotivationTut.picture'));
  // The guild fee, the night, the boar hunt's return and the objectives.
  await player.playUntil(what('the second day\'s cards'), (l) => dayOf(l) === 2 && restingCard(l) !== null &&
    shown(l, 'Objective.panel') && !shown(l, 'QuestCompleteChecker.screen'), 3 * STEP_MS);
}

// A day of free play: every card declined until the next morning's first card rests on the desk.
async function playADay(player) {
  const list = await player.playUntil('a day: its first card', (l) => restingCard(l) !== null);
  const day = dayOf(list);
  assert.ok(day >= 1, `${player.name}: the header shows the day`);
  for (let decided = 0; ; ++decided) {
    assert.ok(decided < 60, `${player.name}: day ${day} ends`);
    const now = await player.playUntil(`day ${day}: the next card or the evening`, (l) => restingCard(l) !== null || dayOf(l) > day,
      2 * STEP_MS);
    if (dayOf(now) > day) break;
    await decide(player, -1, `day ${day}, card ${decided + 1}`);
  }
  await player.playUntil(`day ${day + 1}: its first card`, (l) => dayOf(l) === day + 1 && restingCard(l) !== null, 2 * STEP_MS);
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

test('a touch swipe hires in the browser, and a reload resumes at the same card with the same gold', { timeout: PLAY_MS }, async () => {
  assert.ok(existsSync(path.join(site, 'guildhall.wasm')), 'the browser build exists (scripts/web)');
  const viewport = { width: 540, height: 960 };
  const player = await Player.open('540x960', viewport, '&skip-tutorial');
  try {
    await waitForDesk(player);
    const before = await player.screen('the first card');
    const goldBefore = shown(before, 'Header.goldText').text;
    const remainingBefore = shown(before, 'PaperDecisionManager.remainingText').text;
    const cardBefore = frontCard(before);
    const deck = shown(before, 'PaperDecisionManager.deck');
    const shot = await guarded(player.page.screenshot(), ANSWER_MS, 'a screenshot of the first card');

    await player.swipe(deck, 1);
    // The gold counts down with the change beside it ("844  <color=#FF0000>-156</color>"), then
    // shows the figure alone.
    const afterSwipe = await player.until('the hire paid and the next card', (list) => {
      const g = shown(list, 'Header.goldText');
      return g && g.text !== goldBefore && /^\d+$/.test(g.text) && restingCard(list) !== null;
    }, undefined, 30000);
    const goldAfter = shown(afterSwipe, 'Header.goldText').text;
    const cardAfter = frontCard(afterSwipe);
    assert.ok(Number(goldAfter) < Number(goldBefore), `hiring costs gold (${goldBefore} -> ${goldAfter})`);
    assert.equal(Number(shown(afterSwipe, 'PaperDecisionManager.remainingText').text), Number(remainingBefore) - 1);
    assert.notEqual(cardAfter, cardBefore, 'the next card is at the front');

    // Written to the browser's storage, then the page is loaded again.
    await guarded(player.page.waitForFunction(() => (Module.guildhallSyncs || 0) > 0, null, { timeout: 20000 }),
      25000, 'the save written to the browser storage');
    await guarded(player.page.reload(), STEP_MS, 'reloading the page');
    await waitForDesk(player);
    const resumed = await player.screen('the resumed game');
    assert.equal(shown(resumed, 'Header.goldText').text, goldAfter, 'the gold is kept');
    assert.equal(frontCard(resumed), cardAfter, 'the game resumes at the same card');
    assert.deepEqual(player.errors, []);

    // The same seed's first screen in the headless driver has the same structure.
    const folder = await mkdtemp(path.join(tmpdir(), 'guildhall-web-'));
    try {
      const reference = path.join(folder, 'first.png');
      const run = spawnSync(driver, ['--headless', '--skip-tutorial', '--seed', String(seed), '--width', String(viewport.width),
        '--height', String(viewport.height), '--data-dir', path.join(folder, 'data'), '--script', '-'],
      { input: `wait 4\nshot ${reference}\nquit\n`, encoding: 'utf8', timeout: STEP_MS });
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
  } finally {
    await player.close();
  }
});

// A brand-new player's first launch on a phone: the game's own notes (the seed, a guild made
// from nothing) reach the console as notes, and nothing there is a warning or an error.
test('a first launch leaves the console its notes and no warning or error', { timeout: PLAY_MS }, async () => {
  const player = await Player.open('first launch', { width: 390, height: 844, scale: 3 }, '');
  try {
    await waitForDesk(player);
    const end = Date.now() + STEP_MS;
    while (!player.console.some((m) => m.type === 'info' && /^\[info\] Seed \d+/.test(m.text))) {
      assert.ok(Date.now() < end, `the seed's note reaches the console (console: ${JSON.stringify(player.console)})`);
      await sleep(100);
    }
    const loud = player.console.filter((m) => m.type === 'warning' || m.type === 'error');
    assert.deepEqual(loud, [], 'nothing in the console is a warning or an error');
    assert.deepEqual(player.errors, []);
  } finally {
    await player.close();
  }
});

test('the keyboard plays the desk in the browser as in the window', { timeout: PLAY_MS }, async () => {
  const player = await Player.open('keyboard', { width: 1280, height: 800, touch: false }, '&skip-tutorial');
  const press = (key) => guarded(player.page.keyboard.press(key), ANSWER_MS, `keyboard: ${key}`);
  const remainingOf = (l) => Number(shown(l, 'PaperDecisionManager.remainingText').text);
  try {
    // → hires the first applicant and A passes on the next card, each deciding one card.
    let list = await player.until('the first card on the desk', (l) => restingCard(l) !== null);
    const remaining = remainingOf(list);
    const goldBefore = Number(shown(list, 'Header.goldText').text);
    await press('ArrowRight');
    list = await player.until('the first card hired', (l) => remainingOf(l) === remaining - 1 && restingCard(l) !== null &&
      /^\d+$/.test(shown(l, 'Header.goldText').text));
    assert.ok(Number(shown(list, 'Header.goldText').text) < goldBefore, 'hiring costs gold');
    await press('a');
    await player.until('the second card passed', (l) => remainingOf(l) === remaining - 2 && restingCard(l) !== null);

    // Tab walks the focus to the settings button, Enter opens the settings, Escape closes them.
    const focusedName = (l) => l.find((w) => w.focused)?.name;
    for (let presses = 0; focusedName(list) !== 'MainScreen.settingsButton'; ++presses) {
      assert.ok(presses < 40, `Tab reaches the settings button (focus on ${focusedName(list)})`);
      const before = focusedName(list);
      await press('Tab');
      list = await player.until('the focus moved', (l) => focusedName(l) !== undefined && focusedName(l) !== before);
    }
    await press('Enter');
    await player.until('the settings opened', (l) => shownFully(l, 'SettingsPopup.closeButton'));
    await press('Escape');
    await player.until('the settings closed', (l) => !shown(l, 'SettingsPopup.closeButton'));
    assert.deepEqual(player.errors, []);
  } finally {
    await player.close();
  }
});

// The pages played at the same time, each in its own context of the one browser.
describe('every page size plays', { concurrency: true }, () => {
  // Phones (touch), a tablet and a desktop page: the tutorial and the day after it.
  const tutorialScreens = [
    { width: 390, height: 844 },
    { width: 360, height: 800 },
    { width: 412, height: 915 },
    { width: 768, height: 1024 },
    { width: 1920, height: 1080, touch: false },
  ];
  for (const screen of tutorialScreens) {
    const name = `${screen.width}x${screen.height}`;
    test(`${name}: the tutorial and a day after it`, { timeout: PLAY_MS }, async () => {
      const player = await Player.open(name, screen, '');
      try {
        await playTutorial(player);
        await playADay(player);
        assert.deepEqual(player.errors, []);
      } finally {
        await player.close();
      }
    });
  }

  // The other sizes players found frozen, and a phone's full device scale: the first morning
  // comes, the header (whose labels froze the page) is drawn, and a card is decided.
  const morningScreens = [
    { width: 390, height: 844, scale: 3 },
    { width: 390, height: 700 },
    { width: 450, height: 844 },
    { width: 500, height: 960 },
    { width: 520, height: 960 },
    { width: 700, height: 1244 },
    { width: 1280, height: 800, touch: false },
  ];
  for (const screen of morningScreens) {
    const name = `${screen.width}x${screen.height}${screen.scale ? ` at scale ${screen.scale}` : ''}`;
    test(`${name}: the first morning and a card decided`, { timeout: PLAY_MS }, async () => {
      const player = await Player.open(name, screen, '&skip-tutorial');
      try {
        const list = await player.until('the first card on the desk', (l) => restingCard(l) !== null);
        assert.ok(shown(list, 'Header.goldText'), `${name}: the gold is shown at the top`);
        const remaining = Number(shown(list, 'PaperDecisionManager.remainingText').text);
        await decide(player, -1, 'the first card');
        const after = await player.until('the next card', (l) => restingCard(l) !== null);
        assert.equal(Number(shown(after, 'PaperDecisionManager.remainingText').text), remaining - 1);
        assert.deepEqual(player.errors, []);
      } finally {
        await player.close();
      }
    });
  }
});
