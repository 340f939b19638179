// The playground page: the editor, the console, Run/Stop, the examples, the
// session's files, and the script kept in the address and local storage.
import '@xterm/xterm/css/xterm.css';
import './style.css';
import examples from 'tarvik:examples';
import {createEditor, replaceText} from './editor.js';
import {createTerminal, screenLines} from './terminal.js';
import {Runner, ENGINE} from './runner.js';
import {Sound} from './sound.js';
import {SessionFiles} from './files.js';
import {encodeScript, decodeScript, storedScript, storeScript} from './share.js';

const $ = (id) => document.getElementById(id);
const runButton = $('run');
const stopButton = $('stop');
const status = $('status');

const term = createTerminal($('terminal'));
const sound = new Sound();
const files = new SessionFiles($('file-list'), $('upload'));

function setStatus(text, kind) {
  status.textContent = text;
  status.className = kind;
}

function showRunning(running) {
  runButton.disabled = running;
  stopButton.disabled = !running;
  document.body.dataset.running = running ? 'yes' : 'no';
}

// ?engine=asyncify chooses the build for browsers without JSPI, to try it.
const engine = new URLSearchParams(location.search).get('engine') ?? ENGINE;
const runner = new Runner({
  output: (bytes, done) => term.write(bytes, done),
  tone: (frequency, ms) => sound.tone(frequency, ms),
  play: (message, done) => sound.play(message, done),
  stopSound: (channel) => sound.stop(channel),
  file: (path, data) => files.set(path, data),
  deleteFile: (path) => files.delete(path),
  // The run is over once the terminal has shown all of its output.
  exit: (exitStatus, error) => term.write('\x1b[?25l', () => {  // no cursor while idle
    showRunning(false);
    if (error) setStatus('The interpreter failed: ' + error, 'error');
    else if (exitStatus === 0) setStatus('Finished', 'ok');
    else setStatus(`Finished with exit status ${exitStatus}`, 'error');
  }),
}, {engine});

function run() {
  sound.unlock();
  term.reset();
  showRunning(true);
  setStatus('Running…', 'running');
  runner.run(editor.state.doc.toString(), files.snapshot());
  term.focus();
}

function stop() {
  if (!runner.running) return;
  runner.stop();
  sound.stopAll();
  showRunning(false);
  setStatus('Stopped', 'stopped');
}

// Keys go to the running script; Ctrl+C stops it, as in a terminal, unless
// text is selected: then it copies, as everywhere else.
term.attachCustomKeyEventHandler((event) =>
  !(event.type === 'keydown' && event.ctrlKey && event.key === 'c' && term.hasSelection()));
term.onData((data) => {
  if (!runner.running) return;
  if (data === '\x03') stop();
  else runner.sendKeys(data);
});

// ---- the script: address, local storage, examples ----------------------

let saveTimer = null;
function scriptChanged(source) {
  clearTimeout(saveTimer);
  saveTimer = setTimeout(async () => {
    storeScript(source);
    history.replaceState(null, '', await encodeScript(source));
  }, 300);
}

const editor = createEditor($('editor'), {doc: '', onChange: scriptChanged, onRun: run});

const picker = $('examples');
for (const {name} of examples) picker.append(new Option(name, name));
picker.addEventListener('change', () => {
  const example = examples.find((e) => e.name === picker.value);
  picker.value = '';
  if (example) {
    for (const [path, text] of Object.entries(example.files)) files.set(path, new TextEncoder().encode(text));
    replaceText(editor, example.source);
  }
  editor.focus();
});

$('share').addEventListener('click', async () => {
  history.replaceState(null, '', await encodeScript(editor.state.doc.toString()));
  try {
    await navigator.clipboard.writeText(location.href);
    setStatus('Link copied: it holds the whole program', 'ok');
  } catch (e) {
    setStatus('The address bar now holds a link to this program', 'ok');
  }
});

runButton.addEventListener('click', run);
stopButton.addEventListener('click', stop);
window.addEventListener('hashchange', async () => {
  const shared = await decodeScript(location.hash);
  if (shared !== null && shared !== editor.state.doc.toString()) replaceText(editor, shared);
});

async function initialScript() {
  const shared = await decodeScript(location.hash);
  if (shared !== null) return shared;
  const stored = storedScript();
  if (stored !== null) return stored;
  return (examples.find((e) => e.name === 'hello') ?? examples[0])?.source ?? '';
}

initialScript().then((source) => {
  replaceText(editor, source);
  showRunning(false);
  setStatus('Ready', 'ok');
  document.body.dataset.ready = 'yes';
});

// For the page's tests: the screen's text, and runs that give plain
// transcripts instead of drawing on the terminal.
window.tarvik = {
  editor, term, runner, files, sound,
  screenLines: () => screenLines(term),
  running: () => document.body.dataset.running === 'yes',
  // files: {path: base64 text}; args as on the command line; engine as for
  // the page.
  transcript({files: given, args, input = '', engine: runEngine = engine}) {
    return new Promise((resolve) => {
      const chunks = [];
      const quiet = new Runner({
        output: (bytes, done) => (chunks.push(bytes), done()),
        tone() {}, play: (m, done) => done(), stopSound() {}, file() {}, deleteFile() {},
        exit: (exitStatus, error, diagnostics) => {
          const text = new TextDecoder().decode(new Uint8Array(chunks.flatMap((c) => [...c])));
          resolve({output: text, status: exitStatus, error, diagnostics});
        },
      }, {engine: runEngine, module: runEngine === engine ? runner.module : null});
      const files = {};
      for (const [path, text] of Object.entries(given)) files[path] = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      quiet.run(null, files, {terminal: false, input: new TextEncoder().encode(input), args});
    });
  },
};
