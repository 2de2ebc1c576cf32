// The browser program in headless Chromium: the canvas against the headless program's
// screenshots of the same keys, Enter into the main menu, a rename that outlives a reload,
// a model file loaded from disk, and a console without errors.
// Run by scripts/web-test (KESTRIX_WEB_SITE, KESTRIX_BINARY, KESTRIX_NODE_MODULES).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../scripts/web-serve.mjs';

const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = process.env.KESTRIX_WEB_SITE;
const BINARY = process.env.KESTRIX_BINARY;
const puppeteer = createRequire(path.join(process.env.KESTRIX_NODE_MODULES, 'x.js'))('puppeteer-core');

// Splash off and a model with a fixed ID (no bind dialog): the main page stays still.
const TX_INI = fs.readFileSync(path.join(SOURCE, 'filesystem/devo10/tx.ini'), 'utf8')
  .replace('splash_delay=35', 'splash_delay=0');
const MODEL1 = fs.readFileSync(path.join(SOURCE, 'filesystem/devo10/models/model1.ini'), 'utf8')
  .replace('[radio]\n', '[radio]\nfixed_id=123456\n');
const KEY_NAMES = { Return: 'Enter', Escape: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown',
  Left: 'ArrowLeft', Right: 'ArrowRight' };

let server, browser, base, figures = {};

before(async () => {
  assert.ok(SITE && BINARY && process.env.KESTRIX_NODE_MODULES, 'run through scripts/web-test');
  server = await serve(SITE, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
    '--user-data-dir=' + fs.mkdtempSync(path.join(os.tmpdir(), 'kestrix-chromium-'))];
  if (process.getuid && process.getuid() === 0)
    args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args });
});

after(async () => {
  if (browser)
    await browser.close();
  if (server)
    server.close();
  for (const [what, value] of Object.entries(figures))
    console.log(`# figure: ${what}: ${value}`);
});

// A page tall enough to show all of the program's page, collecting page errors.
async function newPage() {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 1400 });
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push('page error: ' + e.message));
  return page;
}

// A page of the program whose console errors, page errors and failed loads are collected.
async function openPage() {
  const page = await newPage();
  page.bytes = 0;
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push('console: ' + m.text()); });
  page.on('requestfailed', (r) => page.problems.push('failed: ' + r.url()));
  page.on('response', (r) => {
    if (r.status() >= 400)
      page.problems.push(`HTTP ${r.status()}: ${r.url()}`);
    page.bytes += Number(r.headers()['content-length'] || 0);
  });
  await page.goto(base);
  await running(page);
  return page;
}

const running = (page) => page.waitForFunction(() => window.Kestrix && Kestrix.running(), { timeout: 20000 });
const tickStats = (page) => page.evaluate(() =>
  Array.from(new Float64Array(Module.HEAPU8.buffer, Module._WEB_TickStats(), 5)));
// As a script's leading `wait ms`: the firmware has had ms ticks to start.
const ticked = (page, ms) => page.waitForFunction((ms) => new Float64Array(Module.HEAPU8.buffer,
  Module._WEB_TickStats(), 1)[0] >= ms, { timeout: 20000 }, ms);

async function reload(page) {
  await page.reload();
  await running(page);
}

// The fixture's data folder written into the browser's storage while the transmitter is
// off (so its own save cannot overwrite them), taken up when it starts again.
async function withFixture(page, files) {
  await keys(page, "key '");
  await page.waitForSelector('#off:not([hidden])');
  await page.evaluate((files) => new Promise((done) => {
    for (const [rel, text] of Object.entries(files))
      Module.FS.writeFile('/kestrix/filesystem/devo10/' + rel, text);
    Module.storeData(done);
  }), files);
  await reload(page);
  for (const [rel, text] of Object.entries(files))
    assert.equal(await page.evaluate((rel) => Module.FS.readFile('/kestrix/filesystem/devo10/' + rel,
      { encoding: 'utf8' }), rel), text, `${rel} came back from the storage`);
}

// The headless program's screenshots (as 0/1 strings) after each part of the script.
function headlessScreens(files, parts) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrix-web-'));
  fs.cpSync(path.join(SOURCE, 'filesystem'), path.join(dir, 'filesystem'), { recursive: true });
  for (const [rel, text] of Object.entries(files))
    fs.writeFileSync(path.join(dir, 'filesystem/devo10', rel), text);
  const script = parts.map((p, i) => `${p}screenshot ${dir}/screen${i}.pbm\n`).join('');
  const r = spawnSync(BINARY, ['--headless', '--script', '-', '--data', dir], { input: script });
  assert.equal(r.status, 0, String(r.stderr));
  return parts.map((_, i) => fs.readFileSync(`${dir}/screen${i}.pbm`, 'utf8').split('\n').slice(2).join(''));
}

