// The page's figures, printed (goals, not tests): its bytes, how soon the first screen shows, and
// the processor time of a page that waits for a key, read through the DevTools protocol.
import { openBrowser, openPage, pageUrl } from './support.mjs';

const loads = 5;
const idleSeconds = 5;
// Long enough after loading for the browser's own late work to be over (compiling, fonts, and a
// check of its own five seconds after the last load).
const settleMs = 7000;

async function pageBytes() {
  const context = await openBrowser();
  try {
    const page = await context.newPage();
    const files = [];
    page.on('response', async (response) => {
      const body = await response.body().catch(() => Buffer.alloc(0));
      files.push([new URL(response.url()).pathname, body.length]);
    });
    await page.goto(pageUrl);
    await page.waitForFunction(() => document.fonts.status === 'loaded' &&
      window.capPage && window.capPage.keyWaits >= 1);
    await page.waitForLoadState('networkidle');
    // With what an install and the offline worker fetch besides: the whole page as hosted.
    const worker = await (await page.request.get(new URL('offline.js', pageUrl).href)).text();
    const hosted = [...JSON.parse(/const files = (\[.*\]);/.exec(worker)[1].replaceAll("'", '"')), 'offline.js'];
    for (const name of hosted) {
      if (files.some(([path]) => path === `/${name}` || (name === 'index.html' && path === '/'))) continue;
      const body = await (await page.request.get(new URL(name, pageUrl).href)).body();
      files.push([`/${name}`, body.length]);
    }
    return files.sort((a, b) => b[1] - a[1]);
  } finally {
    await context.close();
  }
}

// Milliseconds from the start of loading to the first screen, for fresh loads.
async function firstScreen() {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const context = await openBrowser();
    try {
      const page = await openPage(context);
      times.push(await page.evaluate(() => performance.getEntriesByName('first-screen')[0].startTime));
    } finally {
      await context.close();
    }
  }
  return times.sort((a, b) => a - b);
}

// Main-thread task time (less the DevTools protocol's own) and the page process's processor time
// over the idle seconds, the page having reached its key wait after the keys given, each typed at
// a key wait.
async function idle(label, url, { keys = [], ...options } = {}) {
  const context = await openBrowser(options);
  try {
    const page = await context.newPage();
    await page.goto(url);
    for (const [index, key] of keys.entries()) {
      await page.waitForFunction((n) => window.capPage && window.capPage.keyWaits >= n, index + 1);
      await page.keyboard.press(key);
    }
    await page.waitForTimeout(settleMs);
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable');
    const metrics = async () => Object.fromEntries(
      (await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const before = await metrics();
    await page.waitForTimeout(idleSeconds * 1000);
    const after = await metrics();
    const ms = (name) => (after[name] - before[name]) * 1000;
    const task = ms('TaskDuration') - ms('DevToolsCommandDuration');
    console.log(`  ${label}: main-thread tasks ${task.toFixed(2)} ms, ` +
      `page process ${ms('ProcessTime').toFixed(0)} ms of processor time`);
  } finally {
    await context.close();
  }
}

const files = await pageBytes();
const total = files.reduce((sum, [, size]) => sum + size, 0);
console.log(`page bytes: ${total} (${(total / 1024).toFixed(1)} KiB) in ${files.length} files`);
for (const [name, size] of files) console.log(`  ${name} ${size}`);

const times = await firstScreen();
console.log(`first screen after loading: median ${times[Math.floor(loads / 2)].toFixed(0)} ms ` +
  `(${times.map((t) => t.toFixed(0)).join(', ')})`);

console.log(`processor time over ${idleSeconds} s waiting for a key:`);
await idle('an empty page, for comparison', 'about:blank');
await idle('the title without blinking (reduced motion)', pageUrl, { reducedMotion: 'reduce' });
await idle('the title', pageUrl);
// Past the title, the welcome and the monitor question: the cursor blinks at the year menu's
// prompt, and the keys have started the sound, which has fallen quiet since.
await idle('the year menu, its cursor blinking, the sound started', pageUrl,
  { keys: ['Space', 'Space', '2'] });
// The same with reduced motion, side by side: what the blink costs is the difference.
await idle('the year menu, its cursor still (reduced motion), the sound started', pageUrl,
  { keys: ['Space', 'Space', '2'], reducedMotion: 'reduce' });
