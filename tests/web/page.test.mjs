// The page in a real browser, driving the demonstration program: what the player sees, the keys
// and touch keys, the sound, the files kept in the browser, the seed, and a page that does nothing
// while it waits for a key.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import {
  cellLook, heardTones, lastKey, pageUrl, pcColours, press, recordScheduling, recordSound,
  screenRows, sharedPage, waitForKeysTyped, waitForRow, withPage,
} from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
// A high-score table longer than the usual 1,280 bytes: a file is kept as it is, whatever it holds.
const chosenFile = path.join(here, '..', 'fixtures', 'scores', 'long.in');

// Where the demonstration writes each code of the code page: eight rows of 32 from row 8.
function glyphCell(code) {
  return [8 + Math.floor(code / 32), 7 + 2 * (code % 32)];
}

describe('the screen', () => {
  const shared = sharedPage();

  it('is 25 rows of 80 characters, each the row of the screen model as text', async () => {
    const rows = await screenRows(shared.page);
    assert.equal(rows.length, 25);
    for (const row of rows) assert.equal([...row].length, 80);
    assert.equal(rows[0], `╔${'═'.repeat(78)}╗`);
    assert.equal(rows[1].indexOf('PAGE DEMONSTRATION'), 30);
    assert.equal(rows[22].trimEnd(), '  0-9 TONE  T TUNE  B BEEP  A ALARM  S SAVE  L LOAD  R RESTART');
    assert.equal(rows[24], `${' '.repeat(72)}ROW 25  `);
    assert.deepEqual(shared.page.errors, []);
  });

  it('draws the glyphs of the code page', async () => {
    const rows = await screenRows(shared.page);
    const cases = [
      [0x00, ' '], [0x01, '☺'], [0x08, '◘'], [0x0f, '☼'], [0x41, 'A'], [0x7f, '⌂'],
      [0x82, 'é'], [0x9e, '₧'], [0xb0, '░'], [0xba, '║'], [0xcd, '═'], [0xdb, '█'],
      [0xdc, '▄'], [0xdf, '▀'], [0xe3, 'π'], [0xfe, '■'], [0xff, '\u00a0'],
    ];
    for (const [code, character] of cases) {
      const [row, column] = glyphCell(code);
      assert.equal([...rows[row - 1]][column - 1], character, `code ${code.toString(16)}`);
    }
  });

  it('shows each cell in its PC colours, blinking only where the screen blinks', async () => {
    const cases = [
      // row, column, foreground, background, blinks
      [2, 31, 15, 1, false],
      [1, 1, 14, 1, false],
      [5, 12 + 4 * 2, 2, 0, false],
      [5, 12 + 4 * 9, 9, 0, false],
      [5, 12 + 4 * 14, 14, 0, false],
      [6, 12 + 8 * 3 + 1, 15, 3, false],
      [6, 12 + 8 * 7 + 1, 0, 7, false],
      [17, 3, 15, 4, true],
      [17, 12, 15, 1, false],
    ];
    for (const [row, column, foreground, background, blinks] of cases) {
      const look = await cellLook(shared.page, row, column);
      assert.deepEqual(look && [look.colour, look.background, look.blinks],
        [pcColours[foreground], pcColours[background], blinks], `cell ${row}, ${column}`);
    }
    const border = await shared.page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.equal(border, pcColours[1]);
  });

  it('shows the cursor at its cell', async () => {
    const box = await shared.page.evaluate(() => {
      const screen = document.getElementById('screen').getBoundingClientRect();
      const cursor = document.getElementById('cursor');
      const row = document.querySelectorAll('#screen > .row')[23].getBoundingClientRect();
      const place = cursor.getBoundingClientRect();
      return {
        hidden: cursor.hidden,
        column: (place.left - screen.left) / (screen.width / 80),
        inRow: place.top >= row.top && place.bottom <= row.bottom,
      };
    });
    assert.deepEqual(box, { hidden: false, column: 15, inRow: true });
  });

  it('announces a new prompt to screen readers', async () => {
    const region = await shared.page.$eval('#announcer', (element) => ({
      live: element.getAttribute('aria-live'),
      text: element.textContent,
    }));
    assert.deepEqual(region, { live: 'polite', text: 'PRESS A KEY:' });
  });

  it('fetches nothing from elsewhere and nothing that is missing', async () => {
    const fresh = await shared.context.newPage();
    const requests = [];
    fresh.on('requestfinished', async (request) => {
      const response = await request.response();
      requests.push([request.url(), response ? response.status() : 0]);
    });
    fresh.on('requestfailed', (request) => requests.push([request.url(), 0]));
    await fresh.goto(pageUrl);
    await fresh.waitForFunction(() => document.fonts.status === 'loaded' &&
      document.querySelectorAll('#screen .row')[23].textContent.includes('PRESS A KEY'));
    await fresh.close();
    const origin = new URL(pageUrl).origin;
    assert.ok(requests.length >= 5, `requests: ${JSON.stringify(requests)}`);
    for (const [url, status] of requests) {
      assert.ok(url.startsWith(origin) || url.startsWith('data:') || url.startsWith('blob:'), url);
      assert.ok(status === 200 || status === 304, `${url}: ${status}`);
    }
  });
});

