// The golden transcripts of tests/transcripts, read for the page: a seeded game's keys and the
// whole screen the player must see at each key wait, rebuilt from the rows a transcript lists
// (only those that changed), and the high-score table's bytes before and after.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const goldenFolder = path.join(here, '..', 'transcripts', 'golden');

// Function and cursor keys by their PC scan codes, as the browser names them.
const keysByScan = {
  59: 'F1', 60: 'F2', 61: 'F3', 62: 'F4', 63: 'F5', 64: 'F6', 65: 'F7', 66: 'F8', 67: 'F9',
  68: 'F10', 133: 'F11', 134: 'F12', 71: 'Home', 72: 'ArrowUp', 73: 'PageUp', 75: 'ArrowLeft',
  77: 'ArrowRight', 79: 'End', 80: 'ArrowDown', 81: 'PageDown', 82: 'Insert', 83: 'Delete',
};
const namedKeys = { space: 'Space', enter: 'Enter', backspace: 'Backspace', escape: 'Escape' };
// Tab moves between the page's controls, as everywhere on the web: it never reaches the game.
const keysThePageKeeps = new Set(['code 9']);

// The key as Playwright presses it, or null for one the page leaves to the browser.
function browserKey(name) {
  if (keysThePageKeeps.has(name)) return null;
  if (name in namedKeys) return namedKeys[name];
  let match = /^'(.)'$/.exec(name);
  if (match) return match[1];
  match = /^ext (\d+)$/.exec(name);
  if (match && keysByScan[match[1]]) return keysByScan[match[1]];
  throw new Error(`a key the page cannot type: ${name}`);
}

function hexBytes(lines) {
  return Buffer.from(lines.join(' ').split(/\s+/).filter(Boolean).map((pair) => parseInt(pair, 16)));
}

// The length of a tone in the transcripts' clock ticks.
const ticksPerSecond = 18.2;

// { seed, scoresBefore (Buffer or null), steps, sounds, scoresAfter }: each step is a key wait
// with the whole screen ({ look, rows }) shown at it and the key typed after it (none after the
// last); the sounds are the beeps ({ beep: true }), tones ({ frequency, seconds }) and music
// strings ({ music }, whose tones only the program's reader knows: musicAsTones) in order.
export async function readTranscript(name) {
  const text = await readFile(path.join(goldenFolder, name), 'utf8');
  const [header, body] = text.split('\n---\n');
  assert.ok(body !== undefined, `${name}: not a transcript`);
  const transcript = { name, seed: null, scoresBefore: null, steps: [], sounds: [], scoresAfter: null };
  const headerLines = header.split('\n');
  const before = headerLines.indexOf('scores before');
  if (before >= 0) transcript.scoresBefore = hexBytes(headerLines.slice(before + 1));
  transcript.seed = Number(/^seed (\d+)$/m.exec(header)[1]);

  const lines = body.split('\n');
  const rows = new Array(25).fill('');
  let look = '';
  let keptKey = false;
  for (let i = 0; i < lines.length; ++i) {
    const line = lines[i];
    if (line.startsWith('wait ')) {
      // Any wait, a pause too, lists the rows changed since the wait before it.
      if (!line.endsWith(' (unchanged)')) {
        look = lines[++i];
        while (/^[ \d]\d\|/.test(lines[i + 1] ?? '')) {
          const row = lines[++i];
          rows[Number(row.slice(0, 2)) - 1] = row.slice(3);
        }
      }
      if (!line.startsWith('wait key')) continue;
      if (keptKey) {
        // The key before was one the page keeps: the game never sees it, so it must have been
        // one the game refused without a change.
        assert.equal(line, 'wait key (unchanged)', `${name}: a kept key changed the screen`);
        keptKey = false;
        continue;
      }
      transcript.steps.push({ look, rows: rows.slice(), key: null });
    } else if (line.startsWith('key ')) {
      const key = browserKey(line.slice(4));
      if (key === null) keptKey = true;
      else transcript.steps.at(-1).key = key;
    } else if (line === 'beep') {
      // A key the page keeps is never refused by the game, so it never beeps.
      if (!keptKey) transcript.sounds.push({ beep: true });
    } else if (line.startsWith('tone ')) {
      const [, frequency, ticks] = line.split(' ').map(Number);
      transcript.sounds.push({ frequency, seconds: ticks / ticksPerSecond });
    } else if (line.startsWith('music ')) {
      transcript.sounds.push({ music: line.slice('music '.length) });
    } else if (line === 'scores after') {
      transcript.scoresAfter = hexBytes(lines.slice(i + 1));
      break;
    }
  }
  // The last wait is the one the keys ran out at.
  assert.equal(transcript.steps.at(-1).key, null, `${name}: ends on a key`);
  return transcript;
}