// Waits until the canvas shows want (0/1 per pixel); on a timeout the message holds both.
async function waitForScreen(page, want, what) {
  try {
    await page.waitForFunction((want) => {
      const d = document.getElementById('lcd').getContext('2d').getImageData(0, 0, 128, 64).data;
      let bits = '';
      for (let i = 0; i < d.length; i += 4)
        bits += d[i] < 0x55 ? '1' : '0';
      return bits === want;
    }, { polling: 'raf', timeout: 10000 }, want);
  } catch (e) {
    const shown = await page.evaluate(() => {
      const d = document.getElementById('lcd').getContext('2d').getImageData(0, 0, 128, 64).data;
      let rows = '';
      for (let i = 0; i < d.length; i += 4)
        rows += (d[i] < 0x55 ? '#' : '.') + ((i / 4) % 128 === 127 ? '\n' : '');
      return rows;
    });
    const expected = want.replace(/1/g, '#').replace(/0/g, '.').replace(/(.{128})/g, '$1\n');
    assert.fail(`${what}: the canvas shows\n${shown}\ninstead of\n${expected}`);
  }
}

// Keys as the script's `key` command: down, 50 ms, up, 50 ms.
async function keys(page, script) {
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  for (const line of script.trim().split('\n')) {
    const [cmd, arg] = line.split(' ');
    if (cmd === 'wait') {
      await pause(Number(arg));
      continue;
    }
    const key = KEY_NAMES[arg] || arg;
    if (cmd !== 'release')
      await page.keyboard.down(key);
    if (cmd === 'key')
      await pause(50);
    if (cmd !== 'press')
      await page.keyboard.up(key);
    if (cmd === 'key')
      await pause(50);
  }
}

const noProblems = (page) => assert.deepEqual(page.problems, [], 'the page reported no problem');

test('the canvas shows what the headless program shows, and Enter opens the main menu', async () => {
  const files = { 'tx.ini': TX_INI, 'models/model1.ini': MODEL1 };
  const [mainPage, menu] = headlessScreens(files, ['wait 1500\n', 'key Return\nwait 300\n']);
  assert.notEqual(mainPage, menu, 'Enter changes the screen');
  const page = await openPage();
  await withFixture(page, files);
  await waitForScreen(page, mainPage, 'main page');
  figures['load to first main page (ms)'] = await page.evaluate(() => Math.round(performance.now()));
  await keys(page, 'key Return');
  await waitForScreen(page, menu, 'main menu after Enter');
  noProblems(page);
  await page.close();
});

test('a model renamed with the keyboard keeps its name after a reload', async () => {
  const page = await openPage();
  figures['transferred bytes of a load'] = page.bytes;
  await withFixture(page, { 'tx.ini': TX_INI, 'models/model1.ini': MODEL1 });
  await ticked(page, 300);
  assert.equal(await page.title(), 'Kestrix - Trainer');
  await keys(page, `key Return\nkey Return\nkey Down\nkey Return
    key Down\nkey Return
    key Down\nkey Down\nkey Return
    key Left\npress Return\nwait 700\nrelease Return\nwait 50
    key Up\nkey Return\nkey Up\nkey Return
    key Down\nkey Down\nkey Down\nkey Return`.replace(/\n\s+/g, '\n'));
  await page.waitForFunction(() => document.title === 'Kestrix - LO');
  await new Promise((r) => setTimeout(r, 500));  // the storage write that follows a save
  await reload(page);
  assert.equal(await page.title(), 'Kestrix - LO');
  const saved = await page.evaluate(() => Module.FS.readFile('/kestrix/filesystem/devo10/models/model1.ini',
    { encoding: 'utf8' }));
  assert.match(saved, /^name=LO\n/);
  noProblems(page);
  await page.close();
});

test('leaving the page saves what changed, as Save & Exit does', async () => {
  const page = await openPage();
  await withFixture(page, { 'tx.ini': TX_INI, 'models/model1.ini': MODEL1 });
  await ticked(page, 300);
  await keys(page, 'key Q\nkey Q\nkey Q');  // TRIMLV+ three steps: not saved by itself
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  assert.doesNotMatch(await page.evaluate(() => Module.FS.readFile(
    '/kestrix/filesystem/devo10/models/model1.ini', { encoding: 'utf8' })), /value=3,0,0/);
  await reload(page);
  const saved = await page.evaluate(() => Module.FS.readFile('/kestrix/filesystem/devo10/models/model1.ini',
    { encoding: 'utf8' }));
  assert.match(saved, /\[trim1\]\nsrc=LEFT_V\npos=TRIMLV\+\nneg=TRIMLV-\nvalue=3,0,0\n/);
  noProblems(page);
  await page.close();
});

