// Drives the built page (web/dist) in headless Chromium, Debian's own,
// through playwright-core: the script tests and the examples must give what
// the terminal build gives, and the page must take typed input and keys,
// stop an endless loop at once, keep files for the session, reload a shared
// link and show the console in colour.
//
//   node web/test/page_test.mjs path/to/native/tarvik [name-filter]
import {chromium} from 'playwright-core';
import {createServer} from 'node:http';
import {readFileSync, readdirSync, statSync, existsSync, mkdtempSync, cpSync, rmSync, mkdirSync, writeFileSync} from 'node:fs';
import {join, dirname, relative, extname, basename, resolve} from 'node:path';
import {spawnSync} from 'node:child_process';
import {tmpdir} from 'node:os';
import {fileURLToPath} from 'node:url';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const root = join(web, '..');
const dist = join(web, 'dist');
const native = resolve(process.argv[2]);
const only = process.argv[3] ?? '';
const outputDir = join(root, 'build-web', 'page-test');
mkdirSync(outputDir, {recursive: true});

// ---- a static file server for web/dist, on the loopback address ----------
const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm'};
const server = createServer((req, res) => {
  const path = join(dist, decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/\/$/, '/index.html'));
  if (!path.startsWith(dist) || !existsSync(path)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, {'Content-Type': types[extname(path)] ?? 'application/octet-stream'});
  res.end(readFileSync(path));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
// Every request the page makes must stay on its own server.
const foreignRequests = [];

async function openPage(url = origin + '/') {
  const context = await browser.newContext({viewport: {width: 1400, height: 900}});
  const page = await context.newPage();
  page.on('request', (request) => {
    if (!request.url().startsWith(origin) && !request.url().startsWith('data:') &&
        !request.url().startsWith('blob:')) foreignRequests.push(request.url());
  });
  page.on('pageerror', (error) => console.log('page error:', error.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready=yes]');
  return page;
}

let passed = 0;
let failed = 0;
async function check(name, body) {
  if (only && !name.includes(only)) return;
  if (process.env.TARVIK_TEST_VERBOSE) console.log(name);
  try {
    const problem = await body();
    if (problem) throw new Error(problem);
    passed++;
  } catch (error) {
    failed++;
    const lines = String(error.message).split('\n').filter((line) => !line.includes('[pid='));
    console.log(`FAIL ${name}\n  ${lines.slice(0, 12).join('\n  ')}`);
  }
}

// What differs first between two texts, for a message.
function firstDifference(expected, actual) {
  const e = expected.split('\n');
  const a = actual.split('\n');
  for (let i = 0; i < Math.max(e.length, a.length); i++) {
    if (e[i] !== a[i]) return `line ${i + 1}: expected ${JSON.stringify(e[i])}, got ${JSON.stringify(a[i])}`;
  }
  return null;
}

function filesUnder(folder) {
  const files = {};
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else files[relative(folder, path)] = readFileSync(path).toString('base64');
    }
  };
  walk(folder);
  return files;
}

function read(path, fallback = null) {
  return existsSync(path) ? readFileSync(path, 'utf8') : fallback;
}

// Runs a finished page's current script and waits for the run to end.
async function runOnPage(page, keys = null) {
  await page.click('#run');
  if (keys !== null) await page.evaluate((k) => tarvik.runner.sendKeys(k), keys);
  await page.waitForFunction(() => !tarvik.running(), null, {timeout: 60000});
  return page.evaluate(() => tarvik.screenLines());
}

async function setScript(page, source) {
  await page.evaluate((s) => tarvik.editor.dispatch({changes: {from: 0, to: tarvik.editor.state.doc.length, insert: s}}), source);
}

const mainPage = await openPage();
const page = mainPage;

// ---- script tests: same bytes and exit status as the terminal build -------
const scriptTests = [];
(function collect(dir) {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) collect(path);
    else if (name.endsWith('.tvk') && existsSync(path.replace(/\.tvk$/, '.out'))) scriptTests.push(path);
  }
})(join(root, 'tests/scripts'));

