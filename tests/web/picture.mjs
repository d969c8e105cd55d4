// The page's picture for the README: the year menu of year 1 of the colour transcript's seeded
// game, just after its first purchase, as headless chromium shows it.
//
//   CAPITALIUM_WEB_URL=http://127.0.0.1:PORT/ node tests/web/picture.mjs OUTPUT.png
// (tests/web/run --picture OUTPUT.png does it with a server of its own.)
import { openBrowser } from './support.mjs';
import { readTranscript, replay } from './transcript.mjs';

const output = process.argv[2];
if (!output) throw new Error('name the PNG file to write');

const game = await readTranscript('colour_twenty_years.txt');
// The first screen of the year menu whose balance changed: past the title, the welcome, the
// monitor question, a refused key and the first purchase.
const inMenu = (step) => step.rows[21].includes('ENTER SELECTION');
const keys = game.steps.findIndex((step, i) => i > 0 && inMenu(step) && inMenu(game.steps[i - 1]) &&
  step.rows[1] !== game.steps[i - 1].rows[1]);
if (keys < 0) throw new Error('no purchase in the first year menu');
const context = await openBrowser({ viewport: { width: 1024, height: 640 } });
try {
  const page = await context.newPage();
  await page.goto(`${process.env.CAPITALIUM_WEB_URL}?seed=${game.seed}`);
  await replay(page, game, { keys });
  await page.evaluate(() => document.fonts.ready);
  await page.screenshot({ path: output });
  console.log(`tests/web: wrote ${output}`);
} finally {
  await context.close();
}
