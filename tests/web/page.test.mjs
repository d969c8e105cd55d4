// The game in a real browser: what the player sees against the golden transcripts of the
// terminal edition, the keys and touch keys, the sound, the high-score table kept in the browser,
// the seed in the address, and a page that does nothing while it waits for a key.
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import {
  cellLook, download, heardTones, openBrowser, pageUrl, pcColours, press, recordScheduling,
  recordSound, screenRows, withPage,
} from './support.mjs';
import {
  goldenFolder, musicAsTones, pageScreen, readTranscript, replay, waitForKeyWait,
} from './transcript.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const scoreFixtures = path.join(here, '..', 'fixtures', 'scores');

const colourGame = await readTranscript('colour_twenty_years.txt');
const monochromeGame = await readTranscript('monochrome_twenty_years.txt');
// Every golden transcript, so that one recorded later is replayed here as well.
const goldenGames = (await readdir(goldenFolder)).filter((name) => name.endsWith('.txt')).sort();
// The keys from the title to the year menu of year 1: past the title, the welcome and the
// monitor question.
const keysToYearMenu = 3;

// An init script that stores the high-score table a transcript starts with, as a player's
// earlier games left it: once, so that a reload finds what the game made of it.
function storeScores(base64) {
  if (!sessionStorage.getItem('scores-stored')) {
    localStorage.setItem('file:SCARE', base64);
    sessionStorage.setItem('scores-stored', '1');
  }
}

// The colour numbers of a cell (row and column from 1) in a transcript row's runs.
function transcriptColours(row, column) {
  let start = 1;
  for (const [, foreground, background, length] of row.matchAll(/ ([0-9a-f])(\d)\*?:(\d+)/g)) {
    if (column < start + Number(length)) return [parseInt(foreground, 16), Number(background)];
    start += Number(length);
  }
  return null;
}

describe('the start of a game, in each palette', () => {
  for (const game of [colourGame, monochromeGame]) {
    it(`${game.name}: title, welcome, monitor question and year menu as in the terminal`, () =>
      withPage({ query: `?seed=${game.seed}` }, async (page) => {
        await replay(page, game, { keys: keysToYearMenu });
        // The colours the player sees, through the page's style sheet, on sample cells of the
        // year menu: its heading, the balance, an offer's number and price, the prompt.
        const rows = game.steps[keysToYearMenu].rows;
        for (const [row, column] of [[1, 1], [2, 3], [5, 10], [5, 30], [22, 30], [25, 3]]) {
          const [foreground, background] = transcriptColours(rows[row - 1], column);
          const look = await cellLook(page, row, column);
          assert.deepEqual([look.colour, look.background], [pcColours[foreground], pcColours[background]],
            `cell ${row}, ${column}`);
        }
        const border = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
        assert.equal(border, pcColours[Number(/^border (\d+)/.exec(game.steps[keysToYearMenu].look)[1])]);
        assert.deepEqual(page.errors, []);
      }));
  }
});

describe('a purchase', () => {
  it('changes the balance row by the offer\'s price and market value', () =>
    withPage({ query: `?seed=${colourGame.seed}` }, async (page) => {
      await replay(page, colourGame, { keys: keysToYearMenu });
      const balance = async () => (await screenRows(page))[1].trim().split(/\s+/).map(Number);
      const before = await balance();
      // The second offer, whose price and market value differ.
      const offer = /FOR \$ (\d+) WITH A MARKET VALUE OF \$ (\d+)/.exec((await screenRows(page))[8]);
      const [price, value] = [Number(offer[1]), Number(offer[2])];
      assert.notEqual(price, value);
      await press(page, '2');
      await press(page, 'Enter');
      await waitForKeyWait(page, keysToYearMenu + 3);
      const after = await balance();
      const change = after.map((amount, i) => amount - before[i]);
      const [cash, realEstate, stocks, oil, debt, netWorth] = change;
      assert.equal(realEstate + stocks + oil, value);
      assert.equal(cash - debt, -price);
      assert.equal(netWorth, value - price);
      assert.ok(debt > 0, 'bought with a mortgage');
    }));
});

