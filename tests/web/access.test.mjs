// The page for every player: what a screen reader hears at each kind of screen of the replayed
// golden games, the status line under the screen, the automatic checker at each kind of screen,
// the guide by keyboard, the sound switch, and letters from a touch screen's own keyboard.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import AxeBuilder from '@axe-core/playwright';

import { press, screenRows, withPage } from './support.mjs';
import { readTranscript, waitForKeyWait } from './transcript.mjs';

// What the live regions said last, and the status line.
function heard(page) {
  return page.evaluate(() => ({
    said: [...document.querySelectorAll('#speech .announcer')].map((e) => e.textContent).join(''),
    status: document.getElementById('status').textContent,
  }));
}

// Violations of WCAG 2.2 A and AA that axe-core finds on the page as it stands. The rows of the
// screen are in the game's own colours, which stay as the game has them (some pairs of the colour
// monitor fall short of AA): they are checked only where asked, for the monochrome monitor.
async function violations(page, { rows = false } = {}) {
  let builder = new AxeBuilder({ page })
    .withTags(['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']);
  if (!rows) builder = builder.exclude('#screen > .row');
  const result = await builder.analyze();
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// Plays the transcript's keys, noting at every key wait what was heard; at the waits listed in
// `check` (from 1) runs the checker too. Returns the notes, one for each wait, from 1.
async function listen(page, game, check = new Set()) {
  const notes = [null];
  for (const [index, step] of game.steps.entries()) {
    const wait = index + 1;
    await waitForKeyWait(page, wait);
    const note = await heard(page);
    if (check.has(wait)) note.violations = await violations(page);
    notes.push(note);
    if (step.key !== null) await page.keyboard.press(step.key);
  }
  return notes;
}

// The first key wait (from 1) whose screen rows, and the key typed before it, satisfy the test.
function firstWait(game, test) {
  const index = game.steps.findIndex((step, i) =>
    test(step.rows.map((row) => row.split('|')[0]), i > 0 ? game.steps[i - 1].key : null));
  assert.ok(index >= 0, `${game.name}: no such screen: ${test}`);
  return index + 1;
}

// Whether the text holds the parts in this order.
function assertInOrder(text, parts, context) {
  let at = 0;
  for (const part of parts) {
    const found = text.indexOf(part, at);
    assert.ok(found >= 0, `${context}: "${part}" not said after ${JSON.stringify(text.slice(0, at))} in ${text}`);
    at = found + part.length;
  }
}

describe('a screen reader hears every kind of screen', () => {
  it('colour_twenty_years: each screen in reading order, the outcomes, the charts in words; no checker violation', async () => {
    const game = await readTranscript('colour_twenty_years.txt');
    // The first key wait of each kind of screen in this game, found by what it shows.
    const kinds = {
      title: 1,
      welcome: firstWait(game, (rows) => rows[1].includes('WELCOME')),
      monitor: firstWait(game, (rows) => rows[9].includes('MONITOR TYPE')),
      menu: firstWait(game, (rows) => rows[21].includes('ENTER SELECTION')),
      refused: firstWait(game, (rows, key) => key === 'x' && rows[21].includes('ENTER SELECTION')),
      bought: firstWait(game, (rows) => rows[1].includes('730000') && rows[21].includes('ENTER SELECTION ? ')),
      wirenote: firstWait(game, (rows) => rows[17].includes('PLACE WAGER')),
      wager: firstWait(game, (rows) => rows[17].includes('YOU LOSE')),
      review: firstWait(game, (rows) => rows[21].includes('SELL AN INVESTMENT')),
      itemNumber: firstWait(game, (rows) => rows[21].includes('ENTER ITEM NUMBER')),
      sale: firstWait(game, (rows) => rows[8].includes('TRANSACTION SUMMARY')),
      report: firstWait(game, (rows) => rows[0].includes('FIVE YEAR REPORT')),
      milestone: firstWait(game, (rows) => rows[5].includes('CONGRATULATIONS')),
      summary: firstWait(game, (rows) => rows[0].includes('FINAL SUMMARY OF')),
      table: firstWait(game, (rows) => rows[5].includes('HIGHEST NET WORTH')),
    };
    await withPage({ query: `?seed=${game.seed}`, screen: false }, async (page) => {
      const notes = await listen(page, game, new Set(Object.values(kinds)));
      for (const [kind, wait] of Object.entries(kinds)) {
        assert.deepEqual(notes[wait].violations, [], `${kind} (key wait ${wait})`);
      }
      const said = (kind) => notes[kinds[kind]].said;
      assertInOrder(said('title'), ['CAPITALIUM.', '(press any key to continue)'], 'title');
      assertInOrder(said('welcome'), ['WELCOME TO CAPITALIUM.', 'YOUR CHALLENGE IS TO BECOME FINANCIALLY INDEPENDENT'], 'welcome');
      // The question and its two answers, not the economy line alone.
      assertInOrder(said('monitor'), [
        'CASH 105000, REAL ESTATE 0, STOCKS AND BONDS 0, OIL AND GAS 0, DEBT 0, NET WORTH 105000.',
        'PLEASE INDICATE MONITOR TYPE: 1 Monochrome. 2 Color.', 'ECONOMIC CLIMATE EQUILIBRIUM',
        'ENTER 1 OR 2. Type 1 for monochrome or 2 for colour.'], 'monitor question');
      // The balances, all three offers and the choices.
      assertInOrder(said('menu'), [
        'CASH 105000,', 'NET WORTH 105000.',
        '1. BUY A STRIP MALL FOR $730000 WITH A MARKET VALUE OF $730000 AND A DOWN PAYMENT OF $36500',
        'RISK: UP 54% by 56%, DOWN 11% by 90%.', '2. BUY A STRIP MALL FOR $626000',
        '3. PURCHASE FARM LAND FOR $66000', '4. ADVANCE TO YEAR 2. 5. REVIEW EXISTING INVESTMENTS.',
        'ENTER SELECTION? Type 1, 2 or 3 to buy that offer'], 'year menu');
      assertInOrder(said('refused'), ['Not a choice. ENTER SELECTION?'], 'refused key');
      assertInOrder(said('bought'), ['Bought offer 1. CASH 68500, REAL ESTATE 730000,', 'Offer 1 is yours.', 'ENTER SELECTION?'], 'purchase');
      assert.equal(notes[kinds.bought].status, 'Bought offer 1');
      assertInOrder(said('wirenote'), ['WIRENOTE YEAR 1. A. LOCAL SCHOOL TAX ASSESMENT, $1540.', 'WAGER $2623, 4 TO 1 ODDS', 'PLACE WAGER (Y/N)? Type Y or N, then Enter.'], 'wirenote');
      assert.equal(said('wager'), 'YOU LOSE, $2623! PRESS ANY KEY TO CONTINUE');
      assertInOrder(said('review'), ['YEAR 2. CASH 41964,', 'ITEM 1: STRIP MALL, NCF 3111, MARKET VALUE 730000, LIQUIDITY 94%, DEBT 687969, PRICE PAID 730000, RISK: UP 54% by 56%, DOWN 11% by 90%.', 'SELL AN INVESTMENT (Y/N)?'], 'review');
      assert.equal(said('itemNumber'), 'ENTER ITEM NUMBER. Type the item\'s number, or 99 to go back, then Enter.');
      assertInOrder(said('sale'), ['Sold item 2.', 'TRANSACTION SUMMARY. SALE PRICE = $567000. INVESTMENT SOLD, STRIP MALL.', 'PRESS ANY KEY TO CONTINUE'], 'sale');
      assert.equal(notes[kinds.sale].status, 'Sold item 2');
      // The charts: each year's net worth, five on the report, twenty on the summary.
      assertInOrder(said('report'), ['FIVE YEAR REPORT OF NET WORTH FOR YEARS 1 THROUGH 5. Net worth by year: year 1, $127744; year 2, $128104; year 3, $149810; year 4, $197109; year 5, $166859.', 'PRESS ANY KEY TO CONTINUE'], 'five-year report');
      assertInOrder(said('milestone'), ['CONGRATULATIONS!!! YOU HAVE JUST OBTAINED A NET WORTH OF OVER $500,000.', 'PRESS ANY KEY TO CONTINUE'], 'milestone');
      assert.equal([...said('summary').matchAll(/year \d+, \$\d+[;.]/g)].length, 20, said('summary'));
      assertInOrder(said('summary'), ['FINAL SUMMARY OF NET WORTH: $1170121.', 'year 20, $1170121.', 'ENTER YOUR INITIALS: Type three keys'], 'final summary');
      assertInOrder(said('table'), ['HIGHEST NET WORTH. 1 ABC, 1170121.', 'PRESS ANY KEY FOR A NEW FINANCIAL CHALLENGE'], 'table');
      // A new screen leaves the status line empty until the next outcome.
      assert.equal(notes[kinds.wirenote].status, '');
      assert.deepEqual(page.errors, []);
    });
  });

  it('colour_bankruptcy_after_sales: the bankruptcy', async () => {
    const game = await readTranscript('colour_bankruptcy_after_sales.txt');
    await withPage({ query: `?seed=${game.seed}`, screen: false }, async (page) => {
      const bankruptcy = firstWait(game, (rows) => rows.some((row) => row.includes('BANKRUPTCY')));
      const notes = await listen(page, game, new Set([bankruptcy]));
      assert.equal(notes[bankruptcy].said, 'BANKRUPTCY. GAME OVER. PRESS ANY KEY TO CONTINUE');
      assert.deepEqual(notes[bankruptcy].violations, []);
    });
  });

  it('colour_cash_alarms: CASH REQUIRED is said and stays in the status line', async () => {
    const game = await readTranscript('colour_cash_alarms.txt');
    await withPage({ query: `?seed=${game.seed}`, screen: false }, async (page) => {
      const notes = await listen(page, game);
      const refused = notes.filter((note) => note && note.said.startsWith('Not enough cash'));
      assert.ok(refused.length > 0, 'no purchase refused for want of cash');
      for (const note of refused) {
        assert.match(note.said, /^Not enough cash for offer \d: CASH REQUIRED\. .*ENTER SELECTION\?/);
        assert.match(note.status, /^Not enough cash for offer \d: CASH REQUIRED$/);
      }
      const short = notes.filter((note) => note && note.said.startsWith('Cash is below zero'));
      assert.ok(short.length > 0, 'no review left with cash below zero');
      for (const note of short) {
        assert.match(note.said, /^Cash is below zero: CASH REQUIRED, sell an investment\. .*SELL AN INVESTMENT \(Y\/N\)\?/);
      }
    });
  });

  it('reads the whole screen again from its button and from Alt+R, leaving the game where it was', () =>
    withPage({}, async (page) => {
      const before = await screenRows(page);
      const keyWaits = await page.evaluate(() => window.capPage.keyWaits);
      await page.evaluate(() => document.querySelectorAll('#speech .announcer').forEach((e) => { e.textContent = ''; }));
      await page.click('#read-screen');
      assert.equal((await heard(page)).said, 'CAPITALIUM. (press any key to continue)');
      await page.evaluate(() => document.querySelectorAll('#speech .announcer').forEach((e) => { e.textContent = ''; }));
      await press(page, 'Alt+r');
      assert.equal((await heard(page)).said, 'CAPITALIUM. (press any key to continue)');
      await page.waitForTimeout(200);
      assert.deepEqual(await screenRows(page), before);
      assert.equal(await page.evaluate(() => window.capPage.keyWaits), keyWaits);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    }));
});

describe('the screen for assistive technology', () => {
  it('in the monochrome monitor\'s colours passes the checker, rows and all', () =>
    withPage({ query: '?seed=8' }, async (page) => {
      for (const [key, wait] of [['Space', 2], ['Space', 3], ['1', 4]]) {
        await press(page, key);
        await waitForKeyWait(page, wait);
      }
      assert.match((await screenRows(page))[21], /ENTER SELECTION/);
      assert.deepEqual(await violations(page, { rows: true }), []);
    }));

  it('is an application with a name and a description, and shows its focus', () =>
    withPage({}, async (page) => {
      const screen = await page.evaluate(() => {
        const element = document.getElementById('screen');
        const description = element.getAttribute('aria-describedby').split(' ')
          .map((id) => document.getElementById(id).textContent).join(' ');
        const style = getComputedStyle(element);
        return {
          role: element.getAttribute('role'), name: element.getAttribute('aria-label'), description,
          focused: document.activeElement === element, outline: style.outlineStyle, width: style.outlineWidth,
        };
      });
      assert.equal(screen.role, 'application');
      assert.match(screen.name, /screen/i);
      assert.match(screen.description, /digits, Y or N, then Enter.*Alt\+R/s);
      assert.equal(screen.focused, true);
      assert.equal(screen.outline, 'solid');
      assert.notEqual(screen.width, '0px');
    }));
});

// WCAG's contrast ratio of two colours given as rgb(r, g, b).
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, bl] = colour.match(/\d+/g).map(Number).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

