// The page side of the program, put in front of the program's own script at build time. It draws
// the 80 x 25 screen the program sends as rows of real text, hands keys to the program's one
// asynchronous wait, plays its tones through WebAudio and keeps its files in the browser's
// storage. Between a key wait and the next key nothing of it runs but the blink: no polling, no
// animation frame, and while anything blinks one class change every half second.
//
// emscripten's script optimiser of this version drops destructuring declarations it believes
// unused: write plain assignments.

// ?seed=N in the address is the program's --seed N.
Module['arguments'] = (() => {
  const seed = new URLSearchParams(window.location.search).get('seed');
  return seed === null ? [] : ['--seed', seed];
})();

// The unfinished game is kept in this tab's storage only while the tab holds the browser's lock
// on it, so that two tabs never write one game. The program starts once the answer is known.
var capGameLock = { held: true };
Module['preRun'] = [].concat(Module['preRun'] || [], [() => {
  if (!navigator.locks) return;  // no locks here: one tab is all anyone can tell apart
  addRunDependency('game-lock');
  navigator.locks.request('capitalium-unfinished-game', { ifAvailable: true }, (lock) => {
    capGameLock.held = lock !== null;
    removeRunDependency('game-lock');
    // Held until the tab goes.
    return lock === null ? undefined : new Promise(() => {});
  }).catch(() => {
    capGameLock.held = false;
    removeRunDependency('game-lock');
  });
}]);