// The page's sounds against a transcript's, in order: each beep the PC's short beep, each tone
// of its length and pitch, a rest silent; no note overlaps the one before it, and each note that
// is heard fades in from silence and back to it. A music string stands for the tones it makes.
async function assertSoundsAsInTheTerminal(page, game) {
  const made = await page.evaluate(() => window.__sound.tones);
  const sounds = await musicAsTones(page, game.sounds);
  let lastToneEnd = -Infinity;
  for (const [index, tone] of made.entries()) {
    const wanted = sounds[index];
    const context = `${game.name}, sound ${index + 1}: ${JSON.stringify(wanted)} made as ` +
      `${tone.frequency} Hz for ${tone.stop - tone.start} s`;
    assert.ok(wanted !== undefined, `${context}: one more than the terminal's`);
    const heard = tone.gain.some((change) => change.value > 0);
    let seconds = wanted.beep ? 0.25 : wanted.seconds;
    if (wanted.beep) {
      // A beep still sounding when the next one starts ends there, as on the PC's one speaker.
      const next = made.slice(index + 1).find((later, i) => game.sounds[index + 1 + i]?.beep);
      if (next && next.start < tone.start + seconds) seconds = next.start - tone.start;
    }
    assert.ok(Math.abs(tone.stop - tone.start - seconds) < 1e-6, `${context}: its length`);
    assert.equal(tone.type, 'square', context);
    if (wanted.beep) {
      assert.equal(tone.frequency, 800, context);
      assert.ok(heard, context);
      continue;
    }
    assert.equal(heard, wanted.frequency > 0 && wanted.frequency < 22050, `${context}: heard`);
    if (heard) {
      // The oscillator holds its frequency in single precision, as a music note's is not exact.
      assert.equal(tone.frequency, Math.fround(wanted.frequency), context);
      assert.deepEqual([tone.gain[0], tone.gain.at(-1)], [
        { value: 0, time: tone.start }, { value: 0, time: tone.stop }], `${context}: its fades`);
    }
    assert.ok(tone.start >= lastToneEnd - 1e-9, `${context}: starts before the note before ends`);
    lastToneEnd = tone.stop;
  }
  assert.equal(made.length, sounds.length, `${game.name}: the number of sounds`);
}

describe('whole seeded games', () => {
  for (const name of goldenGames) {
    it(`${name}: every screen at every key wait, every sound and the table saved as in the terminal`, async () => {
      const game = await readTranscript(name);
      const init = game.scoresBefore ? [[storeScores, game.scoresBefore.toString('base64')]] : [];
      await withPage({ query: `?seed=${game.seed}`, init: [recordSound, ...init], screen: false }, async (page) => {
        await replay(page, game);
        await assertSoundsAsInTheTerminal(page, game);
        const saved = await download(page);
        assert.equal(saved.name, 'SCARE');
        assert.deepEqual(saved.bytes, game.scoresAfter);
        // The table is kept by the browser: after a reload the game starts again over it.
        await page.reload();
        await waitForKeyWait(page, 1);
        assert.deepEqual((await download(page)).bytes, game.scoresAfter);
        assert.deepEqual(page.errors, []);
      });
    });
  }
});

describe('the screen', () => {
  // An init script that notes what the program hands the page's screen at each present.
  function recordPresents() {
    window.__presents = [];
    let page;
    Object.defineProperty(window, 'capPage', {
      configurable: true,
      get: () => page,
      set: (value) => {
        const present = value.present;
        value.present = (changes, ...rest) => {
          window.__presents.push([...changes]);
          return present(changes, ...rest);
        };
        page = value;
      },
    });
  }

  it('is sent whole once, then only the cells that changed', () =>
    withPage({ query: `?seed=${colourGame.seed}`, init: [recordPresents] }, async (page) => {
      await replay(page, colourGame, { keys: keysToYearMenu });
      const presents = await page.evaluate(() => window.__presents);
      // Three numbers a cell: its place, its character and its colours.
      assert.equal(presents[0].length, 3 * 80 * 25);
      await press(page, '1');
      await waitForKeyWait(page, keysToYearMenu + 2);
      const last = (await page.evaluate(() => window.__presents)).at(-1);
      // The echo of the key at row 22, column 48, and nothing else.
      assert.deepEqual([last.length, last[0], last[1]], [3, 21 * 80 + 47, '1'.charCodeAt(0)]);
      assert.equal((await screenRows(page))[21].slice(47, 48), '1');
    }));
});

