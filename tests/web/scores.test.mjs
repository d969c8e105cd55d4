// The high-score table kept in the browser, where a page differs from a file: two tabs of one
// profile finishing together, a table loaded from a file over the stored one, and storage that
// cannot be read or will not take the table.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { download, openPage, pageUrl, press, screenRows, withPage } from './support.mjs';
import { readTranscript, waitForKeyWait } from './transcript.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const fullTable = await readFile(path.join(here, '..', 'fixtures', 'scores', 'full.in'));

const completedGame = await readTranscript('colour_twenty_years.txt');
const initialsAt = completedGame.steps.findIndex((step) => step.rows[24].includes('ENTER YOUR INITIALS'));
const bankruptGame = await readTranscript('colour_bankruptcy_at_year_end.txt');
const tableAt = bankruptGame.steps.findIndex((step) => step.rows[5].includes('HIGHEST NET WORTH'));

// Types the transcript's keys up to (not including) key wait `count` + 1, one at each key wait.
async function typeKeys(page, transcript, count) {
  for (let index = 0; index < count; ++index) {
    await waitForKeyWait(page, index + 1);
    await press(page, transcript.steps[index].key);
  }
  await waitForKeyWait(page, count + 1);
}

// An init script: the table the page finds stored, as base64 (or text that is none).
function storeTable(text) {
  if (!sessionStorage.getItem('table-stored')) {
    localStorage.setItem('file:SCARE', text);
    sessionStorage.setItem('table-stored', '1');
  }
}

// An init script: storage that refuses the game's files, as a full one does.
function refuseFiles() {
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (String(key).startsWith('file:')) throw new DOMException('full', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
}

const message = (page) => page.textContent('#message');

// The initials of the table's ten lines as the screen shows them.
async function shownInitials(page) {
  const rows = await screenRows(page);
  return rows.slice(8, 18).map((row) => row.slice(28, 33).trimEnd());
}

// The initials in the table's bytes, blanks cut.
function storedInitials(bytes) {
  const initials = [];
  for (let start = 0; start < Math.min(bytes.length, 1280); start += 128) {
    initials.push(bytes.subarray(start + 30, start + 35).toString('latin1').trimEnd());
  }
  return initials;
}

describe('two tabs of one profile', () => {
  it('typing their last initial together both land in the table, and each tab shows both', () =>
    withPage({ query: `?seed=${completedGame.seed}` }, async (first, context) => {
      const second = await context.newPage();
      second.errors = [];
      await second.goto(`${pageUrl}?seed=${completedGame.seed}`);
      const tabs = [first, second];
      await Promise.all(tabs.map((tab) => typeKeys(tab, completedGame, initialsAt)));
      for (const [n, tab] of tabs.entries()) {
        await press(tab, 'AB'[n]);
        await press(tab, 'AB'[n]);
        await waitForKeyWait(tab, initialsAt + 3);
      }
      // The last initial in both tabs at once: one saves while the other holds the table.
      await Promise.all(tabs.map((tab, n) => tab.keyboard.press('AB'[n])));
      await Promise.all(tabs.map((tab) => waitForKeyWait(tab, initialsAt + 4)));
      const stored = storedInitials((await download(first)).bytes);
      assert.deepEqual(stored.slice(0, 2).sort(), ['AAA', 'BBB']);
      for (const tab of tabs) {
        await press(tab, 'Enter');
        await waitForKeyWait(tab, initialsAt + 5);
        assert.deepEqual((await shownInitials(tab)).slice(0, 2).sort(), ['AAA', 'BBB']);
        assert.deepEqual(tab.errors, []);
      }
    }));
});

describe('Load… over a stored table', () => {
  it('asks before a file with fewer results replaces it, and refuses scores the table cannot hold', () =>
    withPage({ init: [[storeTable, fullTable.toString('base64')]] }, async (page) => {
      const load = async (name, buffer) => {
        await page.evaluate(() => { document.getElementById('message').textContent = ''; });
        await page.setInputFiles('#load-file', { name, mimeType: 'application/octet-stream', buffer });
        await page.waitForFunction(() => document.getElementById('message').textContent !== '');
        return message(page);
      };
      const asked = [];
      let answer = false;
      page.on('dialog', (dialog) => {
        asked.push(dialog.message());
        return answer ? dialog.accept() : dialog.dismiss();
      });
      for (const [name, buffer] of [['empty', Buffer.alloc(0)], ['zeros', Buffer.alloc(1280)],
        ['fragment', fullTable.subarray(0, 31)]]) {
        assert.match(await load(name, buffer), /was not loaded/, name);
        assert.match(asked.at(-1), /holds [01] of the 10 results/, name);
        assert.deepEqual((await download(page)).bytes, fullTable, `${name} left the table`);
      }
      assert.equal(asked.length, 3);
      assert.match(await load('blanks', Buffer.alloc(1280, ' ')), /is not a SCARE/);
      assert.equal(asked.length, 3, 'refused without asking');
      assert.deepEqual((await download(page)).bytes, fullTable);

      answer = true;
      assert.match(await load('empty', Buffer.alloc(0)), /Loaded empty as SCARE \(0 bytes\)/);
      assert.deepEqual((await download(page)).bytes, Buffer.alloc(0));
      // As many results as stored, or more: no question.
      assert.match(await load('full.in', fullTable), /Loaded full.in/);
      assert.equal(asked.length, 4);
    }));

  it('draws the table screen again when it is showing', () =>
    withPage({ query: `?seed=${bankruptGame.seed}` }, async (page) => {
      await typeKeys(page, bankruptGame, tableAt);
      assert.deepEqual(await shownInitials(page), Array(10).fill(''));
      const before = (await screenRows(page))[8];
      await page.setInputFiles('#load-file', { name: 'full.in', mimeType: 'application/octet-stream', buffer: fullTable });
      await page.waitForFunction(() => document.getElementById('message').textContent !== '');
      await page.waitForFunction((row) => document.querySelectorAll('#screen > .row')[8].textContent !== row, before);
      assert.deepEqual(await shownInitials(page), storedInitials(fullTable));
    }));
});

describe('storage that fails', () => {
  it('a stored table that cannot be read says so, and what helps', () =>
    withPage({ query: `?seed=${completedGame.seed}`, init: [[storeTable, 'not base64 at all!']] }, async (page) => {
      await typeKeys(page, completedGame, initialsAt);
      const summary = await screenRows(page);
      assert.match(summary[24], /NOT SAVED/);
      await press(page, 'Enter');
      await page.waitForFunction(() => document.querySelectorAll('#screen > .row')[5].textContent.includes('HIGHEST'));
      const table = await screenRows(page);
      assert.equal(table[21].trim(), 'THE HIGH-SCORE FILE COULD NOT BE READ: YOUR SCORE WAS NOT SAVED');
      assert.match(await message(page), /cannot be read.*Load… a SCARE.*clear this site's data/);
    }));

  it('storage that will not take the table is found before the initials, and Download still gives it', () =>
    withPage({ query: `?seed=${completedGame.seed}`, init: [refuseFiles] }, async (page) => {
      await typeKeys(page, completedGame, initialsAt);
      assert.match(await message(page), /will not store SCARE.*Download SCARE/);
      for (const step of completedGame.steps.slice(initialsAt, initialsAt + 3)) await press(page, step.key);
      await waitForKeyWait(page, initialsAt + 4);
      assert.deepEqual((await download(page)).bytes, completedGame.scoresAfter);
      assert.deepEqual(page.errors, []);
    }));
});