describe('the page\'s own colours', () => {
  it('reach AA on every border colour: its words, and a focus ring that stands out', () =>
    withPage({}, async (page) => {
      await page.evaluate(() => { document.getElementById('status').textContent = 'Bought offer 1'; });
      for (let border = 0; border < 8; ++border) {
        await page.evaluate((b) => { document.body.dataset.border = String(b); }, border);
        const looks = await page.evaluate(() => {
          const look = (selector) => {
            const style = getComputedStyle(document.querySelector(selector));
            return { colour: style.color, background: style.backgroundColor };
          };
          const ring = getComputedStyle(document.getElementById('screen'));
          return {
            page: getComputedStyle(document.body).backgroundColor,
            words: ['#help', '#status', '#sound', '#read-screen'].map((s) => [s, look(s)]),
            ring: [ring.outlineColor, ring.boxShadow.match(/rgb\([^)]*\)/)[0]],
          };
        });
        for (const [selector, look] of looks.words) {
          assert.ok(contrast(look.colour, look.background) >= 4.5, `${selector} on border ${border}`);
          assert.notEqual(look.background, 'rgba(0, 0, 0, 0)', `${selector} stands on its own background`);
        }
        // One ring of the two contrasts 3:1 with the border colour, and they with each other.
        assert.ok(Math.max(...looks.ring.map((c) => contrast(c, looks.page))) >= 3, `focus ring on border ${border}`);
        assert.ok(contrast(looks.ring[0], looks.ring[1]) >= 3);
      }
    }));
});