describe('keys', () => {
  it('function and cursor keys reach the game as extended keys, both codes in the initials', () =>
    withPage({ query: `?seed=${colourGame.seed}` }, async (page) => {
      const initialsAt = colourGame.steps.findIndex((step) => step.rows[24].includes('ENTER YOUR INITIALS'));
      await replay(page, colourGame, { keys: initialsAt });
      for (const key of ['F1', 'ArrowUp', 'End']) await press(page, key);
      await waitForKeyWait(page, initialsAt + 4);
      // Each key gives a zero and its scan code; the five bytes of the field keep the first five.
      const expected = Buffer.from(colourGame.scoresAfter);
      const typed = colourGame.steps.slice(initialsAt, initialsAt + 3).map((step) => step.key).join('');
      expected.set([0, 59, 0, 72, 0], expected.indexOf(Buffer.from(typed)));
      assert.deepEqual((await download(page)).bytes, expected);
    }));

  it('typed while the game is busy are kept, in order', () =>
    withPage({ query: `?seed=${colourGame.seed}` }, async (page) => {
      for (const step of colourGame.steps.slice(0, keysToYearMenu)) await press(page, step.key);
      await waitForKeyWait(page, keysToYearMenu + 1);
      assert.deepEqual(await pageScreen(page), {
        look: colourGame.steps[keysToYearMenu].look, rows: colourGame.steps[keysToYearMenu].rows,
      });
    }));

  it('leave the browser its shortcuts: none reaches the game', () =>
    withPage({ query: `?seed=${colourGame.seed}` }, async (page) => {
      // Any key leaves the title: had a shortcut reached the game, Space would leave the
      // welcome screen after it.
      for (const key of ['Control+c', 'Alt+x', 'Meta+r', '€']) await press(page, key);
      await press(page, 'Space');
      await page.waitForFunction(() => document.querySelectorAll('#screen > .row')[1].textContent.includes('WELCOME'));
      await page.waitForTimeout(300);
      assert.deepEqual((await pageScreen(page)).rows, colourGame.steps[1].rows);
    }));
});

describe('a key held down', () => {
  // Key events as the browser sends them, all in one go: the game sees none of them before the
  // last is there. repeat marks those a held key sends by itself.
  function typeAtOnce(page, keys) {
    return page.evaluate((list) => {
      for (const [key, repeat] of list) {
        const screen = document.getElementById('screen');
        screen.dispatchEvent(new KeyboardEvent('keydown', { key, repeat, bubbles: true, cancelable: true }));
      }
    }, keys);
  }

  it('never types initials, nor do keys typed before the question, and the table is seen', () =>
    withPage({ query: `?seed=${colourGame.seed}` }, async (page) => {
      const initialsAt = colourGame.steps.findIndex((step) => step.rows[24].includes('ENTER YOUR INITIALS'));
      // At the pause before the final summary: Enter held down, then two letters, all before the
      // game answers the first.
      await replay(page, colourGame, { keys: initialsAt - 1 });
      await typeAtOnce(page, [['Enter', false], ...new Array(6).fill(['Enter', true]), ['X', false], ['Y', false]]);
      await waitForKeyWait(page, initialsAt + 1);
      assert.deepEqual(await pageScreen(page), {
        look: colourGame.steps[initialsAt].look, rows: colourGame.steps[initialsAt].rows,
      }, 'the question with no initials typed');
      // Each key held down: its repeats are neither initials nor the key of a pause.
      for (const letter of ['J', 'K', 'L']) {
        await typeAtOnce(page, [[letter, false], ...new Array(6).fill([letter, true])]);
      }
      await waitForKeyWait(page, initialsAt + 4);
      assert.match((await screenRows(page))[24], /PRESS ANY KEY TO CONTINUE/);
      await typeAtOnce(page, [[' ', false], ...new Array(6).fill([' ', true])]);
      await waitForKeyWait(page, initialsAt + 5);
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => window.capPage.keyWaits), initialsAt + 5, 'a repeat passed the table');
      assert.match((await screenRows(page))[5], /HIGHEST NET WORTH/);
      const expected = Buffer.from(colourGame.scoresAfter);
      const typed = colourGame.steps.slice(initialsAt, initialsAt + 3).map((step) => step.key).join('');
      Buffer.from('JKL').copy(expected, expected.indexOf(Buffer.from(typed)));
      assert.deepEqual((await download(page)).bytes, expected);
    }));
});

