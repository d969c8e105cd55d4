// An unfinished game survives the page: reloaded, the browser closed and opened again on the same
// profile, the title screen comes first and then the screen the game was waiting on, and the game
// goes on as the terminal's transcript does; one that does not replay gives way to a new game. The
// New game control abandons it; two tabs never keep one game.
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { openBrowser, openPage, pageUrl, screenRows, withPage } from './support.mjs';
import { pageScreen, readTranscript, replay, waitForKeyWait } from './transcript.mjs';

const game = await readTranscript('colour_twenty_years.txt');
const query = `?seed=${game.seed}`;
// The year menu of year 1, with one purchase made and a second answer half typed.
const keysToYearMenu = 3;

// The title screen is shown again, whatever the game was at.
async function expectTitle(page) {
  await waitForKeyWait(page, 1);
  const rows = (await pageScreen(page)).rows;
  assert.deepEqual(rows.map((row) => row.split('|')[0]), game.steps[0].rows.map((row) => row.split('|')[0]));
}

// After the title's key, the transcript's steps from `from` on, `count` keys of them: each screen
// (with its colours and cursor) as the terminal showed it.
async function goesOnFrom(page, from, count) {
  await page.keyboard.press('Space');
  for (let i = 0; i <= count; ++i) {
    const step = game.steps[from + i];
    await waitForKeyWait(page, 2 + i);
    const shown = await pageScreen(page);
    const context = `resumed at key wait ${from + 1}, then ${i} keys`;
    assert.equal(shown.look, step.look, context);
    assert.deepEqual(shown.rows, step.rows, context);
    if (i < count) await page.keyboard.press(step.key);
  }
}

describe('an unfinished game in the browser', () => {
  it('comes back after a reload at the year menu, and goes on as the uninterrupted game', () =>
    withPage({ query, screen: false }, async (page) => {
      await replay(page, game, { keys: keysToYearMenu + 2 });
      await page.reload();
      await expectTitle(page);
      await goesOnFrom(page, keysToYearMenu + 2, 12);
      assert.deepEqual(page.errors, []);
    }));

  it('comes back after the browser is closed and opened again on the same profile', async () => {
    const profile = await mkdtemp(path.join(tmpdir(), 'capitalium-web-profile-'));
    try {
      let context = await openBrowser({ profile });
      await replay(await openPage(context, query, { screen: false }), game, { keys: keysToYearMenu + 4 });
      await context.close();
      context = await openBrowser({ profile });
      try {
        const page = await openPage(context, query, { screen: false });
        await expectTitle(page);
        await goesOnFrom(page, keysToYearMenu + 4, 3);
      } finally {
        await context.close();
      }
    } finally {
      await rm(profile, { recursive: true, force: true });
    }
  });

  it('is not resumed when it does not replay: a new game starts, and the title says why', () =>
    withPage({ query, screen: false }, async (page) => {
      await replay(page, game, { keys: keysToYearMenu + 2 });
      // The journal reads well, but the screen at its last key wait is not the one the game
      // shows there: the replay gives up from inside the game's key wait.
      await page.evaluate(() => {
        const lines = window.atob(localStorage.getItem('file:journal')).split('\n');
        lines[lines.findLastIndex((line) => line.startsWith('w '))] = 'w 0';
        localStorage.setItem('file:journal', window.btoa(lines.join('\n')));
      });
      await page.reload();
      await waitForKeyWait(page, 1);
      assert.match((await screenRows(page))[24], /UNFINISHED GAME NOT RESUMED \(IT DOES NOT REPLAY\): A NEW GAME STARTS/);
      await page.keyboard.press('Space');
      await waitForKeyWait(page, 2);
      assert.deepEqual((await pageScreen(page)).rows, game.steps[1].rows, 'a new game');
      assert.deepEqual(page.errors, []);
    }));

  it('is abandoned by the New game control once the player confirms', () =>
    withPage({ query, screen: false }, async (page) => {
      await replay(page, game, { keys: keysToYearMenu });
      const menu = await screenRows(page);
      // Dismissed: nothing changes.
      page.once('dialog', (dialog) => dialog.dismiss());
      await page.click('#new-game');
      assert.deepEqual(await screenRows(page), menu);
      assert.notEqual(await page.evaluate(() => localStorage.getItem('file:journal')), null);
      // Confirmed: the page starts again, and after the title comes the welcome.
      page.once('dialog', (dialog) => {
        assert.match(dialog.message(), /Abandon the game in progress/);
        dialog.accept();
      });
      await Promise.all([page.waitForNavigation(), page.click('#new-game')]);
      await expectTitle(page);
      await page.keyboard.press('Space');
      await waitForKeyWait(page, 2);
      assert.deepEqual((await pageScreen(page)).rows, game.steps[1].rows);
    }));

  it('is kept by one tab: a second tab plays a game of its own, and says so', () =>
    withPage({ query, screen: false }, async (first, context) => {
      await replay(first, game, { keys: keysToYearMenu });
      const menu = await pageScreen(first);
      const second = await context.newPage();
      await second.goto(pageUrl + query);
      await waitForKeyWait(second, 1);
      const foot = (await screenRows(second))[24];
      assert.match(foot, /ANOTHER TAB PLAYS THE UNFINISHED GAME/);
      await second.keyboard.press('Space');
      await waitForKeyWait(second, 2);
      assert.deepEqual((await pageScreen(second)).rows, game.steps[1].rows, 'a game of its own');
      // The second tab's game wrote nothing over the first's.
      await first.close();
      // The browser lets go of a closed tab's lock a moment later.
      await second.waitForFunction(async () => (await navigator.locks.query()).held.length === 0);
      await second.reload();
      await expectTitle(second);
      await second.keyboard.press('Space');
      await waitForKeyWait(second, 2);
      assert.deepEqual(await pageScreen(second), menu);
    }));

  it('keeps a pull on a phone from reloading the page', () =>
    withPage({}, async (page) => {
      const overscroll = await page.evaluate(() =>
        [getComputedStyle(document.documentElement).overscrollBehaviorY, getComputedStyle(document.body).overscrollBehaviorY]);
      assert.deepEqual(overscroll, ['none', 'none']);
    }));
});
