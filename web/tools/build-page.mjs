// Builds the page into web/dist/: bundles the page's scripts and styles with
// esbuild, adds the word lists of the editor-support grammar and the
// examples/ folder as modules, and copies the worker and the interpreter
// (from the Emscripten build folder given as the first argument: tarvik-jspi
// for browsers with JSPI, tarvik for the others).
import {build} from 'esbuild';
import {readFileSync, readdirSync, mkdirSync, copyFileSync, rmSync} from 'node:fs';
import {join, dirname, basename} from 'node:path';
import {fileURLToPath} from 'node:url';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const root = join(web, '..');
const dist = join(web, 'dist');
const wasmBuild = process.argv[2] ?? join(root, 'build-web');
const grammarPath = join(root, 'editors/vscode/syntaxes/tarvik.tmLanguage.json');

// Which word list a grammar scope fills.
const groupOfScope = [
  ['keyword.control', 'controlKeywords'],
  ['keyword.operator.word', 'operatorWords'],
  ['keyword.other', 'keywords'],
  ['constant.language', 'constants'],
  ['storage.type', 'types'],
  ['support.function', 'builtins'],
];

// The words of every case-insensitive alternation (?i:a|b|c) in the grammar,
// by the scope that the pattern (or its capture) gives them.
function grammarWords(grammar) {
  const words = Object.fromEntries(groupOfScope.map(([, group]) => [group, []]));
  const add = (scope, alternation) => {
    const entry = groupOfScope.find(([prefix]) => scope?.startsWith(prefix));
    if (!entry) return;
    for (const word of alternation.split('|')) words[entry[1]].push(word.replaceAll('\\', '').toLowerCase());
  };
  const visit = (pattern) => {
    if (pattern.match) {
      const alternations = [...pattern.match.matchAll(/\(\?i:\(?([\w\\$|]+)\)?\)/g)].map((m) => m[1]);
      if (pattern.captures) {
        alternations.forEach((alternation, i) => add(pattern.captures[i + 1]?.name, alternation));
      } else {
        for (const alternation of alternations) add(pattern.name, alternation);
      }
    }
    for (const inner of pattern.patterns ?? []) visit(inner);
  };
  for (const pattern of Object.values(grammar.repository ?? {})) visit(pattern);
  // A grammar rewritten in another shape must not leave the editor grey.
  const empty = Object.keys(words).filter((group) => words[group].length === 0);
  if (empty.length > 0) throw new Error(`${grammarPath}: no words found for ${empty.join(', ')}`);
  return words;
}

// Every example with the files it imports (lib/...), which the page puts
// among the session's files when the example is chosen.
function examples() {
  const folder = join(root, 'examples');
  const imports = (source, from, files) => {
    for (const [, path] of source.matchAll(/^\s*import\s+"([^"]+)"/gim)) {
      const name = join(from, path);
      if (name in files) continue;
      files[name] = readFileSync(join(folder, name), 'utf8');
      imports(files[name], dirname(name), files);
    }
    return files;
  };
  return readdirSync(folder)
    .filter((name) => name.endsWith('.tvk'))
    .sort()
    .map((name) => {
      const source = readFileSync(join(folder, name), 'utf8');
      return {name: basename(name, '.tvk'), source, files: imports(source, '', {})};
    });
}

const generated = {
  'tarvik:words': () => grammarWords(JSON.parse(readFileSync(grammarPath, 'utf8'))),
  'tarvik:examples': examples,
};

const generatedModules = {
  name: 'generated',
  setup(b) {
    b.onResolve({filter: /^tarvik:/}, (args) => ({path: args.path, namespace: 'generated'}));
    b.onLoad({filter: /.*/, namespace: 'generated'}, (args) => ({
      contents: JSON.stringify(generated[args.path]()),
      loader: 'json',
    }));
  },
};

rmSync(dist, {recursive: true, force: true});
mkdirSync(dist, {recursive: true});
await build({
  entryPoints: {page: join(web, 'src/main.js')},
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['chrome100', 'firefox110', 'safari16'],
  outdir: dist,
  plugins: [generatedModules],
  logLevel: 'warning',
});
copyFileSync(join(web, 'src/index.html'), join(dist, 'index.html'));
copyFileSync(join(web, 'src/worker.js'), join(dist, 'worker.js'));
for (const file of ['tarvik.js', 'tarvik.wasm', 'tarvik-jspi.js', 'tarvik-jspi.wasm']) copyFileSync(join(wasmBuild, file), join(dist, file));