describe('touch keys', () => {
  it('are shown on a touch device and play the game as the keyboard does', () =>
    withPage({
      query: `?seed=${colourGame.seed}`,
      browser: { hasTouch: true, isMobile: true, viewport: { width: 900, height: 500 } },
    }, async (page) => {
      assert.equal(await page.isVisible('#touch-keys'), true);
      const touchKey = { Space: ' ' };
      // Up to the first key the touch keys do not have.
      const steps = colourGame.steps;
      let typed = 0;
      for (; typed < steps.length - 1; ++typed) {
        const key = touchKey[steps[typed].key] ?? steps[typed].key;
        const button = page.locator(`#touch-keys button[data-key="${key}"]`);
        if (await button.count() === 0) break;
        await button.tap();
        await waitForKeyWait(page, typed + 2);
        assert.deepEqual((await pageScreen(page)).rows, steps[typed + 1].rows, `after touch key ${key}`);
      }
      assert.ok(typed >= keysToYearMenu, `only ${typed} touch keys played`);
    }));

  it('are not shown with a mouse and a keyboard', () =>
    withPage({}, async (page) => {
      assert.equal(await page.isVisible('#touch-keys'), false);
    }));
});

describe('sound', () => {
  it('starts with the first key, beeps at a refused key, and the switch silences it for good', () =>
    withPage({ query: `?seed=${colourGame.seed}`, init: [recordSound] }, async (page) => {
      const contexts = () => page.evaluate(() => window.__sound.contexts);
      await waitForKeyWait(page, 1);
      assert.equal(await contexts(), 0, 'sound before the first key');
      await replay(page, colourGame, { keys: keysToYearMenu });
      assert.equal(await contexts(), 1);
      await press(page, 'x');
      await waitForKeyWait(page, keysToYearMenu + 2);
      const [beep] = await heardTones(page);
      assert.equal(beep.frequency, 800);
      assert.ok(Math.abs(beep.stop - beep.start - 0.25) < 1e-6);
      const master = () => page.evaluate(() => window.__sound.gains[0].gain.value);
      assert.equal(await master(), 1);
      await page.click('#sound');
      assert.equal(await master(), 0);
      await page.reload();
      await waitForKeyWait(page, 1);
      assert.equal(await page.textContent('#sound'), 'Sound: off');
      await press(page, 'Space');
      await waitForKeyWait(page, 2);
      assert.equal(await master(), 0);
      await page.click('#sound');
      assert.equal(await master(), 1);
    }));
});

describe('beeps', () => {
  it('sound one at a time: a new beep cuts short the one still sounding', () =>
    withPage({ query: `?seed=${colourGame.seed}`, init: [recordSound] }, async (page) => {
      await replay(page, colourGame, { keys: keysToYearMenu });
      // A refused key held down at the year menu's question: each repeat beeps.
      const count = 8;
      for (let i = 0; i < count; ++i) await page.keyboard.down('x');
      await page.keyboard.up('x');
      const beeps = () => page.evaluate(() => window.__sound.tones.filter((tone) => tone.frequency === 800));
      await page.waitForFunction((n) => window.__sound.tones.filter((tone) => tone.frequency === 800).length >= n, count);
      const heard = await beeps();
      assert.equal(heard.length, count);
      for (let i = 1; i < heard.length; ++i) {
        assert.ok(heard[i - 1].stop <= heard[i].start, `beep ${i} still sounds when beep ${i + 1} starts`);
      }
      assert.ok(Math.abs(heard.at(-1).stop - heard.at(-1).start - 0.25) < 1e-6, 'the last beep is cut');
    }));
});

describe('the high-score table kept in the browser', () => {
  const fixture = (name) => path.join(scoreFixtures, name);
  const message = (page) => page.textContent('#message');

  it('takes a chosen table in place of the stored one, and refuses what is not a table', () =>
    withPage({}, async (page) => {
      // No table until a game ends or one is loaded.
      await page.click('#download');
      assert.equal(await message(page), 'No SCARE yet.');
      const table = await readFile(fixture('full.in'));
      await page.setInputFiles('#load-file', fixture('full.in'));
      await page.waitForFunction(() => document.getElementById('message').textContent !== '');
      assert.equal(await message(page), `Loaded full.in as SCARE (${table.length} bytes).`);
      await page.reload();
      await waitForKeyWait(page, 1);
      assert.deepEqual((await download(page)).bytes, table);

      const refused = [
        ['notes.txt', Buffer.from('These are not the scores you are looking for.\n'), /is not a SCARE/],
        ['huge.bin', Buffer.alloc(70000), /too large/],
      ];
      for (const [name, buffer, reason] of refused) {
        await page.evaluate(() => { document.getElementById('message').textContent = ''; });
        await page.setInputFiles('#load-file', { name, mimeType: 'application/octet-stream', buffer });
        await page.waitForFunction(() => document.getElementById('message').textContent !== '');
        assert.match(await message(page), reason);
        assert.deepEqual((await download(page)).bytes, table, `${name} left the table as it was`);
      }
    }));
});

