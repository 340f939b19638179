// The console pane: xterm.js as a classic 80 by 25 console with its sixteen
// colours; the font is sized so that all 80 columns fit the pane.
import {Terminal} from '@xterm/xterm';

export const COLUMNS = 80;
export const ROWS = 25;

// The console palette, in ANSI order (the interpreter writes ANSI colour
// codes). Colour 7 on 0 is the terminal's default pair.
const theme = {
  foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa', cursorAccent: '#000000',
  selectionBackground: '#5555ff88',
  black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
  blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
  brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55', brightYellow: '#ffff55',
  brightBlue: '#5555ff', brightMagenta: '#ff55ff', brightCyan: '#55ffff', brightWhite: '#ffffff',
};

const FONT_FAMILY = '"DejaVu Sans Mono", "Cascadia Mono", Consolas, Menlo, monospace';

// Width of one character of FONT_FAMILY at a font size of 100px.
function characterWidthAt100px() {
  const probe = document.createElement('span');
  probe.style.cssText = `font: 100px ${FONT_FAMILY}; position: absolute; visibility: hidden; white-space: pre`;
  probe.textContent = 'M'.repeat(10);
  document.body.append(probe);
  const width = probe.getBoundingClientRect().width / 10;
  probe.remove();
  return width;
}

export function createTerminal(parent) {
  const term = new Terminal({
    cols: COLUMNS, rows: ROWS, theme, fontFamily: FONT_FAMILY, fontSize: 14,
    convertEol: true,  // the interpreter ends lines with "\n", as a terminal shows them
    cursorBlink: true, scrollback: 5000, allowProposedApi: false,
  });
  term.open(parent);
  const perPixel = characterWidthAt100px() / 100;
  const fit = () => {
    const size = Math.floor((parent.clientWidth - 4) / (COLUMNS * perPixel));
    term.options.fontSize = Math.max(8, Math.min(22, size));
  };
  new ResizeObserver(fit).observe(parent);
  fit();
  return term;
}

// The visible screen as text, one string per row, trailing spaces removed,
// with the scrolled-off lines above it.
export function screenLines(term) {
  const buffer = term.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true).trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}