// Where the browser build cannot do what the terminal build does, and what
// it must do instead.
const STACK_OVERFLOW = 'Runtime error: Stack overflow (max recursion depth 255)\n';
// By engine, since the two builds differ in how much of the browser's stack
// a call takes.
const browserDifferences = {
  // The browser's stack (about a megabyte with JSPI, half that for a worker
  // without it) runs out in recursion with very deep expressions before the
  // interpreter's own limits apply.
  'robustness/deep_calls': {jspi: 'stack', asyncify: 'stack'},
  'syntax/deep_nesting': {asyncify: 'stack'},
  // It imports /dev/zero, a Linux device the browser's file system lacks.
  'imports/not_a_file': {jspi: 'no stderr', asyncify: 'no stderr'},
  // Linux refuses a write 10^18 bytes into a file (too large); the browser's
  // in-memory files do not, so the run must only go on to its end.
  'robustness/seek_far': {jspi: 'runs to the end', asyncify: 'runs to the end'},
};

// Chromium runs the plain build (JSPI); the build for other browsers
// (Asyncify) must give the same.
const ENGINES = ['jspi', 'asyncify'];
await check('Chromium runs the build with JSPI', async () => {
  const engine = await page.evaluate(() => tarvik.runner.engine);
  if (engine !== 'jspi') return `the page chose ${engine}`;
});

for (const engine of ENGINES) for (const script of scriptTests) {
  const name = basename(script, '.tvk');
  const args = read(script.replace(/\.tvk$/, '.args'), '--batch SCRIPT').trim().split(/\s+/)
    .map((a) => (a === 'SCRIPT' ? `${name}.tvk` : a));
  if (args.includes('--grade')) continue;  // the grader runs other processes: not in the browser
  await check(`script (${engine}) ${relative(join(root, 'tests/scripts'), script)}`, async () => {
    const result = await page.evaluate((request) => tarvik.transcript(request), {
      files: filesUnder(dirname(script)), args, input: read(script.replace(/\.tvk$/, '.in'), ''), engine,
    });
    const expected = read(script.replace(/\.tvk$/, '.out'));
    const code = Number(read(script.replace(/\.tvk$/, '.code'), '0').trim());
    if (result.error) return `the run failed: ${result.error}`;
    const difference = browserDifferences[relative(join(root, 'tests/scripts'), script).replace(/\.tvk$/, '')]?.[engine];
    if (difference === 'stack') {
      if (!result.output.endsWith(STACK_OVERFLOW) || result.status !== 1) return `not ended by the stack: ${result.output}`;
      return null;
    }
    if (difference === 'runs to the end') {
      const last = expected.trimEnd().split('\n').pop();
      if (!result.output.trimEnd().endsWith(last)) return `the run did not reach its end: ${result.output}`;
      return null;
    }
    const outputDifference = firstDifference(expected, result.output);
    if (outputDifference) return `output differs at ${outputDifference}`;
    if (result.status !== code) return `exit status ${result.status}, expected ${code}`;
    const expectedErrors = read(script.replace(/\.tvk$/, '.err'));
    const errorDifference = expectedErrors !== null && difference !== 'no stderr' &&
      firstDifference(expectedErrors, result.diagnostics);
    if (errorDifference) return `standard error differs at ${errorDifference}`;
  });
}

// ---- every example, chosen from the drop-down and run on the page ---------
// The screen must show what the terminal build prints with the same typed
// answers (lines longer than the screen wrap onto the next row). Programs
// that draw with CLS and LOCATE, or whose output is random, must run to
// their end as the terminal build does.
function nativeTranscript(example, input) {
  const scratch = mkdtempSync(join(tmpdir(), 'tarvik-example-'));
  cpSync(join(root, 'examples'), scratch, {recursive: true});
  const run = spawnSync(native, ['--plain', `${example}.tvk`], {cwd: scratch, input, encoding: 'utf8', timeout: 60000});
  rmSync(scratch, {recursive: true, force: true});
  return {output: run.stdout, status: run.status};
}

