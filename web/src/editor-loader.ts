// The editor (CodeMirror, most of the page's script) comes in a script of its own after the
// page's: the first lamps show before it is even compiled. It hands its class over here.

import type { PatternEditor } from './editor';

type EditorClass = typeof PatternEditor;

interface Handover {
  blinkcheckEditor?: EditorClass;
  blinkcheckEditorWaiting?: (() => void)[];
}
const handover = window as unknown as Handover;

// The editor class; only once the editor's script has run.
export function editorLoaded(): EditorClass {
  if (!handover.blinkcheckEditor) throw new Error('the editor has not loaded');
  return handover.blinkcheckEditor;
}

// Whether the editor's script has run.
export function editorLoadedNow(): boolean {
  return handover.blinkcheckEditor !== undefined;
}

// Runs `then` now when the editor's script has run, else as soon as it has.
export function whenEditorLoaded(then: () => void): void {
  if (handover.blinkcheckEditor) then();
  else (handover.blinkcheckEditorWaiting ??= []).push(then);
}

// The editor's script: hands the class over and runs what waited for it.
export function handOverEditor(editor: EditorClass): void {
  handover.blinkcheckEditor = editor;
  for (const then of handover.blinkcheckEditorWaiting?.splice(0) ?? []) then();
}
