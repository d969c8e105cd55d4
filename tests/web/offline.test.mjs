// The page as an installed app: after one visit it starts and plays with the network gone, its
// manifest and icons are what a browser installs, a new version served is noticed without
// disturbing the game that runs, and the bundle holds exactly the files to host.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { cp, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { openBrowser, openPage, pcColours, waitForRow, waitForScreen, withPage } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..', '..');
const pageFolder = path.join(root, 'build', 'web', 'page');
const menuPrompt = /ENTER SELECTION \?/;

// The page's worker has taken it in hand: from now on its files come from the worker's cache.
function kept(page) {
  return page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

// From the title to the year menu of year 1: any key, any key, then colour.
async function playToYearMenu(page) {
  await waitForRow(page, 23, /\(press any key to continue\)/);
  for (const key of ['Space', 'Space', '2']) {
    const waits = await page.evaluate(() => window.capPage.keyWaits);
    await page.keyboard.press(key);
    if (key !== '2') await page.waitForFunction((n) => window.capPage.keyWaits > n, waits);
  }
  await waitForRow(page, 22, menuPrompt);
}

// The files the worker keeps, as it lists them.
async function workerFiles(folder) {
  const worker = await readFile(path.join(folder, 'offline.js'), 'utf8');
  return JSON.parse(/const files = (\[.*\]);/.exec(worker)[1].replaceAll("'", '"'));
}

describe('offline', () => {
  it('after one visit, the page starts and plays to the year menu with the network gone', () =>
    withPage({}, async (page, context) => {
      await kept(page);
      await context.setOffline(true);
      const responses = [];
      page.on('response', (response) => responses.push(response));
      await page.reload();
      await waitForScreen(page);
      await playToYearMenu(page);
      assert.ok(responses.length >= 5, `${responses.length} responses`);
      for (const response of responses) {
        assert.ok(response.fromServiceWorker(), `${response.url()} came from the network`);
      }
      assert.deepEqual(page.errors, []);
    }));

  it('the network is really gone: a browser that never visited cannot open the page', async () => {
    const context = await openBrowser();
    try {
      await context.setOffline(true);
      await assert.rejects(openPage(context), /ERR_INTERNET_DISCONNECTED/);
    } finally {
      await context.close();
    }
  });

  it('keeps every file the page loads, and the worker\'s list is the page folder', () =>
    withPage({ screen: false }, async (page) => {
      const loaded = new Set();
      page.on('response', (response) => loaded.add(new URL(response.url()).pathname.slice(1)));
      await page.reload();
      await page.waitForFunction(() => document.fonts.status === 'loaded' && window.capPage.keyWaits >= 1);
      const files = await workerFiles(pageFolder);
      loaded.delete('');  // the page's address, which the worker answers with index.html
      loaded.delete('offline.js');
      for (const file of loaded) assert.ok(files.includes(file), `${file} is not kept`);
      assert.deepEqual([...files, 'offline.js'].sort(), (await readdir(pageFolder)).sort());
    }));
});

describe('the manifest', () => {
  it('is valid, installable, and in the title screen\'s colours', () =>
    withPage({}, async (page) => {
      await kept(page);
      const session = await page.context().newCDPSession(page);
      const manifest = await session.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const data = JSON.parse(manifest.data);
      assert.equal(data.name, 'CAPITALIUM');
      assert.equal(data.short_name, 'CAPITALIUM');
      assert.equal(data.display, 'standalone');
      // The theme is the border the title screen shows.
      const border = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      const hex = (rgb) => `#${rgb.match(/\d+/g).map((n) => Number(n).toString(16).padStart(2, '0')).join('')}`;
      assert.equal(border, pcColours[1]);
      assert.equal(data.theme_color, hex(border));
      const installability = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installability.installabilityErrors, []);
      // Each icon a PNG of the size it claims, drawn in the border's, the screen's and the
      // title's colours.
      assert.deepEqual(data.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
      for (const icon of data.icons) {
        const bytes = await (await page.request.get(new URL(icon.src, page.url()).href)).body();
        assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
        const size = Number(icon.sizes.split('x')[0]);
        assert.deepEqual([bytes.readUInt32BE(16), bytes.readUInt32BE(20)], [size, size]);
        const paletteAt = bytes.indexOf('PLTE') + 4;
        const palette = [];
        for (let i = 0; i < bytes.readUInt32BE(paletteAt - 8) / 3; ++i) {
          const [r, g, b] = bytes.subarray(paletteAt + 3 * i, paletteAt + 3 * i + 3);
          palette.push(`rgb(${r}, ${g}, ${b})`);
        }
        assert.deepEqual(palette, [pcColours[1], pcColours[0], pcColours[15]]);
      }
    }));
});

// A server of its own for a copy of the page, which the test then changes as a new version.
async function serveCopy() {
  const folder = await mkdtemp(path.join(tmpdir(), 'capitalium-page-'));
  await cp(pageFolder, folder, { recursive: true });
  const types = {
    '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
    '.woff2': 'font/woff2', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  };
  const server = http.createServer(async (request, response) => {
    const name = new URL(request.url, 'http://here').pathname.slice(1) || 'index.html';
    try {
      const body = await readFile(path.join(folder, path.basename(name)));
      response.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream',
        'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    folder,
    url: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await new Promise((resolve) => server.close(resolve));
      await rm(folder, { recursive: true, force: true });
    },
  };
}

describe('a new version', () => {
  it('is noticed while a game runs on, and starts at the next start', async () => {
    const served = await serveCopy();
    const context = await openBrowser();
    try {
      const page = await context.newPage();
      await page.goto(served.url);
      await waitForScreen(page);
      await kept(page);

      // The new version: another page and another worker.
      const index = path.join(served.folder, 'index.html');
      await writeFile(index, (await readFile(index, 'utf8')).replace('<body ', '<body data-version="new" '));
      const worker = path.join(served.folder, 'offline.js');
      await writeFile(worker, (await readFile(worker, 'utf8')).replace(/const version = '/, "$&new-"));

      // The next start is still the old version; meanwhile the new one arrives and is announced,
      // and the game goes on with the code it has.
      await page.reload();
      await waitForScreen(page);
      await waitForRow(page, 23, /\(press any key to continue\)/);
      await page.waitForFunction(() => /new version/.test(document.getElementById('message').textContent));
      assert.equal(await page.getAttribute('body', 'data-version'), null);
      await playToYearMenu(page);
      assert.equal(await page.getAttribute('body', 'data-version'), null);

      // The start after that is the new version, with nothing to announce.
      await page.reload();
      await waitForScreen(page);
      assert.equal(await page.getAttribute('body', 'data-version'), 'new');
      assert.equal(await page.textContent('#message'), '');
    } finally {
      await context.close();
      await served.close();
    }
  });
});

describe('the bundle', () => {
  it('holds exactly the files to host', async () => {
    await promisify(execFile)(path.join(root, 'tools', 'web'), ['--bundle'], { cwd: root });
    const { stdout } = await promisify(execFile)('tar', ['-tzf', path.join(root, 'build', 'web', 'capitalium-web.tar.gz')]);
    const files = [...await workerFiles(pageFolder), 'offline.js'].sort();
    assert.deepEqual(stdout.split('\n').filter(Boolean).sort(), files);
  });
});
