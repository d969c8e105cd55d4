// What the browser tests share: Debian's chromium in a fresh profile, the page served by tools/web
// (its address in CAPITALIUM_WEB_URL), and readers of the screen as the player sees it.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { after, before } from 'node:test';

import { chromium } from 'playwright-core';

export const pageUrl = process.env.CAPITALIUM_WEB_URL;
if (!pageUrl) throw new Error('CAPITALIUM_WEB_URL is not set: run the tests with tests/web/run');

// Debian's chromium, never a downloaded browser, and nothing that reaches out to the network.
const chromiumPath = process.env.CAPITALIUM_CHROMIUM || '/usr/bin/chromium';
const chromiumFlags = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// The sixteen PC colours as the browser reports them.
export const pcColours = [
  'rgb(0, 0, 0)', 'rgb(0, 0, 170)', 'rgb(0, 170, 0)', 'rgb(0, 170, 170)',
  'rgb(170, 0, 0)', 'rgb(170, 0, 170)', 'rgb(170, 85, 0)', 'rgb(170, 170, 170)',
  'rgb(85, 85, 85)', 'rgb(85, 85, 255)', 'rgb(85, 255, 85)', 'rgb(85, 255, 255)',
  'rgb(255, 85, 85)', 'rgb(255, 85, 255)', 'rgb(255, 255, 85)', 'rgb(255, 255, 255)',
];

// A browser with a profile of its own, removed when it closes. Options go to the browser context
// (viewport, touch, reduced motion...); with `profile`, the browser opens that folder and leaves
// it for the caller to remove (a browser closed and opened again).
export async function openBrowser({ profile: given, ...options } = {}) {
  const profile = given ?? (await mkdtemp(path.join(tmpdir(), 'capitalium-web-')));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumFlags,
    acceptDownloads: true,
    viewport: { width: 1280, height: 800 },
    ...options,
  });
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    if (!given) await rm(profile, { recursive: true, force: true });
  };
  return context;
}

// Opens the page (with the query, such as '?seed=4') and waits for the program's first screen.
// Errors of the page's scripts are collected in page.errors.
export async function openPage(context, query = '', { screen = true } = {}) {
  const page = context.pages()[0] ?? (await context.newPage());
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(pageUrl + query);
  if (screen) await waitForScreen(page);
  return page;
}

// An init script is a function run in the page before its own scripts, or [function, argument].
function addInit(context, script) {
  return Array.isArray(script) ? context.addInitScript(script[0], script[1]) : context.addInitScript(script);
}

// Opens a browser (with the context options and init scripts given), opens the page in it (and
// waits for the program's first screen unless screen is false), runs the body with the page and
// closes the browser whatever happens.
export async function withPage({ browser = {}, init = [], query = '', screen = true }, body) {
  const context = await openBrowser(browser);
  try {
    for (const script of init) await addInit(context, script);
    return await body(await openPage(context, query, { screen }), context);
  } finally {
    await context.close();
  }
}

// One browser and page for all the tests of a describe block: { context, page } once it runs.
export function sharedPage({ browser = {}, init = [] } = {}) {
  const shared = {};
  before(async () => {
    shared.context = await openBrowser(browser);
    for (const script of init) await addInit(shared.context, script);
    shared.page = await openPage(shared.context);
  });
  after(() => shared.context.close());
  return shared;
}

// The program's first key wait: its first screen is on the page.
export async function waitForScreen(page) {
  await page.waitForFunction(() => window.capPage && window.capPage.keyWaits >= 1);
}

// The text of the 25 rows, in order.
export function screenRows(page) {
  return page.$$eval('#screen > .row', (rows) => rows.map((row) => row.textContent));
}

// The text of one row (from 1), once it matches the pattern.
export async function waitForRow(page, row, pattern) {
  const handle = await page.waitForFunction(
    ([r, source, flags]) => {
      const text = document.querySelectorAll('#screen > .row')[r - 1].textContent;
      return new RegExp(source, flags).test(text) ? text : null;
    },
    [row, pattern.source, pattern.flags],
  );
  return handle.jsonValue();
}