describe('the page', () => {
  it('has the game\'s title and a line on how to play', () =>
    withPage({}, async (page) => {
      assert.equal(await page.title(), 'CAPITALIUM');
      assert.match(await page.textContent('#help'), /Enter.*No Ctrl or Alt/s);
      assert.equal(await page.isVisible('#help'), true);
    }));

  it('tells screen readers the first screen in a live region', () =>
    withPage({}, async (page) => {
      const regions = await page.$$eval('#speech .announcer', (elements) =>
        elements.map((element) => [element.getAttribute('aria-live'), element.textContent]));
      assert.deepEqual(regions.map(([live]) => live), ['polite', 'polite']);
      assert.equal(regions.map(([, text]) => text).join(''), 'CAPITALIUM. (press any key to continue)');
    }));

  it('fetches nothing from elsewhere and nothing that is missing', () =>
    withPage({ screen: false }, async (page) => {
      const requests = [];
      page.on('requestfinished', async (request) => {
        const response = await request.response();
        requests.push([request.url(), response ? response.status() : 0]);
      });
      page.on('requestfailed', (request) => requests.push([request.url(), 0]));
      await page.reload();
      await page.waitForFunction(() => document.fonts.status === 'loaded' && window.capPage.keyWaits >= 1);
      const origin = new URL(pageUrl).origin;
      assert.ok(requests.length >= 5, `requests: ${JSON.stringify(requests)}`);
      for (const [url, status] of requests) {
        assert.ok(url.startsWith(origin) || url.startsWith('data:') || url.startsWith('blob:'), url);
        assert.ok(status === 200 || status === 304, `${url}: ${status}`);
      }
    }));
});