describe('the size of the screen', () => {
  // The largest whole cell that fits: one pixel more would not.
  for (const [width, height] of [[700, 500], [1280, 800], [1920, 1080], [2400, 700]]) {
    it(`fits a ${width} x ${height} window with whole cells`, () =>
      withPage({ browser: { viewport: { width, height } } }, async (page) => {
        const sizes = await page.evaluate(() => {
          const screen = document.getElementById('screen').getBoundingClientRect();
          const below = document.getElementById('controls').getBoundingClientRect();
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

describe('keys', () => {
  const shared = sharedPage();

  it('reach the program with the codes of the PC keyboard', async () => {
    // Key as pressed, then the code and scan code the program reads.
    const cases = [
      ['x', 120, 0], ['Shift+X', 88, 0], ['é', 130, 0], ['Ñ', 165, 0], ['Space', 32, 0],
      ['7', 55, 0], ['Enter', 13, 0], ['Backspace', 8, 0], ['Escape', 27, 0],
      ['F1', 0, 59], ['F10', 0, 68], ['F11', 0, 133], ['F12', 0, 134],
      ['Home', 0, 71], ['ArrowUp', 0, 72], ['PageUp', 0, 73], ['ArrowLeft', 0, 75],
      ['ArrowRight', 0, 77], ['End', 0, 79], ['ArrowDown', 0, 80], ['PageDown', 0, 81],
      ['Insert', 0, 82], ['Delete', 0, 83],
    ];
    let typed = 0;
    for (const [key, code, scan] of cases) {
      await press(shared.page, key);
      typed += 1;
      assert.deepEqual(await waitForKeysTyped(shared.page, typed), [code, scan, typed], key);
    }
  });

  it('leave the browser its shortcuts and drop characters the PC does not have', async () => {
    const [, , before] = await lastKey(shared.page);
    for (const key of ['Control+c', 'Alt+x', 'Tab', 'Shift+Tab', '€', '中']) await press(shared.page, key);
    await press(shared.page, 'z');
    assert.deepEqual(await waitForKeysTyped(shared.page, before + 1), [122, 0, before + 1]);
  });

  it('typed while the program is busy are kept, in order', async () => {
    const [, , before] = await lastKey(shared.page);
    await press(shared.page, 'a'); // the alarm holds the program for over a second
    await press(shared.page, 'q');
    await press(shared.page, 'F5');
    assert.deepEqual(await waitForKeysTyped(shared.page, before + 3), [0, 63, before + 3]);
    await waitForRow(shared.page, 22, /ALARM OVER/);
  });

  it('go on after an exception crossed the key wait', async () => {
    const [, , before] = await lastKey(shared.page);
    await press(shared.page, 'r');
    await waitForRow(shared.page, 22, /RESTARTED 1 TIME\(S\)/);
    await press(shared.page, 'k');
    assert.deepEqual(await waitForKeysTyped(shared.page, before + 2), [107, 0, before + 2]);
    assert.deepEqual(shared.page.errors, []);
  });

  it('work the page\'s button that has the focus with Enter, and go to the program after it', async () => {
    const { page } = shared;
    await page.focus('#sound');
    await press(page, 'Enter');
    assert.equal(await page.getAttribute('#sound', 'aria-pressed'), 'true');
    const [, , before] = await lastKey(page);
    await press(page, 'Enter');
    assert.deepEqual(await waitForKeysTyped(page, before + 1), [13, 0, before + 1]);
    assert.equal(await page.getAttribute('#sound', 'aria-pressed'), 'true');
  });
});

describe('touch keys', () => {
  it('are shown under the screen on a touch device and type their keys', () =>
    withPage({ browser: { hasTouch: true, isMobile: true, viewport: { width: 900, height: 500 } } }, async (page) => {
      assert.equal(await page.isVisible('#touch-keys'), true);
      const cases = [['7', 55], ['0', 48], ['Y', 89], ['N', 78], ['Enter', 13], ['Backspace', 8], [' ', 32]];
      let typed = 0;
      for (const [name, code] of cases) {
        await page.tap(`#touch-keys button[data-key="${name}"]`);
        typed += 1;
        assert.deepEqual(await waitForKeysTyped(page, typed), [code, 0, typed], `touch key "${name}"`);
      }
      const labels = await page.$$eval('#touch-keys button', (buttons) => buttons.map((b) => b.textContent));
      assert.ok(labels.includes('any key'));
    }));

  it('are not shown with a mouse and a keyboard', () =>
    withPage({}, async (page) => {
      assert.equal(await page.isVisible('#touch-keys'), false);
    }));
});

describe('sound', () => {
  const shared = sharedPage({ init: [recordSound] });

  it('starts with the first key, as browsers ask', async () => {
    const { page } = shared;
    assert.equal(await page.evaluate(() => window.__sound.contexts), 0);
    await press(page, 'x');
    await waitForKeysTyped(page, 1);
    assert.equal(await page.evaluate(() => window.__sound.contexts), 1);
  });

  it('plays a tune as square-wave notes one after the other, and the program waits for its end', async () => {
    const { page } = shared;
    await page.evaluate(() => { window.__sound.tones.length = 0; });
    const pressed = Date.now();
    await press(page, 't');
    await waitForRow(page, 22, /TUNE ENDED/);
    const waited = (Date.now() - pressed) / 1000;
    // "MF T120 O3 L8 CDEFGAB>C": eighth notes of a quarter second, seven eighths of each sounding.
    const scale = [261.63, 293.66, 329.63, 349.23, 392, 440, 493.88, 523.25];
    const tones = await heardTones(page);
    assert.deepEqual(tones.map((tone) => Math.round(tone.frequency * 100) / 100), scale);
    for (const [i, tone] of tones.entries()) {
      assert.equal(tone.type, 'square');
      assert.ok(Math.abs(tone.stop - tone.start - 0.21875) < 1e-6, `note ${i} lasts ${tone.stop - tone.start}`);
      if (i > 0) assert.ok(Math.abs(tone.start - tones[i - 1].start - 0.25) < 1e-6, `note ${i} starts late`);
    }
    assert.ok(waited >= 1.9, `the program went on after ${waited} s of a 2 s tune`);
  });

  it('fades every tone in and out over a millisecond and a half', async () => {
    const [tone] = await heardTones(shared.page);
    assert.deepEqual(tone.gain.map((change) => [change.value, Math.round((change.time - tone.start) * 1e5) / 1e5]),
      [[0, 0], [0.25, 0.0015], [0.25, 0.21725], [0, 0.21875]]);
  });

  it('beeps with a short tone at once', async () => {
    const { page } = shared;
    await page.evaluate(() => { window.__sound.tones.length = 0; });
    await press(page, 'b');
    await waitForRow(page, 22, /BEEP/);
    const tones = await heardTones(page);
    assert.equal(tones.length, 1);
    assert.equal(tones[0].frequency, 800);
    assert.ok(Math.abs(tones[0].stop - tones[0].start - 0.25) < 1e-6);
  });

  it('is silenced by the switch, which the page remembers', async () => {
    const { page } = shared;
    await page.click('#sound');
    const master = () => page.evaluate(() => window.__sound.gains[0].gain.value);
    assert.equal(await master(), 0);
    await page.reload();
    await waitForRow(page, 24, /PRESS A KEY/);
    assert.equal(await page.textContent('#sound'), 'Sound: off');
    await press(page, 'x');
    await waitForKeysTyped(page, 1);
    assert.equal(await master(), 0);
    await page.click('#sound');
    assert.equal(await master(), 1);
  });
});

describe('files kept in the browser', () => {
  const shared = sharedPage();

  async function download() {
    const [file] = await Promise.all([shared.page.waitForEvent('download'), shared.page.click('#download')]);
    assert.equal(file.suggestedFilename(), 'KEYS.DAT');
    return readFile(await file.path());
  }

  it('survive a reload and download as the very bytes the program saved', async () => {
    const { page } = shared;
    await waitForRow(page, 21, /NOTHING STORED YET/);
    for (const key of ['x', 'y', 'F3', 's']) await press(page, key);
    await waitForRow(page, 22, /SAVED 1280 BYTES/);
    await page.reload();
    const stored = await waitForRow(page, 21, /STORED/);
    assert.equal(stored.trim(), 'STORED KEYS.DAT: 1280 BYTES, ENDING 00 00 00 78 79 00 3D 73');
    const expected = Buffer.alloc(1280);
    Buffer.from([0x78, 0x79, 0x00, 0x3d, 0x73]).copy(expected, 1275);
    assert.deepEqual(await download(), expected);
  });

  it('are replaced whole by a file the player chooses', async () => {
    const { page } = shared;
    const chosen = await readFile(chosenFile);
    await page.setInputFiles('#load-file', chosenFile);
    await page.waitForFunction(() => document.getElementById('message').textContent.includes('Loaded'));
    assert.equal(await page.textContent('#message'), `Loaded long.in as KEYS.DAT (${chosen.length} bytes).`);
    await page.reload();
    const ending = [...chosen.subarray(chosen.length - 8)].map((b) => b.toString(16).toUpperCase().padStart(2, '0'));
    const stored = await waitForRow(page, 21, /STORED/);
    assert.equal(stored.trim(), `STORED KEYS.DAT: ${chosen.length} BYTES, ENDING ${ending.join(' ')}`);
    assert.deepEqual(await download(), chosen);
  });

  it('refuse a chosen file too large to be one and keep the stored one', async () => {
    const { page } = shared;
    const before = await download();
    await page.setInputFiles('#load-file', { name: 'huge.bin', mimeType: 'application/octet-stream', buffer: Buffer.alloc(70000, 1) });
    await page.waitForFunction(() => document.getElementById('message').textContent.includes('too large'));
    assert.deepEqual(await download(), before);
  });
});

describe('a browser that fails the page', () => {
  const cases = [
    {
      name: 'refusing to store: reported, not taken for a save',
      setup: () => {
        Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
      },
      keys: ['s'],
      row: 22,
      expect: /THE BROWSER REFUSED TO SAVE/,
    },
    {
      name: 'holding stored bytes that cannot be decoded: reported as unreadable',
      setup: () => { localStorage.setItem('file:KEYS.DAT', '%%% not base64 %%%'); },
      keys: [],
      row: 21,
      expect: /STORAGE CANNOT BE READ/,
    },
  ];
  for (const { name, setup, keys, row, expect } of cases) {
    it(name, () => withPage({ init: [setup] }, async (page) => {
      for (const key of keys) await press(page, key);
      await waitForRow(page, row, expect);
      assert.deepEqual(page.errors, []);
    }));
  }

  it('without WebAssembly: says the program stopped', () =>
    withPage({ init: [() => { delete window.WebAssembly; }], screen: false }, async (page) => {
      await page.waitForSelector('#failure:not([hidden])');
      assert.match(await page.textContent('#failure'), /^The program stopped: .*wasm.*Reload the page/);
    }));
});

describe('the seed in the address', () => {
  it('fixes the random draws as --seed does', async () => {
    const draws = (query) => withPage({ query }, async (page) => (await screenRows(page))[18].trim());
    const first = await draws('?seed=42');
    assert.match(first, /^SEED 42 {2}DRAWS \d+ \d+ \d+$/);
    assert.equal(await draws('?seed=42'), first);
    assert.notEqual((await draws('?seed=43')).replace('43', '42'), first);
    assert.match(await draws('?seed=4x2'), /^SEED '4x2' REFUSED/);
    assert.match(await draws(''), /^NO SEED/);
  });
});

describe('a page waiting for a key', () => {
  it('runs no timer, interval, animation frame or idle callback', () =>
    withPage({ init: [recordScheduling] }, async (page) => {
      const counts = () => page.evaluate(() => [window.__scheduled.asked.length, window.__scheduled.ran.length]);
      const waiting = await counts();
      await page.waitForTimeout(1500);
      assert.deepEqual(await counts(), waiting);
      // A pause of the program does use a timer: the watch sees it asked for and run.
      await press(page, 'a');
      await waitForRow(page, 22, /ALARM OVER/);
      const [asked, ran] = await counts();
      assert.ok(asked > waiting[0] && ran > waiting[1]);
    }));
});