describe('the guide by keyboard', () => {
  it('takes the focus, scrolls with the scrolling keys, lists its sections, and gives the focus back on Escape or close', () =>
    withPage({ browser: { viewport: { width: 1600, height: 700 } } }, async (page) => {
      const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
      const keyWaits = () => page.evaluate(() => window.capPage.keyWaits);
      await page.focus('#guide-button');
      await page.keyboard.press('Enter');
      assert.equal(await focused(), 'guide');
      assert.equal(await page.isVisible('#guide'), true);

      // The contents: one link for each section, in order.
      const sections = await page.$$eval('#guide h3', (hs) => hs.map((h) => h.textContent));
      const contents = await page.$$eval('#guide nav a', (as) => as.map((a) => a.textContent));
      assert.deepEqual(contents, sections);
      assert.ok(sections.length >= 3);

      const waits = await keyWaits();
      const screen = await screenRows(page);
      const scrolled = () => page.evaluate(() => document.getElementById('guide').scrollTop);
      for (const key of ['PageDown', 'ArrowDown', 'Space', 'End']) {
        const before = await scrolled();
        await page.keyboard.press(key);
        await page.waitForFunction((b) => document.getElementById('guide').scrollTop !== b, before);
      }
      await page.keyboard.press('Home');
      await page.waitForFunction(() => document.getElementById('guide').scrollTop === 0);
      await page.waitForTimeout(200);
      assert.equal(await keyWaits(), waits, 'a scrolling key reached the game');
      assert.deepEqual(await screenRows(page), screen);

      // A link of the contents takes the focus to its section.
      await page.click('#guide nav li:last-child a');
      assert.equal(await page.evaluate(() => document.activeElement.textContent), sections.at(-1));

      await page.keyboard.press('Escape');
      assert.equal(await page.isVisible('#guide'), false);
      assert.equal(await focused(), 'screen');
      assert.equal(await keyWaits(), waits, 'Escape reached the game');

      await page.click('#guide-button');
      assert.equal(await focused(), 'guide');
      assert.deepEqual(await violations(page), []);
      await page.focus('#guide-close');
      await page.keyboard.press('Enter');
      assert.equal(await page.isVisible('#guide'), false);
      assert.equal(await focused(), 'screen');
    }));
});