var capPage = (() => {
  const rows = 25;
  const columns = 80;
  // The screen font's advance and line height in ems (DejaVu Sans Mono: 1233 and 1901 + 483
  // units of 2048). A line as tall as the font makes box and block characters join up.
  const advance = 1233 / 2048;
  const lineHeight = 2384 / 2048;
  const keyBufferSize = 64;
  // Tones are placed this far ahead of the audio clock so that the first one is not cut.
  const audioLead = 0.02;
  const largestFile = 64 * 1024;
  const storagePrefix = 'file:';
  const journalName = 'journal';
  let abandoned = false;
  const mutedKey = 'sound-muted';

  // Function and cursor keys with their PC scan codes; the middle key of the number pad without
  // Num Lock is "Clear".
  const extendedKeys = {
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    F11: 133, F12: 134, Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, Clear: 76,
    ArrowRight: 77, End: 79, ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };
  const controlKeys = { Enter: 13, Backspace: 8, Escape: 27 };

  const element = (id) => document.getElementById(id);
  const screenElement = element('screen');
  const cursorElement = document.createElement('div');
  const announcers = [...document.querySelectorAll('#speech .announcer')];
  const statusLine = element('status');
  const readButton = element('read-screen');
  const lettersInput = element('letters');
  const message = element('message');
  const touchKeys = element('touch-keys');
  const controls = element('controls');
  const help = element('help');
  const soundButton = element('sound');
  const downloadButton = element('download');
  const newGameButton = element('new-game');
  const loadButton = element('load');
  const fileInput = element('load-file');
  const guide = element('guide');
  const guideButton = element('guide-button');
  const guideClose = element('guide-close');

  const rowElements = [];
  for (let r = 0; r < rows; ++r) {
    const row = document.createElement('div');
    row.className = 'row';
    row.textContent = ' '.repeat(columns);
    rowElements.push(row);
    screenElement.append(row);
  }
  // A row's worth of characters, never shown, to measure the font's advance with.
  const measure = document.createElement('span');
  measure.id = 'measure';
  measure.setAttribute('aria-hidden', 'true');
  measure.textContent = '\u2588'.repeat(columns);
  screenElement.append(measure);
  cursorElement.id = 'cursor';
  cursorElement.setAttribute('aria-hidden', 'true');
  cursorElement.hidden = true;
  screenElement.append(cursorElement);

  // ---- The screen

  // Two numbers a cell, its character and its colours, as the program last sent them.
  const shownCells = new Uint16Array(rows * columns * 2);
  const rowTexts = new Array(rows).fill(' '.repeat(columns));
  // Whether each row holds blinking text.
  const rowBlinks = new Array(rows).fill(false);
  const cursor = { row: 1, column: 1, shown: false };
  let presented = false;

  // One span for each run of cells in the same colours. A blinking run keeps its background on
  // the outer span and fades only its text, as the PC blinks the foreground.
  function drawRow(cells, r) {
    const fragment = document.createDocumentFragment();
    const base = r * columns * 2;
    let text = '';
    let blinks = false;
    for (let start = 0; start < columns;) {
      const attribute = cells[base + start * 2 + 1];
      let end = start;
      let run = '';
      while (end < columns && cells[base + end * 2 + 1] === attribute) {
        run += String.fromCharCode(cells[base + end * 2]);
        ++end;
      }
      const span = document.createElement('span');
      span.className = `f${attribute & 15} b${(attribute >> 4) & 7}`;
      if (attribute & 0x80) {
        blinks = true;
        const inner = document.createElement('span');
        inner.className = 'blink';
        inner.textContent = run;
        span.append(inner);
      } else {
        span.textContent = run;
      }
      fragment.append(span);
      text += run;
      start = end;
    }
    rowElements[r].replaceChildren(fragment);
    rowTexts[r] = text;
    rowBlinks[r] = blinks;
  }

  // The program sends only the cells that changed, three numbers each: the place (0 to 1999),
  // the character and the colours. Each row they fall in is drawn again whole.
  function present(changes, border, cursorRow, cursorColumn, cursorShown) {
    const changedRows = new Set();
    for (let i = 0; i < changes.length; i += 3) {
      const place = changes[i];
      shownCells[place * 2] = changes[i + 1];
      shownCells[place * 2 + 1] = changes[i + 2];
      changedRows.add(Math.floor(place / columns));
    }
    for (const r of changedRows) drawRow(shownCells, r);
    document.body.dataset.border = String(border & 7);
    cursor.row = cursorRow;
    cursor.column = cursorColumn;
    cursor.shown = cursorShown;
    cursorElement.hidden = !cursorShown;
    cursorElement.style.setProperty('--row', String(cursorRow - 1));
    cursorElement.style.setProperty('--column', String(cursorColumn - 1));
    const under = (cursorRow - 1) * columns + (cursorColumn - 1);
    cursorElement.className = `f${shownCells[under * 2 + 1] & 15}`;
    updateBlinking();
    if (!presented) {
      presented = true;
      performance.mark('first-screen');
      keepForOffline();
    }
  }

  // The PC blinks the text, not its background, and the cursor. Both turn off and on together by
  // one class on the screen every half period, and only while something blinks: an animation
  // would have the browser draw a frame sixty times a second to show two changes. Where the
  // system asks for reduced motion nothing blinks.
  const blinkHalfPeriodMs = 530;
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  let blinkTimer = null;

  function updateBlinking() {
    const blinking = !reducedMotion.matches && (cursor.shown || rowBlinks.includes(true));
    if (blinking && blinkTimer === null) {
      blinkTimer = setInterval(() => screenElement.classList.toggle('blink-off'), blinkHalfPeriodMs);
    } else if (!blinking && blinkTimer !== null) {
      clearInterval(blinkTimer);
      blinkTimer = null;
      screenElement.classList.remove('blink-off');
    }
  }
  reducedMotion.addEventListener('change', updateBlinking);

  // The largest whole cell, in the screen's own pixels, that lets the screen and the page's
  // controls fit the window.
  function fit() {
    // The line of help under the screen wraps to the screen's width: a second pass sizes the
    // screen for the lines it takes at the first pass's width.
    document.body.style.setProperty('--guide-beside', `${guideWidthBeside()}px`);
    fitOnce();
    fitOnce();
  }

  // The open guide stands beside the screen where the window leaves the screen room enough for
  // it (the screen then shrinks to fit), and over the screen in a narrow window.
  const narrowestScreen = 480;
  function guideWidthBeside() {
    if (guide.hidden) return 0;
    const width = guide.offsetWidth;
    return window.innerWidth - width >= narrowestScreen ? width : 0;
  }

  function fitOnce() {
    const ratio = window.devicePixelRatio || 1;
    const margin = 8;
    const gap = 6;
    const below = statusLine.offsetHeight + gap + controls.offsetHeight + gap + help.offsetHeight + gap +
      (touchKeys.hidden ? 0 : touchKeys.offsetHeight + gap);
    const width = (window.innerWidth - 2 * margin - guideWidthBeside()) * ratio;
    const height = (window.innerHeight - 2 * margin - below) * ratio;
    // The widest whole cell whose whole row height still fits 25 rows in.
    let cellWidth = Math.max(4, Math.floor(width / columns));
    while (cellWidth > 4 && Math.floor(cellWidth * lineHeight / advance) * rows > height) --cellWidth;
    const cellHeight = Math.floor(cellWidth * lineHeight / advance);
    const style = document.documentElement.style;
    style.setProperty('--cell-width', `${cellWidth / ratio}px`);
    style.setProperty('--cell-height', `${cellHeight / ratio}px`);
    style.setProperty('--font-size', `${cellWidth / ratio / advance}px`);
    // The browser rounds the font's size, so its glyphs come out a little narrower or wider than
    // the cell: the spacing between letters takes up the difference, and columns stay exact.
    style.setProperty('--letter-spacing', '0px');
    const drift = cellWidth / ratio - measure.getBoundingClientRect().width / columns;
    style.setProperty('--letter-spacing', `${drift}px`);
  }

  // ---- Keys

  // Each key typed and not yet taken: { key, repeat }, repeat when the browser sent it for a key
  // held down.
  const keys = [];
  let keyWaiter = null;
  // Ends the program's key wait whether or not a key is there (a file loaded under its screen).
  let wakeWaiter = null;

  function pushKey(codePoint, scan, repeat = false) {
    startAudio();
    if (keys.length >= keyBufferSize) return;
    keys.push({ key: codePoint * 256 + scan, repeat });
    if (keyWaiter !== null) keyWaiter();
  }

  // The key an event stands for, or null for one left to the browser: shortcuts with Ctrl, Alt
  // or the system key (copy, zoom, reload), Tab (moving between the page's controls) and keys
  // still being composed.
  function keyOf(event) {
    if (event.isComposing) return null;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if ((event.ctrlKey || event.altKey || event.metaKey) && !altGraph) return null;
    if (event.key in controlKeys) return [controlKeys[event.key], 0];
    if (event.key in extendedKeys) return [0, extendedKeys[event.key]];
    const characters = [...event.key];
    if (characters.length === 1) return [characters[0].codePointAt(0), 0];
    return null;
  }

  // Keys that scroll the guide while it has the focus.
  const scrollingKeys = new Set([
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', ' ',
  ]);

  function onKeyDown(event) {
    const target = event.target;
    // Alt+R reads the whole screen again; the game never takes a key with Alt.
    if (event.altKey && !event.ctrlKey && !event.metaKey && event.code === 'KeyR') {
      event.preventDefault();
      readAgain();
      return;
    }
    if (guide.contains(target)) {
      if (event.key === 'Escape') {
        event.preventDefault();
        showGuide(false);
        return;
      }
      // The guide scrolls; its links and close button work as links and buttons do.
      if (scrollingKeys.has(event.key) && !event.altKey && !event.ctrlKey) return;
    }
    // The letters field sends what is typed in it, Enter too, to the game.
    if (target === lettersInput && event.key === 'Enter') {
      event.preventDefault();
      pushKey(controlKeys.Enter, 0);
      return;
    }
    const onControl = target instanceof HTMLButtonElement || target instanceof HTMLAnchorElement ||
      (target instanceof HTMLInputElement && target !== lettersInput);
    // Enter and Space work the page's button or link that has the focus.
    if (onControl && (event.key === 'Enter' || event.key === ' ')) return;
    const key = keyOf(event);
    if (key === null) return;
    event.preventDefault();
    pushKey(key[0], key[1], event.repeat);
  }

  function showTouchKeys() {
    if (!touchKeys.hidden) return;
    touchKeys.hidden = false;
    fit();
  }

  function onTouchKey(event) {
    const button = event.target.closest('button');
    if (button === null) return;
    const name = button.dataset.key;
    if (name in controlKeys) pushKey(controlKeys[name], 0);
    else pushKey(name.codePointAt(0), 0);
  }

  // Text typed in the letters field (a touch screen's own keyboard) goes to the game a character
  // at a time; the field stays empty.
  function onLetters() {
    for (const character of lettersInput.value) pushKey(character.codePointAt(0), 0);
    lettersInput.value = '';
  }

  // ---- Speech and the status line

  // How many times the program has waited for a key with none typed ahead: a new screen (or the
  // same one again, after a refused key) is there for the player each time.
  let keyWaits = 0;
  let wholeScreen = '';
  let announcer = 0;

  // Two live regions take turns, so that the same words said twice (a second refused key) are
  // heard twice.
  function announce(text) {
    if (text === '') return;
    announcers[announcer].textContent = '';
    announcer = 1 - announcer;
    announcers[announcer].textContent = text;
  }

  // At each key wait, from the program: the outcome of the last action for the status line, what
  // a screen reader says now, and the whole screen for reading it again.
  function speak(status, now, whole) {
    statusLine.textContent = status;
    wholeScreen = whole;
    announce(now);
  }

  function readAgain() {
    announce(wholeScreen);
  }

  // Throws away the repeats of a held key at the front of the keys, for a program that asks for
  // a key pressed anew.
  function dropRepeats(pressOnly) {
    if (!pressOnly) return;
    while (keys.length > 0 && keys[0].repeat) keys.shift();
  }

  // Resolves when a key is there (forKey; with pressOnly, a key that is not a repeat) or when the
  // page's clock reaches untilMs (0 or more). A key wait sets no timer: the next key event ends
  // it, and a repeat that does not count leaves it waiting.
  function wait(untilMs, forKey, pressOnly) {
    if (forKey) keyWaits += 1;
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        if (timer !== null) clearTimeout(timer);
        keyWaiter = null;
        wakeWaiter = null;
        resolve();
      };
      if (forKey) {
        wakeWaiter = done;
        const check = () => {
          dropRepeats(pressOnly);
          if (keys.length > 0) done();
        };
        keyWaiter = check;
        check();
        if (keyWaiter === null) return;
      }
      if (untilMs >= 0) timer = setTimeout(done, Math.max(0, untilMs - performance.now()));
    });
  }

  // The next key, or -1 when none is there.
  function takeKey(pressOnly) {
    dropRepeats(pressOnly);
    return keys.length > 0 ? keys.shift().key : -1;
  }

  function dropKeys() {
    keys.length = 0;
  }

  // ---- Sound

  let audio = null;
  let muted = false;

  function readMuted() {
    try {
      return window.localStorage.getItem(mutedKey) === '1';
    } catch (error) {
      return false;
    }
  }

  function showMuted() {
    // The button is pressed while the sound is on, as its words say.
    soundButton.textContent = muted ? 'Sound: off' : 'Sound: on';
    soundButton.setAttribute('aria-pressed', String(!muted));
    if (audio !== null) audio.master.gain.value = muted ? 0 : 1;
  }

  // Browsers let sound start only from a key or a tap; until then tones are silent.
  function startAudio() {
    if (audio !== null) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const context = new Context();
    const master = context.createGain();
    master.connect(context.destination);
    audio = { context, master, end: 0, sounding: 0, beep: null };
    // A context starts running, and a running one keeps the audio thread busy even in silence:
    // it sleeps until the first tone.
    context.suspend();
    showMuted();
  }

  // A square wave that fades in and out over the ramp. The context is suspended whenever nothing
  // sounds, so that a page waiting for a key keeps no audio thread busy.
  function schedule(frequency, start, end, level, ramp) {
    const context = audio.context;
    const oscillator = context.createOscillator();
    const envelope = context.createGain();
    const audible = frequency > 0 && frequency < context.sampleRate / 2;
    const fade = Math.min(ramp, (end - start) / 2);
    oscillator.type = 'square';
    oscillator.frequency.value = audible ? frequency : 440;
    envelope.gain.setValueAtTime(0, start);
    if (audible) {
      envelope.gain.linearRampToValueAtTime(level, start + fade);
      envelope.gain.setValueAtTime(level, end - fade);
      envelope.gain.linearRampToValueAtTime(0, end);
    }
    oscillator.connect(envelope).connect(audio.master);
    const sound = { oscillator, envelope, end, fade };
    oscillator.onended = () => {
      if (audio.beep === sound) audio.beep = null;
      oscillator.disconnect();
      envelope.disconnect();
      audio.sounding -= 1;
      if (audio.sounding === 0) context.suspend();
    };
    audio.sounding += 1;
    if (context.state === 'suspended') context.resume();
    oscillator.start(start);
    oscillator.stop(end);
    return sound;
  }

  // Ends a sound early at the time, fading it out as it would have at its end.
  function cut(sound, at) {
    if (at >= sound.end) return;
    const from = Math.max(at - sound.fade, audio.context.currentTime);
    const gain = sound.envelope.gain;
    // Where the browser cannot hold the level, the fade starts from the last change before it.
    if (gain.cancelAndHoldAtTime) gain.cancelAndHoldAtTime(from);
    else gain.cancelScheduledValues(from);
    gain.linearRampToValueAtTime(0, at);
    sound.oscillator.stop(at);
    sound.end = at;
  }

  // A tone of the speaker (frequency 0 is a rest): it starts when the one before it ends.
  function tone(frequency, seconds, level, ramp) {
    if (audio === null || !(seconds > 0)) return;
    const start = Math.max(audio.context.currentTime + audioLead, audio.end);
    audio.end = start + seconds;
    schedule(frequency, start, audio.end, level, ramp);
  }

  // The beep sounds at once, over whatever tune plays. Beeps never pile up: as on the PC's one
  // speaker, a new beep cuts short the one still sounding.
  function beep(frequency, seconds, level, ramp) {
    if (audio === null) return;
    const start = audio.context.currentTime + audioLead;
    if (audio.beep !== null) cut(audio.beep, start);
    audio.beep = schedule(frequency, start, start + seconds, level, ramp);
  }

  // ---- Playing offline

  // The worker (offline.js) keeps the page's files from the first visit on. Registered once the
  // first screen shows, so that it never slows it. A worker that takes over from another has
  // brought a new version: this page runs on with the code it has, and the player learns that
  // the next start brings the new one. Where the browser refuses workers (a private window, a
  // page from the disk) the page plays as before, online.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    const previous = navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (previous !== null) {
        say('A new version of the page is ready: it starts the next time the page is opened.');
      }
    });
    navigator.serviceWorker.register('offline.js').catch(() => {});
  }

  // ---- Files in the browser's storage

  let offeredFile = null;
  let downloadUrl = null;
  // Files the browser refused to store, kept for as long as the page is open so that the game
  // goes on with them and Download still gives them.
  const keptInMemory = new Map();
  // The release of the lock this page holds on a file, while the program changes it.
  let heldLock = null;

  function say(text) {
    message.textContent = text;
  }

  function storedText(name) {
    return window.localStorage.getItem(storagePrefix + name);
  }

  function decode(text) {
    const binary = window.atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function encode(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return window.btoa(binary);
  }

  // The bytes stored under the name; null when there are none, undefined when the storage
  // cannot be read (forbidden, or damaged beyond decoding).
  function readBlob(name) {
    if (keptInMemory.has(name)) return keptInMemory.get(name);
    try {
      const text = storedText(name);
      return text === null ? null : decode(text);
    } catch (error) {
      return undefined;
    }
  }

  // Whether the browser takes a file of the size under the name, found out by storing that
  // much beside it: storage that is full or forbidden says so before the player types anything.
  function storageTakes(name, size) {
    const probe = `${storagePrefix}${name}.probe`;
    try {
      window.localStorage.setItem(probe, 'x'.repeat(Math.ceil(size / 3) * 4 + 172));
      window.localStorage.removeItem(probe);
      return true;
    } catch (error) {
      return false;
    }
  }

  const keptOnlyHere = (name) => `The browser will not store ${name}: it is kept only while this page is open. ` +
    `Download ${name} to keep it, or free some of this site's storage.`;

  function blobSize(name) {
    const bytes = readBlob(name);
    if (bytes === null) {
      if (!storageTakes(name, 0)) say(keptOnlyHere(name));
      return -1;
    }
    if (bytes === undefined) {
      say(`${name} in this browser's storage cannot be read. Load… a ${name} in its place, ` +
        'or clear this site\'s data to start a new one.');
      return -2;
    }
    if (!keptInMemory.has(name) && !storageTakes(name, bytes.length)) say(keptOnlyHere(name));
    return bytes.length;
  }

  function blobRead(name, into) {
    const bytes = readBlob(name);
    if (!bytes || bytes.length !== into.length) return -1;
    into.set(bytes);
    return bytes.length;
  }

  // Replaces the file whole. When the browser refuses (storage full or forbidden), the file is
  // kept in the page instead, and the message line says so.
  function blobWrite(name, bytes) {
    // An abandoned game is not written back by a tune that ends before the page reloads.
    if (abandoned && name === journalName) return false;
    try {
      window.localStorage.setItem(storagePrefix + name, encode(bytes));
      keptInMemory.delete(name);
    } catch (error) {
      // The unfinished game is no file the player keeps or downloads: the game itself says
      // that it cannot be kept for later.
      if (name === journalName) return false;
      keptInMemory.set(name, bytes.slice());
      say(keptOnlyHere(name));
    }
    return true;
  }

  // Takes the lock on the file that the page's other tabs take to change it: 1 when held, 0
  // when another tab holds it, -1 when the browser has no such locks.
  function lockBlob(name) {
    if (!navigator.locks) return Promise.resolve(-1);
    return new Promise((resolve) => {
      navigator.locks.request(storagePrefix + name, { ifAvailable: true }, (lock) => {
        if (lock === null) {
          resolve(0);
          return undefined;
        }
        const held = new Promise((release) => { heldLock = release; });
        resolve(1);
        return held;
      }).catch(() => resolve(-1));
    });
  }

  function unlockBlob() {
    if (heldLock === null) return;
    heldLock();
    heldLock = null;
  }

  function offerBlob(name) {
    offeredFile = name;
    downloadButton.textContent = `Download ${name}`;
    loadButton.textContent = `Load ${name}…`;
    downloadButton.hidden = false;
    loadButton.hidden = false;
    fit();
  }

  function download() {
    const bytes = readBlob(offeredFile);
    if (!bytes) {
      say(bytes === null ? `No ${offeredFile} yet.` : `${offeredFile} cannot be read.`);
      return;
    }
    if (downloadUrl !== null) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = downloadUrl;
    link.download = offeredFile;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
  }

  // How many results the program finds in the bytes, -1 when they are nothing it can use in
  // place of the offered file. It is asked while it waits: the page runs nothing while the
  // program runs.
  function resultsIn(bytes) {
    const at = Module['_capPageChosenBytes'](bytes.length);
    HEAPU8.set(bytes, at);
    return Module['_capPageResultsInChosen']();
  }

  // Runs the change holding the file's lock, as the program does, so that a game saving in
  // another tab meanwhile is neither lost nor overwritten.
  function withLock(name, change) {
    return navigator.locks ? navigator.locks.request(storagePrefix + name, change) : Promise.resolve(change());
  }

  async function load() {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    if (file.size > largestFile) {
      say(`${file.name} is too large to be a ${offeredFile} (${file.size} bytes): the stored one is kept.`);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const results = resultsIn(bytes);
    if (results < 0) {
      say(`${file.name} is not a ${offeredFile} this game can use: the stored one is kept.`);
      return;
    }
    const loaded = await withLock(offeredFile, () => {
      const stored = readBlob(offeredFile);
      const storedResults = stored ? Math.max(resultsIn(stored), 0) : 0;
      if (results < storedResults && !window.confirm(
        `${file.name} holds ${results} of the ${storedResults} results of the stored ${offeredFile}. ` +
        `Replace the stored ${offeredFile} with it?`)) {
        say(`${file.name} was not loaded: the stored ${offeredFile} is kept.`);
        return false;
      }
      blobWrite(offeredFile, bytes);
      if (!keptInMemory.has(offeredFile)) say(`Loaded ${file.name} as ${offeredFile} (${bytes.length} bytes).`);
      return true;
    });
    // A screen that shows the file is drawn again from it.
    // The wait is woken without a key: the program shows the screen and waits again.
    if (loaded && Module['_capPageStoredChanged']() !== 0 && wakeWaiter !== null) wakeWaiter();
  }

  // ---- Start

  // After a control is used the keys go back to the screen, so that Enter reaches the program
  // and does not press the control again.
  function backToScreen() {
    screenElement.focus({ preventScroll: true });
  }

  muted = readMuted();
  showMuted();
  soundButton.addEventListener('click', () => {
    muted = !muted;
    try {
      window.localStorage.setItem(mutedKey, muted ? '1' : '0');
    } catch (error) {
      // The switch still works for this visit.
    }
    showMuted();
    backToScreen();
  });
  // Abandons the unfinished game, once the player confirms: the page starts again without it.
  // A tab that does not hold the game only starts again.
  newGameButton.addEventListener('click', () => {
    if (!window.confirm('Abandon the game in progress and start a new one?')) {
      backToScreen();
      return;
    }
    if (capGameLock.held) {
      abandoned = true;
      try {
        window.localStorage.removeItem(storagePrefix + journalName);
      } catch (error) {
        // Storage that cannot be changed keeps nothing to abandon either.
      }
    }
    window.location.reload();
  });
  downloadButton.addEventListener('click', () => {
    download();
    backToScreen();
  });
  loadButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', () => {
    load().finally(backToScreen);
  });
  // The guide takes the focus when it opens, so that the scrolling keys scroll it; Escape or its
  // close button closes it and gives the focus back to the screen. Every other key still goes to
  // the game.
  function showGuide(open) {
    guide.hidden = !open;
    guideButton.setAttribute('aria-expanded', String(open));
    fit();
    if (open) guide.focus({ preventScroll: true });
    else backToScreen();
  }

  // A list of the guide's sections at its top, each a link to its heading.
  function addContents() {
    const headings = [...guide.querySelectorAll('h3')];
    if (headings.length === 0) return;
    const nav = document.createElement('nav');
    nav.setAttribute('aria-label', 'Contents of the guide');
    const list = document.createElement('ul');
    headings.forEach((heading, index) => {
      heading.id ||= `guide-section-${index + 1}`;
      heading.tabIndex = -1;
      const link = document.createElement('a');
      link.href = `#${heading.id}`;
      link.textContent = heading.textContent;
      link.addEventListener('click', (event) => {
        event.preventDefault();
        heading.scrollIntoView();
        heading.focus({ preventScroll: true });
      });
      const item = document.createElement('li');
      item.append(link);
      list.append(item);
    });
    nav.append(list);
    (guide.querySelector('h2') ?? guideClose).after(nav);
  }

  guideButton.hidden = guide.childElementCount <= 1;  // the close button alone: no guide
  addContents();
  guideButton.addEventListener('click', () => showGuide(guide.hidden));
  guideClose.addEventListener('click', () => showGuide(false));
  touchKeys.addEventListener('click', (event) => {
    if (event.target === lettersInput) return;
    onTouchKey(event);
    backToScreen();
  });
  lettersInput.addEventListener('input', onLetters);
  readButton.addEventListener('click', () => {
    readAgain();
    backToScreen();
  });
  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', fit);
  document.fonts.addEventListener('loadingdone', fit);
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') showTouchKeys();
  });
  if (window.matchMedia('(pointer: coarse)').matches) touchKeys.hidden = false;
  fit();
  backToScreen();

  // A program that cannot go on says why on the page, instead of leaving a screen that no longer
  // answers; the first word stays.
  function fail(text) {
    const failure = element('failure');
    if (!failure.hidden) return;
    failure.textContent = text;
    failure.hidden = false;
  }
  // A program that stops (a fault, a browser without WebAssembly).
  function stopped(what) {
    fail(`The program stopped: ${what}. Reload the page to start again.`);
  }
  Module['onAbort'] = stopped;
  // Opened as a file, the browser refuses to fetch the program beside the page, and would
  // never say so.
  if (window.location.protocol === 'file:') {
    fail('This page must be served over http or https, not opened as a file: run tools/web in ' +
      'the game\'s source folder, or serve this folder with any static web server (such as ' +
      '"python3 -m http.server") and open the address it gives.');
  }
  window.addEventListener('error', (event) => stopped(event.message));
  window.addEventListener('unhandledrejection', (event) => stopped(String(event.reason)));

  return {
    present, wait, takeKey, dropKeys, speak, tone, beep, blobSize, blobRead, blobWrite, lockBlob,
    unlockBlob, offerBlob, fail,
    get keyWaits() { return keyWaits; },
    get holdsGame() { return capGameLock.held; },
  };
})();
