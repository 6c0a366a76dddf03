// The 設定 page's editor: CodeMirror with line numbers, the pattern language highlighted,
// undo/redo, search, and the failing line marked with its message. Lines never wrap, so
// the editor's rows are the file's lines. Control characters and the characters that turn
// the direction of text (U+202E and its kin) show as visible marks, so a line reads as it
// is stored. A file dropped on it is no text to insert: the page loads it as 読込 does.

import {
  Annotation,
  Compartment,
  EditorState,
  StateEffect,
  StateField,
  Transaction,
  type ChangeSpec,
  type Extension,
  type Text,
} from '@codemirror/state';
import {
  EditorView,
  Decoration,
  type DecorationSet,
  keymap,
  lineNumbers,
  highlightActiveLine,
  highlightActiveLineGutter,
  drawSelection,
  highlightSpecialChars,
} from '@codemirror/view';
import {
  defaultKeymap,
  history,
  historyKeymap,
  indentWithTab,
  isolateHistory,
  redo,
  undo,
} from '@codemirror/commands';
import { searchKeymap, highlightSelectionMatches } from '@codemirror/search';
import { StreamLanguage, syntaxHighlighting, HighlightStyle } from '@codemirror/language';
import { forEachDiagnostic, setDiagnostics, lintGutter, type Diagnostic } from '@codemirror/lint';
import type { Finding } from './core';
import { tags } from '@lezer/highlight';

// The pattern language's tokens: a title line, LOOP/END, numbers in each notation
// (binary B, hexadecimal H / $ / 0x, decimal) and ";" comments.
const patternLanguage = StreamLanguage.define<{ titleLine: boolean }>({
  startState: () => ({ titleLine: false }),
  token(stream, state) {
    if (stream.sol()) {
      state.titleLine = stream.peek() === '*';
      if (state.titleLine) {
        stream.skipToEnd();
        return 'heading';
      }
    }
    if (stream.eatSpace()) return null;
    if (stream.peek() === ';') {
      stream.skipToEnd();
      return 'comment';
    }
    if (stream.match(/^(LOOP|END)\b/i)) return 'keyword';
    if (stream.match(/^(\$[0-9a-f]+|0x[0-9a-f]+|[0-9][0-9a-f]*h|[01]+b|[0-9]+)(?![0-9a-z])/i))
      return 'number';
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
        marks = Decoration.set([
          Decoration.line({ class: 'cm-error-line', attributes: { 'aria-invalid': 'true' } }).range(
            line.from,
          ),
        ]);
      }
    }
    return marks;
  },
  provide: (f) => EditorView.decorations.from(f),
});

// A later change of one stroke of edits (a drag across the step grid): undone with the
// changes of the stroke before it, wherever in the text they are.
const strokeGoesOn = Annotation.define<boolean>();

// How a change from the step grid goes into the undo history: alone, as the first of a
// stroke, or joined to the stroke before it.
export type RowsChange = 'alone' | 'strokeStart' | 'stroke';

// Direction marks and embeddings, isolates and overrides, beside the control characters
// CodeMirror shows already.
const directionControls = /[\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]/;

export class PatternEditor {
  readonly view: EditorView;
  private changed = false;
  private onChange: () => void;
  private readonly extensions: Extension[];
  private readonly editable = new Compartment();
  // The text of the last document text() joined.
  private joined: { doc: Text; text: string } | null = null;
  // When the stroke of grid edits now going on began (all its changes carry it).
  private strokeTime = 0;
  // Counts the changes of the text: a view made from the text keeps the count it was made
  // at, and is out of date once the count moved on.
  private textVersion = 0;