describe('the sound switch', () => {
  it('says to the ear what it shows to the eye', () =>
    withPage({}, async (page) => {
      const state = () => page.evaluate(() => {
        const button = document.getElementById('sound');
        return [button.textContent, button.getAttribute('aria-pressed')];
      });
      assert.deepEqual(await state(), ['Sound: on', 'true']);
      await page.click('#sound');
      assert.deepEqual(await state(), ['Sound: off', 'false']);
      await page.reload();
      await waitForKeyWait(page, 1);
      assert.deepEqual(await state(), ['Sound: off', 'false']);
      await page.click('#sound');
      assert.deepEqual(await state(), ['Sound: on', 'true']);
    }));
});

describe('letters on a touch screen', () => {
  it('typed on its own keyboard into the letters field reach the game, Enter too', () =>
    withPage({
      browser: { hasTouch: true, isMobile: true, viewport: { width: 900, height: 500 } },
      query: '?seed=8',
    }, async (page) => {
      assert.equal(await page.isVisible('#letters'), true);
      await page.locator('#letters').tap();
      // A soft keyboard inserts text without key events: letters leave the title and the
      // welcome, a digit answers the monitor question.
      for (const [text, wait] of [['q', 2], ['Z', 3], ['2', 4], ['1', 5]]) {
        await page.keyboard.insertText(text);
        await waitForKeyWait(page, wait);
      }
      await page.keyboard.press('Enter');
      await waitForKeyWait(page, 6);
      assert.equal((await heard(page)).status, 'Bought offer 1');
      assert.equal(await page.inputValue('#letters'), '');
    }));
});