// The sounds with each music string replaced by the tones it makes, read by the page's own music
// reader (exported by the program for this), not a second one here. The reader keeps its
// settings from string to string, so all the strings are read in order by one that starts as
// the game's did. A tone of no length is dropped, as the page's speaker drops it.
export async function musicAsTones(page, sounds) {
  const strings = sounds.filter((sound) => 'music' in sound).map((sound) => sound.music);
  if (strings.length === 0) return sounds;
  const tunes = await page.evaluate((texts) => texts.map((text) => {
    const bytes = new TextEncoder().encode(text);
    HEAPU8.set(bytes, Module._capPageMusicText(bytes.length));
    const count = Module._capPageReadMusic();
    return Array.from({ length: count }, (_, index) => ({
      frequency: Module._capPageMusicFrequency(index), seconds: Module._capPageMusicSeconds(index),
    }));
  }), strings);
  let next = 0;
  return sounds.flatMap((sound) => {
    if (!('music' in sound)) return [sound];
    const tones = tunes[next++];
    assert.ok(tones.length > 0, `the music string ${sound.music} makes no tone`);
    return tones.filter((tone) => tone.seconds > 0).map((tone) => ({ ...tone, music: sound.music }));
  });
}

// The screen on the page in the transcripts' notation: each row's text between bars with its
// colour runs (foreground in hex, background, "*" when blinking, length), and the border and
// cursor.
export function pageScreen(page) {
  return page.evaluate(() => {
    const rows = [...document.querySelectorAll('#screen > .row')].map((row) => {
      const cells = [];
      for (const run of row.children) {
        const [, foreground, background] = /f(\d+) b(\d+)/.exec(run.className);
        const blink = run.querySelector('.blink') !== null;
        for (const character of run.textContent) cells.push([Number(foreground), Number(background), blink]);
      }
      let runs = '';
      for (let start = 0; start < cells.length;) {
        let end = start;
        while (end < cells.length && String(cells[end]) === String(cells[start])) ++end;
        const [foreground, background, blink] = cells[start];
        runs += ` ${foreground.toString(16)}${background}${blink ? '*' : ''}:${end - start}`;
        start = end;
      }
      return `${row.textContent}|${runs}`;
    });
    const cursor = document.getElementById('cursor');
    const style = cursor.style;
    const look = `border ${document.body.dataset.border}, cursor ` +
      `${Number(style.getPropertyValue('--row')) + 1},${Number(style.getPropertyValue('--column')) + 1} ` +
      `${cursor.hidden ? 'hidden' : 'shown'}`;
    return { look, rows };
  });
}

// Waits until the program has waited for a key `count` times since the page loaded.
export async function waitForKeyWait(page, count) {
  await page.waitForFunction((n) => window.capPage && window.capPage.keyWaits >= n, count,
    { polling: 'raf', timeout: 60000 });
  assert.equal(await page.evaluate(() => window.capPage.keyWaits), count, 'the game waited for a key too often');
}

// Replays the steps from the page's first key wait: at each, the page must show the transcript's
// screen; then its key is typed. Stops after `keys` keys (all by default) at the wait that
// follows them, and returns the steps played.
export async function replay(page, transcript, { keys = Infinity } = {}) {
  const steps = transcript.steps.slice(0, Math.min(keys, transcript.steps.length - 1) + 1);
  for (const [index, step] of steps.entries()) {
    await waitForKeyWait(page, index + 1);
    const shown = await pageScreen(page);
    const context = `${transcript.name}, key wait ${index + 1}`;
    assert.equal(shown.look, step.look, context);
    assert.deepEqual(shown.rows, step.rows, context);
    if (index < steps.length - 1) await page.keyboard.press(step.key);
  }
  return steps;
}