// The colours the player sees in a cell (row and column from 1): the text's colour, the
// background behind it, and whether the text blinks.
export function cellLook(page, row, column) {
  return page.evaluate(([r, c]) => {
    const rowElement = document.querySelectorAll('#screen > .row')[r - 1];
    let start = 1;
    for (const run of rowElement.children) {
      const length = run.textContent.length;
      if (c < start + length) {
        const text = run.firstElementChild ?? run;
        return {
          character: run.textContent[c - start],
          colour: getComputedStyle(text).color,
          background: getComputedStyle(run).backgroundColor,
          blinks: text.classList.contains('blink'),
        };
      }
      start += length;
    }
    return null;
  }, [row, column]);
}

// Clicks the download button; the name it suggests and the bytes it gives.
export async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return { name: file.suggestedFilename(), bytes: await readFile(await file.path()) };
}

// An init script that records the page's sound: how many audio contexts it made, and every
// oscillator it started with its frequency, start and stop times and the changes of the gain it
// plays through (its fades). window.__sound.gains holds every gain node made, the first being
// the page's master volume.
export function recordSound() {
  const sound = { contexts: 0, gains: [], tones: [] };
  window.__sound = sound;
  const Original = window.AudioContext;
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      sound.contexts += 1;
    }
  };
  const proto = Original.prototype;
  const createGain = proto.createGain;
  proto.createGain = function () {
    const node = createGain.call(this);
    node.gain.changes = [];
    for (const method of ['setValueAtTime', 'linearRampToValueAtTime']) {
      const original = node.gain[method].bind(node.gain);
      node.gain[method] = (value, time) => {
        node.gain.changes.push({ value, time });
        return original(value, time);
      };
    }
    sound.gains.push(node);
    return node;
  };
  const createOscillator = proto.createOscillator;
  proto.createOscillator = function () {
    const node = createOscillator.call(this);
    const tone = { type: null, frequency: null, start: null, stop: null, gain: null };
    const connect = node.connect.bind(node);
    node.connect = (target, ...rest) => {
      if (target.gain && target.gain.changes) tone.gain = target.gain.changes;
      return connect(target, ...rest);
    };
    const start = node.start.bind(node);
    node.start = (when) => {
      tone.type = node.type;
      tone.frequency = node.frequency.value;
      tone.start = when;
      sound.tones.push(tone);
      return start(when);
    };
    const stop = node.stop.bind(node);
    node.stop = (when) => {
      tone.stop = when;
      return stop(when);
    };
    return node;
  };
}

// The tones recorded so far that are heard (rests play through a gain that stays at 0).
export async function heardTones(page) {
  const tones = await page.evaluate(() => window.__sound.tones);
  return tones.filter((tone) => tone.gain.some((change) => change.value > 0));
}

// An init script that notes every timer, interval, animation frame and idle callback the page
// asks for and every time one of them runs, with the time.
export function recordScheduling() {
  const asked = [];
  const ran = [];
  window.__scheduled = { asked, ran };
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
    const original = window[name];
    if (!original) continue;
    window[name] = function (callback, ...rest) {
      asked.push({ name, at: performance.now() });
      const noted = typeof callback === 'function'
        ? function (...args) {
          ran.push({ name, at: performance.now() });
          return callback.apply(this, args);
        }
        : callback;
      return original.call(this, noted, ...rest);
    };
  }
}

// Presses a key as Playwright names it. A character that is not on Playwright's keyboard (é, €)
// is typed the way a keyboard with that character sends it: a key event that carries it.
export async function press(page, key) {
  if (key.length > 1 || /^[\x20-\x7e]$/.test(key)) {
    await page.keyboard.press(key);
    return;
  }
  page.cdp ??= await page.context().newCDPSession(page);
  await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key, text: key, unmodifiedText: key });
  await page.cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key });
}
