// The script editor: CodeMirror with the dialect's highlighting. The word
// lists come from the editor-support grammar at build time (tarvik:words).
import {EditorState} from '@codemirror/state';
import {
  EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, drawSelection,
} from '@codemirror/view';
import {defaultKeymap, history, historyKeymap, indentWithTab} from '@codemirror/commands';
import {StreamLanguage, HighlightStyle, syntaxHighlighting, bracketMatching} from '@codemirror/language';
import {tags} from '@lezer/highlight';
import words from 'tarvik:words';

const builtinTag = tags.standard(tags.function(tags.variableName));
// Each word's token type; the first group that names a word wins.
const wordTokens = new Map();
for (const [group, token] of [
  ['controlKeywords', 'controlKeyword'],
  ['keywords', 'keyword'],
  ['operatorWords', 'operatorKeyword'],
  ['constants', 'atom'],
  ['types', 'typeName'],
  ['builtins', 'builtinFunction'],
]) {
  for (const word of words[group]) if (!wordTokens.has(word)) wordTokens.set(word, token);
}

function tokenIn(stream, state) {
  if (state.inBlockComment) {
    if (stream.skipTo("'/")) {
      stream.match("'/");
      state.inBlockComment = false;
    } else {
      stream.skipToEnd();
    }
    return 'comment';
  }
  if (stream.sol()) state.lineStart = true;
  if (stream.eatSpace()) return null;
  const atLineStart = state.lineStart;
  const afterJump = state.afterJump;  // GOTO, GOSUB and RESTORE name a label
  state.lineStart = false;
  state.afterJump = false;
  if (stream.match("/'")) {
    state.inBlockComment = true;
    return 'comment';
  }
  if (stream.peek() === "'") {
    stream.skipToEnd();
    return 'comment';
  }
  if (stream.peek() === '"') {
    stream.next();
    for (let ch; (ch = stream.next()) != null;) {
      if (ch === '\\') stream.next();
      else if (ch === '"' && !stream.eat('"')) break;
    }
    return 'string';
  }
  if (stream.match(/^\d+\/\d+[rR]/) || stream.match(/^(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d*)?[rRiIjJ]?/)) {
    return (atLineStart || afterJump) && /^\d+$/.test(stream.current()) ? 'labelName' : 'number';
  }
  if (stream.match(/^[A-Za-z_]\w*\$?/)) {
    const word = stream.current().toLowerCase();
    if (word === 'rem') {
      stream.skipToEnd();
      return 'comment';
    }
    if ((atLineStart && stream.peek() === ':' && !wordTokens.has(word)) || afterJump) return 'labelName';
    state.afterJump = word === 'goto' || word === 'gosub' || word === 'restore';
    return wordTokens.get(word) ?? 'variableName';
  }
  if (stream.match(/^(<>|<=|>=|!=|\*\*|\+\+|--|[-+*/\\^&%<>=]=?)/)) return 'operator';
  stream.next();
  return null;
}

const tarvikLanguage = StreamLanguage.define({
  name: 'tarvik',
  startState: () => ({inBlockComment: false, lineStart: true, afterJump: false}),
  token: tokenIn,
  languageData: {commentTokens: {line: "'"}},
  tokenTable: {builtinFunction: builtinTag, labelName: tags.labelName, controlKeyword: tags.controlKeyword,
    operatorKeyword: tags.operatorKeyword, typeName: tags.typeName},
});

// Colours in the spirit of the terminal's palette.
const highlightStyle = HighlightStyle.define([
  {tag: tags.comment, color: '#6a8759', fontStyle: 'italic'},
  {tag: tags.string, color: '#b5651d'},
  {tag: tags.number, color: '#1c6dd0'},
  {tag: tags.controlKeyword, color: '#a626a4', fontWeight: 'bold'},
  {tag: tags.keyword, color: '#0b7a75', fontWeight: 'bold'},
  {tag: tags.operatorKeyword, color: '#a626a4'},
  {tag: tags.atom, color: '#986801'},
  {tag: tags.typeName, color: '#986801'},
  {tag: builtinTag, color: '#4078f2'},
  {tag: tags.labelName, color: '#c18401', fontWeight: 'bold'},
  {tag: tags.operator, color: '#555'},
]);

export function createEditor(parent, {doc, onChange, onRun}) {
  const runKeys = [{key: 'Mod-Enter', run: () => (onRun(), true)}, {key: 'F5', run: () => (onRun(), true)}];
  return new EditorView({
    parent,
    state: EditorState.create({
      doc,
      extensions: [
        lineNumbers(), highlightActiveLineGutter(), highlightActiveLine(), drawSelection(), history(),
        bracketMatching(), EditorView.lineWrapping, tarvikLanguage, syntaxHighlighting(highlightStyle),
        keymap.of([...runKeys, ...defaultKeymap, ...historyKeymap, indentWithTab]),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) onChange(update.state.doc.toString());
        }),
        EditorView.contentAttributes.of({'aria-label': 'Script editor'}),
      ],
    }),
  });
}

// Replaces the whole text as one step that Undo takes back.
export function replaceText(view, text) {
  view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: text}});
}