// Tabs move to the next multiple of 8 columns, as on a terminal.
function expandTabs(line) {
  return line.replace(/[^\t]*\t/g, (part) => part.slice(0, -1).padEnd((Math.floor((part.length - 1) / 8) + 1) * 8));
}

function screenRows(text) {
  const rows = [];
  for (const line of text.replace(/\n$/, '').split('\n').map(expandTabs)) {
    for (let at = 0; at === 0 || at < line.length; at += 80) rows.push(line.slice(at, at + 80).trimEnd());
  }
  while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
  return rows;
}

for (const file of readdirSync(join(root, 'examples')).filter((f) => f.endsWith('.tvk')).sort()) {
  const example = basename(file, '.tvk');
  const source = read(join(root, 'examples', file));
  const input = read(join(root, 'examples', `${example}.in`), '');
  await check(`example ${example}`, async () => {
    const first = nativeTranscript(example, input);
    const drawn = /^\s*(CLS|LOCATE)\b/im.test(source);
    const random = first.output !== nativeTranscript(example, input).output;
    await page.selectOption('#examples', example);
    const editorText = await page.evaluate(() => tarvik.editor.state.doc.toString());
    if (editorText !== source) return 'the drop-down did not load the example';
    // Typed answers as the keyboard sends them; a game gets Esc after a while.
    const keys = /INKEY\$/i.test(source) ? null : input.replaceAll('\n', '\r');
    await page.click('#run');
    if (keys !== null) await page.evaluate((k) => tarvik.runner.sendKeys(k), keys);
    else await page.waitForTimeout(1500).then(() => page.evaluate(() => tarvik.runner.sendKeys('\x1b')));
    await page.waitForFunction(() => !tarvik.running(), null, {timeout: 60000});
    const screen = (await page.evaluate(() => tarvik.screenLines())).join('\n');
    const status = await page.textContent('#status');
    const expectedStatus = first.status === 0 ? 'Finished' : `Finished with exit status ${first.status}`;
    if (status !== expectedStatus) return `the page says "${status}", the terminal build ended with ${first.status}`;
    if (/Runtime error|Syntax error/.test(screen) !== /Runtime error|Syntax error/.test(first.output)) {
      return `an error on the screen:\n${screen}`;
    }
    if (drawn || random) return null;
    const difference = firstDifference(screenRows(first.output).join('\n'), screen);
    if (difference) return `the screen differs at ${difference}`;
  });
}

// ---- typing: INPUT with line editing, ALERT's key wait, INKEY$ keys --------
// On the page as Chromium runs it, and with the build for other browsers.
for (const engine of ENGINES) {
  const page = engine === 'jspi' ? mainPage : await openPage(`${origin}/?engine=asyncify`);
  await check(`typing into INPUT and LINE INPUT (${engine})`, async () => {
    await setScript(page, 'INPUT "Your name"; n$\nLINE INPUT "Town: ", t$\nPRINT "Hello, "; n$; " from "; t$\n');
    await page.click('#run');
    await page.waitForFunction(() => tarvik.screenLines().join('').includes('Your name?'));
    await page.keyboard.type('Adx');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('a');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => tarvik.screenLines().join('').includes('Town:'));
    await page.keyboard.type('Tartu, Estonia');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !tarvik.running());
    const screen = (await page.evaluate(() => tarvik.screenLines())).join('\n');
    const expected = 'Your name? Ada\nTown: Tartu, Estonia\nHello, Ada from Tartu, Estonia';
    if (screen !== expected) return `screen:\n${screen}`;
  });

  await check(`INKEY$ sees arrow keys and letters typed while it polls; ALERT waits for a key (${engine})`, async () => {
    await setScript(page, [
      'ALERT "Ready"',
      'PRINT "go"',
      'DO',
      '  k$ = INKEY$()',
      '  IF k$ <> "" THEN PRINT k$',
      'LOOP UNTIL k$ = "esc"',
    ].join('\n'));
    await page.click('#run');
    await page.waitForFunction(() => tarvik.screenLines().join('').includes('Pulsa una tecla'));
    await page.waitForTimeout(300);
    if ((await page.evaluate(() => tarvik.screenLines())).includes('go')) return 'ALERT did not wait for a key';
    await page.keyboard.press('Space');
    await page.waitForFunction(() => tarvik.screenLines().includes('go'));
    for (const key of ['ArrowUp', 'ArrowLeft', 'a', 'Home', 'Escape']) await page.keyboard.press(key);
    await page.waitForFunction(() => !tarvik.running(), null, {timeout: 10000});
    const lines = await page.evaluate(() => tarvik.screenLines());
    const keys = lines.slice(lines.indexOf('go') + 1).filter((line) => line !== '').join(' ');
    if (keys !== 'up left a home esc') return `keys seen: ${keys}`;
  });
  if (page !== mainPage) await page.context().close();
}