describe('the guide', () => {
  // The README's guide: its subheadings, and a sentence of it as the page must show it.
  async function readmeGuide() {
    const readme = await readFile(path.join(here, '..', '..', 'README.md'), 'utf8');
    const section = readme.split('\n### Reading the screens\n')[1].split(/\n#{1,3} /)[0];
    return { headings: [...section.matchAll(/^#### (.*)$/gm)].map((m) => m[1]) };
  }

  function layout(page) {
    return page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
      return { screen: box('screen'), guide: box('guide'), hidden: document.getElementById('guide').hidden };
    });
  }

  it('opens beside the screen from its button, holds the README\'s guide, and leaves every key to the game', () =>
    withPage({ browser: { viewport: { width: 1600, height: 900 } } }, async (page) => {
      const closed = await layout(page);
      assert.equal(closed.hidden, true, 'closed at first');
      assert.equal(await page.getAttribute('#guide-button', 'aria-expanded'), 'false');

      await page.click('#guide-button');
      const open = await layout(page);
      assert.equal(open.hidden, false);
      assert.equal(await page.getAttribute('#guide-button', 'aria-expanded'), 'true');
      assert.ok(open.screen.right <= open.guide.left, 'the screen stands beside the guide');
      assert.ok(open.screen.width < closed.screen.width, 'the screen made room for it');
      assert.equal(await page.textContent('#guide h2'), 'Reading the screens');
      assert.deepEqual(await page.$$eval('#guide h3', (hs) => hs.map((h) => h.textContent)),
        (await readmeGuide()).headings);
      assert.match(await page.textContent('#guide'), /LIQ, the liquidity, is the share of the market value/);

      // A key typed with the guide open moves the game on from the title.
      const title = await screenRows(page);
      await press(page, 'Enter');
      await page.waitForFunction((before) =>
        [...document.querySelectorAll('#screen > .row')].some((row, r) => row.textContent !== before[r]), title);
      assert.equal((await layout(page)).hidden, false, 'the key went to the game, not to the guide');

      await page.click('#guide-close');
      const again = await layout(page);
      assert.equal(again.hidden, true);
      assert.equal(again.screen.width, closed.screen.width);
      assert.deepEqual(page.errors, []);
    }));

  it('covers the screen in a narrow window until it is closed', () =>
    withPage({ browser: { viewport: { width: 600, height: 800 } } }, async (page) => {
      const before = await layout(page);
      await page.click('#guide-button');
      const open = await layout(page);
      assert.equal(open.screen.width, before.screen.width, 'the screen keeps its size');
      assert.ok(open.guide.right <= 600 && open.guide.left >= 0);
    }));
});

describe('the size of the screen', () => {
  // The largest whole cell that fits: one pixel more would not.
  for (const [width, height] of [[700, 500], [1280, 800], [1920, 1080], [2400, 700]]) {
    it(`fits a ${width} x ${height} window with whole cells`, () =>
      withPage({ browser: { viewport: { width, height } } }, async (page) => {
        const sizes = await page.evaluate(() => {
          const screen = document.getElementById('screen').getBoundingClientRect();
          const below = document.getElementById('help').getBoundingClientRect();
          return { cell: screen.width / 80, screen, bottom: below.bottom };
        });
        assert.ok(Number.isInteger(sizes.cell), `cell width ${sizes.cell}`);
        assert.ok(sizes.screen.left >= 0 && sizes.screen.right <= width);
        assert.ok(sizes.screen.top >= 0 && sizes.bottom <= height);
        const tallerRow = Math.floor((sizes.cell + 1) * 2384 / 1233);
        const wider = 80 * (sizes.cell + 1) > width - 16;
        const taller = 25 * tallerRow + (sizes.bottom - sizes.screen.bottom) > height - 16;
        assert.ok(wider || taller, `a cell of ${sizes.cell + 1} would fit as well`);
      }));
  }
});

describe('the seed in the address', () => {
  it('refuses one that is not a number, as --seed does, and says so', () =>
    withPage({ query: '?seed=4x2', screen: false }, async (page) => {
      await page.waitForSelector('#failure:not([hidden])');
      assert.match(await page.textContent('#failure'), /seed '4x2'.*whole number/);
    }));
});

describe('a page opened as a file', () => {
  it('says that it must be served over http(s), and how', async () => {
    const context = await openBrowser();
    try {
      const page = await context.newPage();
      await page.goto(pathToFileURL(path.join(here, '..', '..', 'build', 'web', 'page', 'index.html')).href);
      await page.waitForSelector('#failure:not([hidden])', { timeout: 5000 });
      assert.match(await page.textContent('#failure'), /served over http or https.*tools\/web.*static web server/);
    } finally {
      await context.close();
    }
  });
});

describe('a browser that fails the page', () => {
  it('without WebAssembly: says the program stopped', () =>
    withPage({ init: [() => { delete window.WebAssembly; }], screen: false }, async (page) => {
      await page.waitForSelector('#failure:not([hidden])');
      assert.match(await page.textContent('#failure'), /^The program stopped: .*wasm.*Reload the page/);
    }));
});

describe('a page waiting for a key', () => {
  it('runs no timer, interval, animation frame or idle callback where nothing blinks', () =>
    withPage({ init: [recordScheduling], browser: { reducedMotion: 'reduce' } }, async (page) => {
      const counts = () => page.evaluate(() => [window.__scheduled.asked.length, window.__scheduled.ran.length]);
      const waiting = await counts();
      await page.waitForTimeout(1500);
      assert.deepEqual(await counts(), waiting);
    }));

  it('blinks the cursor by a class changed twice a second, with no animation run every frame', () =>
    withPage({ query: `?seed=${colourGame.seed}`, init: [recordScheduling] }, async (page) => {
      await replay(page, colourGame, { keys: keysToYearMenu });
      assert.deepEqual(await page.evaluate(() => document.getAnimations().length), 0);
      const asked = () => page.evaluate(() => window.__scheduled.asked.length);
      const askedBefore = await asked();
      const seen = new Set();
      for (let i = 0; i < 8; ++i) {
        seen.add(await page.$eval('#cursor', (cursor) => getComputedStyle(cursor).opacity));
        await page.waitForTimeout(200);
      }
      assert.deepEqual([...seen].sort(), ['0', '1'], 'the cursor turns off and on');
      assert.equal(await asked(), askedBefore, 'a new timer for every blink');
    }));
});