  // `words` gives the core's words by key (the editor's label, "Control character").
  constructor(
    parent: HTMLElement,
    text: string,
    onChange: () => void,
    words: (key: string) => string,
  ) {
    this.onChange = onChange;
    const extensions: Extension[] = (this.extensions = [
      highlightSpecialChars({ addSpecialChars: directionControls }),
      EditorState.phrases.of({ 'Control character': words('controlCharacter') }),
      this.editable.of([]),
      // Files dropped here go to the page (a drop on the document), never into the text.
      EditorView.domEventHandlers({ drop: (e) => !!e.dataTransfer?.types.includes('Files') }),
      lineNumbers(),
      highlightActiveLineGutter(),
      highlightActiveLine(),
      drawSelection(),
      history({ joinToEvent: (tr, adjacent) => adjacent || tr.annotation(strokeGoesOn) === true }),
      highlightSelectionMatches(),
      lintGutter(),
      errorLine,
      patternLanguage,
      syntaxHighlighting(patternHighlight),
      keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, indentWithTab]),
      EditorView.contentAttributes.of({
        'aria-label': words('editorLabel'),
        'aria-describedby': 'editor-hint',
        lang: 'ja',
        // Focusable in its own right (as it is by being editable), so the scrolled region
        // it fills is one a keyboard reaches.
        tabindex: '0',
      }),
      EditorView.updateListener.of((u) => {
        if (u.docChanged) {
          ++this.textVersion;
          this.changed = true;
          this.onChange();
        }
      }),
    ]);
    this.view = new EditorView({ state: EditorState.create({ doc: text, extensions }), parent });
  }

  text(): string {
    // The page asks for the text several times per change; a long text is joined once.
    const doc = this.view.state.doc;
    if (doc !== this.joined?.doc) this.joined = { doc, text: doc.toString() };
    return this.joined.text;
  }

  // Replaces the whole text (a loaded file); the undo history starts over.
  setText(text: string): void {
    this.view.setState(EditorState.create({ doc: text, extensions: this.extensions }));
    ++this.textVersion;
    this.changed = true;
  }

  // The version of the text: it moves on at every change (see textVersion).
  version(): number {
    return this.textVersion;
  }

  // Replaces the whole text as one change the user can undo (another tab's text, say).
  replaceText(text: string): void {
    this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text } });
  }

  // Makes the core's splices (places of the text before them, in order) as one change:
  // every character they do not cover stays as it is. `change` says how it is undone (see
  // RowsChange).
  applyChanges(changes: readonly ChangeSpec[], change: RowsChange): void {
    if (change !== 'stroke') this.strokeTime = Date.now();
    const annotations: Annotation<unknown>[] = [Transaction.time.of(this.strokeTime)];
    if (change === 'alone') annotations.push(isolateHistory.of('full'));
    if (change === 'strokeStart') annotations.push(isolateHistory.of('before'));
    if (change === 'stroke') annotations.push(strokeGoesOn.of(true));
    this.view.dispatch({ changes, annotations });
  }

  // Undoes (or redoes) the last change, as Ctrl+Z (Ctrl+Y) in the editor does; whether
  // there was one.
  undo(): boolean {
    return undo(this.view);
  }
  redo(): boolean {
    return redo(this.view);
  }

  // While a file loads the text cannot be changed, as in the window.
  setReadOnly(readOnly: boolean): void {
    this.view.dispatch({
      effects: this.editable.reconfigure(
        readOnly ? [EditorState.readOnly.of(true), EditorView.editable.of(false)] : [],
      ),
    });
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

  // The row marked failing (0-based), or null.
  markedLine(): number | null {
    const marks = this.view.state.field(errorLine);
    let line: number | null = null;
    marks.between(0, this.view.state.doc.length, (from) => {
      line = this.view.state.doc.lineAt(from).number - 1;
      return false;
    });
    return line;
  }

  // Marks row `line` (0-based) as failing with `message`; null clears the mark.
  markError(line: number | null, message = ''): void {
    // Nothing to clear (the page clears the mark at every compile that succeeds).
    if (line === null && this.markedLine() === null && this.shown('error').length === 0) return;
    const effects: StateEffect<unknown>[] = [setErrorLine.of(line)];
    const state = this.view.state;
    const error: Diagnostic[] = [];
    if (line !== null && line < state.doc.lines) {
      const l = state.doc.line(line + 1);
      error.push({ from: l.from, to: l.to, severity: 'error', message });
      effects.push(EditorView.scrollIntoView(l.from, { y: 'center' }));
    }
    this.view.dispatch({ effects });
    this.view.dispatch(setDiagnostics(this.view.state, [...error, ...this.shown('warning')]));
  }

  // Underlines each warning's line, its message shown on hover, with its fix (the line's
  // new text) offered as one change the user can undo. Replaces the warnings shown before.
  // `version` is the version of the text the warnings were found in: those of an older text
  // would stand on the wrong lines, so none is shown. A fix mends its line only while the
  // line still reads as it did (`was`); else `fix.refused` hears the warning.
  setWarnings(
    warnings: Finding[],
    version: number,
    fix: { label: string; refused: (warning: Finding) => void },
  ): void {
    const doc = this.view.state.doc;
    const current = version === this.textVersion;
    const marks: Diagnostic[] = (current ? warnings : [])
      .filter((w) => w.line < doc.lines)
      .map((w) => {
        const l = doc.line(w.line + 1);
        const mended = w.fix;
        return {
          from: l.from,
          to: l.to,
          severity: 'warning' as const,
          message: w.message,
          source: w.code,
          actions:
            mended === null
              ? []
              : [
                  {
                    name: fix.label,
                    apply: (view: EditorView, from: number) => {
                      const line = view.state.doc.lineAt(from);
                      if (line.text !== w.was) {
                        fix.refused(w);
                        return;
                      }
                      view.dispatch({ changes: { from: line.from, to: line.to, insert: mended } });
                    },
                  },
                ],
        };
      });
    this.view.dispatch(setDiagnostics(this.view.state, [...this.shown('error'), ...marks]));
  }

  // The marks of one severity shown now, where the edits since have moved them.
  private shown(severity: 'error' | 'warning'): Diagnostic[] {
    const found: Diagnostic[] = [];
    forEachDiagnostic(this.view.state, (d, from, to) => {
      if (d.severity === severity) found.push({ ...d, from, to });
    });
    return found;
  }
}