for (const [what, loop] of [['a loop that only counts', 'DO\n  x = x + 1\nLOOP\n'],
                            ['a loop that prints', 'DO\n  PRINT x;\n  x = x + 1\nLOOP\n']]) {
  await check(`Stop ends ${what} at once, and the next run starts afresh`, async () => {
    await setScript(page, 'PRINT "spinning"\n' + loop);
    await page.click('#run');
    await page.waitForFunction(() => tarvik.screenLines().includes('spinning'));
    await page.waitForTimeout(500);
    const started = Date.now();
    await page.click('#stop');
    await page.waitForFunction(() => !tarvik.running() && document.getElementById('status').textContent === 'Stopped');
    const took = Date.now() - started;
    console.log(`  (Stop in ${what}: ${took} ms)`);
    if (took > 1000) return `Stop took ${took} ms`;
    await setScript(page, 'PRINT "again"\n');
    const screen = await runOnPage(page);
    if (screen.join('\n') !== 'again') return `after Stop the next run showed:\n${screen.join('\n')}`;
  });
}

await check('SOUND and BEEP play tones of their length; PLAYSOUND waits for a file the browser decodes', async () => {
  // A tenth of a second of 8-bit mono silence at 8000 Hz, as a wave file.
  const samples = 800;
  const wave = Buffer.alloc(44 + samples, 128);
  wave.write('RIFF', 0);
  wave.writeUInt32LE(36 + samples, 4);
  wave.write('WAVEfmt ', 8);
  wave.writeUInt32LE(16, 16);
  wave.writeUInt16LE(1, 20);
  wave.writeUInt16LE(1, 22);
  wave.writeUInt32LE(8000, 24);
  wave.writeUInt32LE(8000, 28);
  wave.writeUInt16LE(1, 32);
  wave.writeUInt16LE(8, 34);
  wave.write('data', 36);
  wave.writeUInt32LE(samples, 40);
  await page.evaluate((base64) => {
    tarvik.files.set('quiet.wav', Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
    window.tones = [];
    tarvik.sound.tone = (frequency, ms) => window.tones.push([frequency, ms]);
  }, wave.toString('base64'));
  await setScript(page, 't = TIMER\nSOUND 440, 300\nBEEP\nPLAYSOUND "quiet.wav"\nPRINT INT((TIMER - t) * 10)\n');
  const screen = await runOnPage(page);
  const tones = await page.evaluate(() => window.tones);
  if (JSON.stringify(tones) !== '[[440,300],[1000,250]]') return `tones: ${JSON.stringify(tones)}`;
  const tenths = Number(screen[0]);
  if (!(tenths >= 6 && tenths <= 9)) return `the sounds took ${tenths} tenths of a second`;
});

await check('files written by one run are there for the next and listed for download', async () => {
  await setScript(page, 'OPEN "scores.txt" FOR OUTPUT AS #1\nPRINT #1, "Ada,42"\nCLOSE #1\n');
  await runOnPage(page);
  await setScript(page, 'OPEN "scores.txt" FOR INPUT AS #1\nLINE INPUT #1, s$\nCLOSE #1\nPRINT "read "; s$\n');
  const screen = await runOnPage(page);
  const listed = await page.locator('#file-list a').allTextContents();
  if (screen.join('\n') !== 'read Ada,42') return `second run showed:\n${screen.join('\n')}`;
  if (!listed.includes('scores.txt')) return `files listed: ${listed.join(', ')}`;
});

await check('lines printed before a long computation show while it runs', async () => {
  await setScript(page, 'PRINT "Primes below 10"\nPRINT "thinking..."\nt = TIMER\nDO\nLOOP UNTIL TIMER - t > 3\nPRINT "done"\n');
  await page.click('#run');
  await page.waitForFunction(() => tarvik.screenLines().includes('thinking...'), null, {timeout: 1500});
  const running = await page.evaluate(() => tarvik.running());
  await page.click('#stop');
  if (!running) return 'the computation was over before the line showed';
});

await check('a flood of output reaches the screen whole', async () => {
  await setScript(page, 'FOR i = 1 TO 100000\n  PRINT "line"; i\nNEXT\n');
  const started = Date.now();
  const screen = await runOnPage(page);
  console.log(`  (100000 lines printed on the page in ${Date.now() - started} ms)`);
  if (screen[screen.length - 1] !== 'line100000') return `last line: ${screen[screen.length - 1]}`;
});

await check('a shared link brings the program back in a fresh browser', async () => {
  const program = 'COLOR 14\nPRINT "shared program"; 6 * 7\n';
  await setScript(page, program);
  await page.click('#share');
  await page.waitForFunction((p) => location.hash.length > 6 && tarvik.editor.state.doc.toString() === p, program);
  const link = page.url();
  const fresh = await openPage(link);  // a new context: no local storage
  const text = await fresh.evaluate(() => tarvik.editor.state.doc.toString());
  const screen = await runOnPage(fresh);
  await fresh.context().close();
  if (text !== program) return `the link gave:\n${text}`;
  if (screen.join('\n') !== 'shared program42') return `screen:\n${screen.join('\n')}`;
});

await check('the script survives a reload through local storage', async () => {
  await setScript(page, 'PRINT "kept"\n');
  await page.waitForTimeout(500);
  await page.goto(origin + '/');  // no link in the address
  await page.waitForSelector('body[data-ready=yes]');
  const text = await page.evaluate(() => tarvik.editor.state.doc.toString());
  if (text !== 'PRINT "kept"\n') return `after reload: ${text}`;
});

// ---- the layout, looked at as a picture ------------------------------------
await check('layout: editor beside a full 80-column console showing colours', async () => {
  await page.selectOption('#examples', 'hello');
  await runOnPage(page);
  const shot = join(outputDir, 'layout.png');
  await page.screenshot({path: shot});
  const box = async (selector) => page.locator(selector).boundingBox();
  const editor = await box('#editor');
  const terminal = await box('#terminal');
  const screen = await box('#terminal .xterm-screen');
  if (!(editor.width > 300 && terminal.width > 300 && editor.x + editor.width <= terminal.x)) {
    return `editor ${JSON.stringify(editor)} and console ${JSON.stringify(terminal)} are not side by side`;
  }
  if (screen.width > terminal.width) return `the 80 columns (${screen.width}px) do not fit the console (${terminal.width}px)`;
  // Count pixels of the console's bright colours in the screenshot.
  const counts = await page.evaluate(async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const pixels = ctx.getImageData(0, 0, image.width, image.height).data;
    const near = (i, r, g, b) => Math.abs(pixels[i] - r) + Math.abs(pixels[i + 1] - g) + Math.abs(pixels[i + 2] - b) < 60;
    const found = {yellow: 0, lightGreen: 0, grey: 0};
    for (let i = 0; i < pixels.length; i += 4) {
      if (near(i, 0xff, 0xff, 0x55)) found.yellow++;
      if (near(i, 0x55, 0xff, 0x55)) found.lightGreen++;
      if (near(i, 0xaa, 0xaa, 0xaa)) found.grey++;
    }
    return found;
  }, readFileSync(shot).toString('base64'));
  if (counts.yellow < 20 || counts.grey < 20) return `too few coloured pixels: ${JSON.stringify(counts)}`;
});

await check('the page asked nothing of any other host', async () =>
  foreignRequests.length > 0 ? `requests: ${foreignRequests.join(', ')}` : null);

await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