test('a model file loaded from disk replaces the chosen slot and survives a reload', async () => {
  const page = await openPage();
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'kestrix-up-')), 'glider.ini');
  fs.writeFileSync(file, MODEL1.replace(/^name=.*$/m, 'name=Glider'));
  await page.select('#slot', 'model1.ini');
  const restarted = page.waitForNavigation();
  await (await page.$('#upload')).uploadFile(file);
  await restarted;
  await running(page);
  await page.waitForFunction(() => document.title === 'Kestrix - Glider');
  noProblems(page);
  await page.close();
});

const fields = (page) => page.evaluate(() => Array.from({ length: 24 }, (_, i) => Module._WEB_Field(i)));
const RIGHT_H = 0, LEFT_V = 1, RIGHT_V = 2, LEFT_H = 3;  // field index = input - 1

test('dragged sticks move the inputs, spring back, and leave the throttle where it is', async () => {
  const page = await openPage();
  await ticked(page, 300);
  const drag = async (pad, fx, fy) => {
    const b = await (await page.$(pad)).boundingBox();
    await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
    await page.mouse.down();
    await page.mouse.move(b.x + b.width * fx, b.y + b.height * fy, { steps: 4 });
    const held = await fields(page);
    await page.mouse.up();
    return held;
  };
  let held = await drag('#stick-right', 0.95, 0.25);  // right and up
  assert.ok(held[RIGHT_H] >= 8000 && held[RIGHT_V] >= 4000 && held[RIGHT_V] <= 6000, String(held.slice(0, 4)));
  assert.notEqual(held[RIGHT_V] % 2000, 0, 'finer than the keys\' steps');
  let after = await fields(page);
  assert.deepEqual([after[RIGHT_H], after[RIGHT_V]], [0, 0], 'sprung back');
  held = await drag('#stick-left', 0.1, 0.3);  // mode 2: LEFT_V is the throttle
  assert.ok(held[LEFT_H] <= -7000 && held[LEFT_V] >= 3000 && held[LEFT_V] <= 5000, String(held.slice(0, 4)));
  after = await fields(page);
  assert.equal(after[LEFT_H], 0);
  assert.equal(after[LEFT_V], held[LEFT_V], 'the throttle stays');
  noProblems(page);
  await page.close();
});

test('the page\'s buttons press the transmitter\'s, its switches step', async () => {
  const page = await openPage();
  await withFixture(page, { 'tx.ini': TX_INI, 'models/model1.ini': MODEL1 });
  const [mainPage, menu] = headlessScreens({ 'tx.ini': TX_INI, 'models/model1.ini': MODEL1 },
    ['wait 1500\n', 'key Return\nwait 300\n']);
  await waitForScreen(page, mainPage, 'main page');
  const hold = async () => (await fields(page)).slice(4, 6);  // HOLD0, HOLD1
  assert.deepEqual(await hold(), [10000, -10000]);
  assert.equal(await page.$eval('#switch-3', (b) => b.textContent), 'HOLD 0');
  await page.click('#switch-3');
  assert.deepEqual(await hold(), [-10000, 10000]);
  await page.waitForFunction(() => document.getElementById('switch-3').textContent === 'HOLD 1');
  const enter = await (await page.$('#button-Enter')).boundingBox();
  await page.mouse.move(enter.x + enter.width / 2, enter.y + enter.height / 2);
  await page.mouse.down();
  await new Promise((r) => setTimeout(r, 100));
  await page.mouse.up();
  await waitForScreen(page, menu, 'main menu after the Enter button');
  noProblems(page);
  await page.close();
});

