// Runs one script in a Web Worker, so that a script that never waits cannot
// freeze the page and Stop can end it at once (the page terminates the
// worker). The interpreter (tarvik.js and tarvik.wasm, built by Emscripten)
// reaches the page through the bridge below; see src/browser/page_bridge.h.
//
// Messages from the page:
//   {type: 'run', wasm, args, terminal, files, input}  once per worker
//     (wasm: the compiled module of the worker's engine, named in its address)
//   {type: 'keys', bytes}                              typed keys, UTF-8
//   {type: 'shown', bytes}                             output the terminal has taken
//   {type: 'played', id}                               a sound waited for has ended
// Messages to the page:
//   {type: 'output', bytes}  {type: 'tone', frequency, ms}
//   {type: 'play', id, channel, data, mode}  {type: 'stop-sound', channel}
//   {type: 'file', path, data}  {type: 'delete', path}
//   {type: 'exit', status, error, diagnostics}  (diagnostics: a transcript's stderr)
/* global createTarvik */

// The build this browser runs (see runner.js): 'jspi' or 'asyncify'.
const ENGINE = new URLSearchParams(self.location.search).get('engine');
importScripts(ENGINE === 'jspi' ? 'tarvik-jspi.js' : 'tarvik.js');

const NO_BYTE = -1;
const END_OF_INPUT = -2;
const SESSION_DIR = '/session';
// Output goes to the page at once, line by line, unless a script prints so
// fast that it would send more than this many messages in this long: then it
// is gathered and sent once per period, so that a loop printing line after
// line does not flood the page with messages.
const OUTPUT_PERIOD_MS = 25;
const MESSAGES_PER_PERIOD = 20;
// A script that prints faster than the terminal can show waits for it.
const MAX_BYTES_IN_FLIGHT = 1 << 17;
// A script polling the keyboard in a loop gives the browser a turn this often,
// so that the keys typed meanwhile arrive.
const POLL_YIELD_MS = 15;

const keys = [];
let inputEnded = false;  // plain runs: no more input will come
let waitingForByte = null;  // {wakeUp, timer} while a read waits
let pending = [];
let pendingBytes = 0;
let periodStart = 0;
let sentThisPeriod = 0;
let bytesInFlight = 0;
let waitingForRoom = null;
let lastYield = performance.now();
let nextSoundId = 1;
const soundsWaitedFor = new Map();

// A turn for the browser without the 4 ms clamp of nested timers.
const turns = new MessageChannel();
const turnQueue = [];
turns.port1.onmessage = () => turnQueue.shift()();
function yieldTurn(then) {
  turnQueue.push(then);
  turns.port2.postMessage(null);
}

function sendOutput() {
  if (pendingBytes === 0) return;
  const bytes = new Uint8Array(pendingBytes);
  let at = 0;
  for (const chunk of pending) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  pending = [];
  pendingBytes = 0;
  bytesInFlight += bytes.length;
  sentThisPeriod++;
  postMessage({type: 'output', bytes}, [bytes.buffer]);
}

const page = {
  // Returns false when the script must wait until the terminal catches up.
  write(bytes) {
    pending.push(bytes);
    pendingBytes += bytes.length;
    const now = performance.now();
    if (now - periodStart >= OUTPUT_PERIOD_MS) {
      periodStart = now;
      sentThisPeriod = 0;
    }
    if (sentThisPeriod < MESSAGES_PER_PERIOD || pendingBytes >= 65536) sendOutput();
    return bytesInFlight < MAX_BYTES_IN_FLIGHT;
  },
  waitForRoom(wakeUp) {
    sendOutput();
    waitingForRoom = wakeUp;
  },
  // A byte at once, or undefined when the caller must wait for one.
  takeByte(timeoutMs) {
    if (keys.length > 0) return keys.shift();
    if (inputEnded) return END_OF_INPUT;
    if (timeoutMs === 0 && performance.now() - lastYield < POLL_YIELD_MS) return NO_BYTE;
    return undefined;
  },
  waitForByte(timeoutMs, wakeUp) {
    sendOutput();
    lastYield = performance.now();
    if (timeoutMs === 0) {
      yieldTurn(() => wakeUp(keys.length > 0 ? keys.shift() : NO_BYTE));
      return;
    }
    const timer = timeoutMs > 0 ? setTimeout(() => finishWait(NO_BYTE), timeoutMs) : null;
    waitingForByte = {wakeUp, timer};
  },
  sleep(ms, wakeUp) {
    sendOutput();
    lastYield = performance.now();
    setTimeout(wakeUp, ms);
  },
  tone(frequency, ms, wakeUp) {
    sendOutput();
    postMessage({type: 'tone', frequency, ms});
    setTimeout(wakeUp, ms);
  },
  playSound(channel, data, mode, wakeUp) {
    sendOutput();
    const id = nextSoundId++;
    if (wakeUp) soundsWaitedFor.set(id, wakeUp);
    postMessage({type: 'play', id, channel, data, mode, wait: !!wakeUp}, [data.buffer]);
  },
  stopSound(channel) {
    postMessage({type: 'stop-sound', channel});
  },
};

