// Runs scripts in Web Workers: one fresh worker per run, made ready in
// advance so that Run starts at once, and terminated by Stop, which ends even
// a loop that never waits. The WebAssembly module is compiled once and
// handed to every worker.

const SCRIPT_NAME = 'program.tvk';

// Browsers that can suspend WebAssembly for a promise (JSPI) run the plain
// build of the interpreter; the others the build rewritten by Asyncify.
export const ENGINE = typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function'
  ? 'jspi' : 'asyncify';
const WASM = {jspi: 'tarvik-jspi.wasm', asyncify: 'tarvik.wasm'};

export class Runner {
  // handlers: output(bytes, done), tone(frequency, ms), play(message, done),
  // stopSound(channel), file(path, data), deleteFile(path),
  // exit(status, error, diagnostics)
  // `module`: the compiled interpreter of another runner of the same engine,
  // to share.
  constructor(handlers, {engine = ENGINE, module = null} = {}) {
    this.handlers = handlers;
    this.engine = engine;
    this.module = module ?? WebAssembly.compileStreaming(fetch(WASM[engine]));
    this.spare = null;
    this.worker = null;
    this.prepare();
  }

  get running() {
    return this.worker !== null;
  }

  prepare() {
    if (!this.spare) this.spare = new Worker(`worker.js?engine=${this.engine}`);
  }

  // Runs `source` as program.tvk beside the session's files (or, with no
  // source, the script that `args` names among them). On the page's terminal
  // the run is interactive; otherwise (for checking transcripts) output is
  // plain text and `input` is what a pipe would give.
  async run(source, files, {terminal = true, input = new Uint8Array(), args = ['--plain', SCRIPT_NAME]} = {}) {
    if (this.worker) this.stop();
    this.prepare();
    const worker = this.spare;
    this.spare = null;
    this.worker = worker;
    const wasm = await this.module;
    if (this.worker !== worker) return;  // stopped meanwhile
    worker.onmessage = ({data}) => this.receive(worker, data);
    // A failure inside the interpreter ends the run like any other end.
    worker.onerror = (event) => {
      event.preventDefault();
      this.receive(worker, {type: 'exit', status: 1, error: event.message || 'the interpreter stopped'});
    };
    const all = source === null ? files : {...files, [SCRIPT_NAME]: new TextEncoder().encode(source)};
    worker.postMessage({type: 'run', wasm, args, terminal, files: all, input});
  }

  stop() {
    if (!this.worker) return;
    this.worker.terminate();
    this.worker = null;
    this.prepare();
  }

  sendKeys(text) {
    if (this.worker) this.worker.postMessage({type: 'keys', bytes: new TextEncoder().encode(text)});
  }

  receive(worker, message) {
    if (worker !== this.worker) return;
    const h = this.handlers;
    switch (message.type) {
      case 'output':
        h.output(message.bytes, () => worker.postMessage({type: 'shown', bytes: message.bytes.length}));
        break;
      case 'tone':
        h.tone(message.frequency, message.ms);
        break;
      case 'play':
        h.play(message, () => worker.postMessage({type: 'played', id: message.id}));
        break;
      case 'stop-sound':
        h.stopSound(message.channel);
        break;
      case 'file':
        if (message.path !== SCRIPT_NAME) h.file(message.path, message.data);
        break;
      case 'delete':
        if (message.path !== SCRIPT_NAME) h.deleteFile(message.path);
        break;
      case 'exit':
        worker.terminate();
        this.worker = null;
        h.exit(message.status, message.error, message.diagnostics);
        break;
    }
  }
}