test('a game controller moves the sticks and presses Enter', async () => {
  const page = await newPage();
  // The browser reports one pad: axes 0/1 the left stick, 2/3 the right one, up negative.
  await page.evaluateOnNewDocument(() => {
    const button = () => ({ pressed: false, value: 0 });
    window.testPad = { id: 'test pad', connected: true, axes: [0.55, -1, -0.255, 0.4],
      buttons: Array.from({ length: 16 }, button) };
    navigator.getGamepads = () => [testPad];
  });
  await page.goto(base);
  await running(page);
  await withFixture(page, { 'tx.ini': TX_INI, 'models/model1.ini': MODEL1 });
  await ticked(page, 300);
  await page.waitForFunction(() => document.getElementById('gamepad').textContent === 'Game controller: test pad');
  const f = await fields(page);
  assert.deepEqual([f[LEFT_H], f[LEFT_V], f[RIGHT_H], f[RIGHT_V]], [5500, 10000, -2550, -4000]);
  const [, menu] = headlessScreens({ 'tx.ini': TX_INI, 'models/model1.ini': MODEL1 }, ['', 'wait 1500\nkey Return\nwait 300\n']);
  await page.evaluate(() => { testPad.buttons[0].pressed = true; });  // the bottom face button
  await new Promise((r) => setTimeout(r, 100));
  await page.evaluate(() => { testPad.buttons[0].pressed = false; });
  await waitForScreen(page, menu, 'main menu after the pad button');
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a trim beeps through Web Audio', async () => {
  const page = await openPage();
  await ticked(page, 300);
  // What the audio processor takes from the beeper, watched on its way.
  await page.evaluate(() => {
    const fill = Module._WEB_SoundFill;
    window.heard = { frames: 0, peak: 0 };
    Module._WEB_SoundFill = (n) => {
      const done = fill(n), at = Module._WEB_SoundBuffer() >> 2;
      for (let i = 0; i < 2 * n; i++)
        heard.peak = Math.max(heard.peak, Math.abs(Module.HEAPF32[at + i]));
      heard.frames += n;
      return done;
    };
  });
  await keys(page, 'key Q');  // TRIMLV+
  await page.waitForFunction(() => heard.peak > 0.01, { timeout: 5000 });
  noProblems(page);
  await page.close();
});

// Downloads land in a folder of the test; resolves to the bytes of the file once complete.
async function download(page, button, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrix-down-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  await page.click(button);
  const file = path.join(dir, name);
  for (let i = 0; i < 100 && !fs.existsSync(file); i++)
    await new Promise((r) => setTimeout(r, 100));
  assert.ok(fs.existsSync(file), `${name} downloaded`);
  return file;
}

test('the downloads hold the running model and the whole data folder', async () => {
  const page = await openPage();
  await withFixture(page, { 'models/model1.ini': MODEL1 });
  await ticked(page, 300);
  const stored = (rel) => page.evaluate((rel) => Module.FS.readFile('/kestrix/filesystem/devo10/' + rel,
    { encoding: 'utf8' }), rel);
  const model = await download(page, '#download-model', 'model1.ini');
  assert.equal(fs.readFileSync(model, 'utf8'), await stored('models/model1.ini'));
  const zip = await download(page, '#download-all', 'kestrix-data.zip');
  const check = spawnSync('unzip', ['-t', zip]);
  assert.equal(check.status, 0, String(check.stdout));
  const listed = spawnSync('unzip', ['-Z1', zip]).stdout.toString().trim().split('\n');
  const filesBelow = (dir, rel = '') => fs.readdirSync(path.join(dir, rel), { withFileTypes: true })
    .flatMap((e) => e.isDirectory() ? filesBelow(dir, rel + e.name + '/') : [rel + e.name]);
  const shipped = filesBelow(path.join(SOURCE, 'filesystem/devo10'));
  assert.ok(shipped.includes('media/config.ini'));
  for (const f of shipped)
    assert.ok(listed.includes('filesystem/devo10/' + f), `${f} in the zip`);
  for (const rel of ['tx.ini', 'models/model1.ini', 'media/config.ini'])
    assert.equal(spawnSync('unzip', ['-p', zip, 'filesystem/devo10/' + rel]).stdout.toString(), await stored(rel));
  noProblems(page);
  await page.close();
});

test('the tick keeps to the browser clock', async () => {
  const page = await openPage();
  await new Promise((r) => setTimeout(r, 3000));
  const [ticks, dropped, worst, p50, p99] = await tickStats(page);
  // The first tick comes 100 ms after start; the rest are one a millisecond.
  const runMs = await page.evaluate(() => performance.now());
  assert.ok(ticks > 2000 && ticks < runMs, `${ticks} ticks in ${runMs} ms`);
  assert.equal(dropped, 0);
  figures['tick lateness (us) median / p99 / worst'] = `${p50} / ${p99} / ${Math.round(worst)} over ${ticks} ticks`;
  const m0 = await page.metrics();
  await new Promise((r) => setTimeout(r, 2000));
  const m1 = await page.metrics();
  figures['main thread busy on the still main page'] =
    `${Math.round((m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp) * 100)} %`;
  noProblems(page);
  await page.close();
});