function finishWait(byte) {
  const wait = waitingForByte;
  waitingForByte = null;
  if (wait.timer !== null) clearTimeout(wait.timer);
  lastYield = performance.now();
  wait.wakeUp(byte);
}

// The session's files, kept by the page across runs: every file closed,
// removed or renamed in the session folder is reported at once, so that
// files survive even a run that is stopped.
function trackSessionFiles(FS) {
  const inSession = (path) => path.startsWith(SESSION_DIR + '/');
  const name = (path) => path.slice(SESSION_DIR.length + 1);
  const report = (path) => {
    if (!inSession(path)) return;
    try {
      postMessage({type: 'file', path: name(path), data: FS.readFile(path)});
    } catch (e) {
      // gone again already
    }
  };
  const forget = (path) => {
    if (inSession(path)) postMessage({type: 'delete', path: name(path)});
  };
  const {close, unlink, rename} = FS;
  FS.close = (stream) => {
    const path = stream.path;
    const written = (stream.flags & 3) !== 0;  // opened for writing (O_WRONLY or O_RDWR)
    close(stream);
    if (path && written) report(path);
  };
  FS.unlink = (path) => {
    unlink(path);
    forget(absolute(FS, path));
  };
  FS.rename = (from, to) => {
    rename(from, to);
    forget(absolute(FS, from));
    report(absolute(FS, to));
  };
}

function absolute(FS, path) {
  return decodeURIComponent(new URL(path, 'file://' + FS.cwd() + '/').pathname);
}

async function run({wasm, args, terminal, files, input}) {
  if (!terminal) {
    for (const byte of input) keys.push(byte);
    inputEnded = true;
  }
  const encoder = new TextEncoder();
  // On the page's terminal, diagnostics (locations of errors) show among the
  // output, as on a real terminal; a transcript keeps them apart, as a pipe
  // does, without colour codes.
  const errorBytes = [];
  const jspi = ENGINE === 'jspi';
  const module = await createTarvik({
    page,
    jspi,
    print: (line) => page.write(encoder.encode(line + '\n')),
    printErr: (line) => page.write(encoder.encode(line + '\n')),
    preRun: terminal ? [] : [(m) => m.FS.init(null, (byte) => byte !== null && page.write(Uint8Array.of(byte)),
                                              (byte) => byte !== null && errorBytes.push(byte))],
    instantiateWasm(imports, done) {
      // With JSPI, the imports that wait suspend the run until their promise
      // is settled.
      if (jspi) {
        for (const functions of Object.values(imports)) {
          for (const [name, fn] of Object.entries(functions)) {
            if (fn.waits) functions[name] = new WebAssembly.Suspending(fn);
          }
        }
      }
      WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm));
      return {};
    },
  });
  const FS = module.FS;
  FS.mkdir(SESSION_DIR);
  for (const [path, data] of Object.entries(files)) {
    const parts = path.split('/');
    for (let i = 1; i < parts.length; i++) {
      try {
        FS.mkdir(SESSION_DIR + '/' + parts.slice(0, i).join('/'));
      } catch (e) {
        // already there
      }
    }
    FS.writeFile(SESSION_DIR + '/' + path, data);
  }
  FS.chdir(SESSION_DIR);
  trackSessionFiles(FS);
  let status = 1;
  let error = null;
  try {
    status = await (jspi ? runSuspendable(module, args, terminal)
      : module.ccall('tarvik_run', 'number', ['string', 'number'], [args.join('\n'), terminal ? 1 : 0], {async: true}));
  } catch (e) {
    if (e instanceof RangeError) {
      // The browser's own stack ran out before the interpreter's guard
      // could refuse the call (very deep expressions in deep recursion):
      // the run ends with the message that guard gives.
      page.write(new TextEncoder().encode('Runtime error: Stack overflow (max recursion depth 255)\n'));
    } else {
      error = String((e && e.message) || e);
    }
  }
  sendOutput();
  postMessage({type: 'exit', status, error, diagnostics: new TextDecoder().decode(Uint8Array.from(errorBytes))});
}

// Runs tarvik_run on a stack that JSPI can suspend: its function-table entry,
// wrapped by WebAssembly.promising. The command line lives on the heap for
// the whole run.
function runSuspendable(module, args, terminal) {
  const table = Object.values(module.asm).find((value) => value instanceof WebAssembly.Table);
  const run = WebAssembly.promising(table.get(module._tarvik_run_address()));
  return run(module.allocateUTF8(args.join('\n')), terminal ? 1 : 0);
}

onmessage = ({data}) => {
  switch (data.type) {
    case 'run':
      run(data);
      break;
    case 'keys':
      for (const byte of data.bytes) keys.push(byte);
      if (waitingForByte) finishWait(keys.shift());
      break;
    case 'shown':
      bytesInFlight -= data.bytes;
      if (waitingForRoom && bytesInFlight < MAX_BYTES_IN_FLIGHT) {
        const wakeUp = waitingForRoom;
        waitingForRoom = null;
        wakeUp();
      }
      break;
    case 'played': {
      const wakeUp = soundsWaitedFor.get(data.id);
      soundsWaitedFor.delete(data.id);
      if (wakeUp) wakeUp();
      break;
    }
  }
};
