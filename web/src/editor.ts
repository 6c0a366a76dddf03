// The 設定 page's editor: CodeMirror with line numbers, the pattern language highlighted,
// undo/redo, search, and the failing line marked with its message. Lines never wrap, so
// the editor's rows are the file's lines.

import { EditorState, StateEffect, StateField, type Extension } from '@codemirror/state';
import {
  EditorView, Decoration, type DecorationSet, keymap, lineNumbers, highlightActiveLine,
  highlightActiveLineGutter, drawSelection,
} from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { searchKeymap, highlightSelectionMatches } from '@codemirror/search';
import { StreamLanguage, syntaxHighlighting, HighlightStyle } from '@codemirror/language';
import { setDiagnostics, lintGutter } from '@codemirror/lint';
import { tags } from '@lezer/highlight';

// The pattern language's tokens: a title line, LOOP/END, numbers in each notation
// (binary B, hexadecimal H / $ / 0x, decimal) and ";" comments.
const patternLanguage = StreamLanguage.define<{ titleLine: boolean }>({
  startState: () => ({ titleLine: false }),
  token(stream, state) {
    if (stream.sol()) {
      state.titleLine = stream.peek() === '*';
      if (state.titleLine) { stream.skipToEnd(); return 'heading'; }
    }
    if (stream.eatSpace()) return null;
    if (stream.peek() === ';') { stream.skipToEnd(); return 'comment'; }
    if (stream.match(/^(LOOP|END)\b/i)) return 'keyword';
    if (stream.match(/^(\$[0-9a-f]+|0x[0-9a-f]+|[0-9][0-9a-f]*h|[01]+b|[0-9]+)(?![0-9a-z])/i)) return 'number';
    stream.next();
    return null;
  },
});

const patternHighlight = HighlightStyle.define([
  { tag: tags.heading, class: 'tok-title' },
  { tag: tags.keyword, class: 'tok-loop' },
  { tag: tags.number, class: 'tok-number' },
  { tag: tags.comment, class: 'tok-comment' },
]);

const setErrorLine = StateEffect.define<number | null>();
const errorLine = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(marks, tr) {
    marks = marks.map(tr.changes);
    for (const e of tr.effects) {
      if (!e.is(setErrorLine)) continue;
      if (e.value === null || e.value >= tr.state.doc.lines) {
        marks = Decoration.none;
      } else {
        const line = tr.state.doc.line(e.value + 1);
        marks = Decoration.set([Decoration.line({ class: 'cm-error-line', attributes: { 'aria-invalid': 'true' } }).range(line.from)]);
      }
    }
    return marks;
  },
  provide: (f) => EditorView.decorations.from(f),
});

export class PatternEditor {
  readonly view: EditorView;
  private changed = false;
  private onChange: () => void;
  private readonly extensions: Extension[];

  constructor(parent: HTMLElement, text: string, onChange: () => void) {
    this.onChange = onChange;
    const extensions: Extension[] = this.extensions = [
      lineNumbers(),
      highlightActiveLineGutter(),
      highlightActiveLine(),
      drawSelection(),
      history(),
      highlightSelectionMatches(),
      lintGutter(),
      errorLine,
      patternLanguage,
      syntaxHighlighting(patternHighlight),
      keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, indentWithTab]),
      EditorView.contentAttributes.of({ 'aria-label': 'パターンの編集', 'aria-describedby': 'editor-hint', lang: 'ja' }),
      EditorView.updateListener.of((u) => {
        if (u.docChanged) { this.changed = true; this.onChange(); }
      }),
    ];
    this.view = new EditorView({ state: EditorState.create({ doc: text, extensions }), parent });
  }

  text(): string { return this.view.state.doc.toString(); }

  // Replaces the whole text (a loaded file); the undo history starts over.
  setText(text: string): void {
    this.view.setState(EditorState.create({ doc: text, extensions: this.extensions }));
    this.changed = true;
  }

  // Whether the text changed since the last call.
  takeChanged(): boolean {
    const c = this.changed;
    this.changed = false;
    return c;
  }

  // Puts the cursor at the start of 0-based row `line`, in view, and the keyboard in the
  // editor.
  moveToLine(line: number): void {
    const doc = this.view.state.doc;
    const target = doc.line(Math.min(Math.max(line, 0), doc.lines - 1) + 1);
    this.view.dispatch({
      selection: { anchor: target.from },
      effects: EditorView.scrollIntoView(target.from, { y: 'center' }),
    });
    this.view.focus();
  }

  // Marks row `line` (0-based) as failing with `message`; null clears the mark.
  markError(line: number | null, message = ''): void {
    const effects: StateEffect<unknown>[] = [setErrorLine.of(line)];
    const state = this.view.state;
    let diagnostics: { from: number; to: number; severity: 'error'; message: string }[] = [];
    if (line !== null && line < state.doc.lines) {
      const l = state.doc.line(line + 1);
      diagnostics = [{ from: l.from, to: l.to, severity: 'error', message }];
      effects.push(EditorView.scrollIntoView(l.from, { y: 'center' }));
    }
    this.view.dispatch({ effects });
    this.view.dispatch(setDiagnostics(this.view.state, diagnostics));
  }
}
