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

// Fetches the published site's editor script; null once it has, and in the single file.
let fetchEditor: (() => void) | null = null;

// Runs `then` now when the editor's script has run, else as soon as it has; the site's
// script is fetched now unless `fetchNow` is false.
export function whenEditorLoaded(then: () => void, fetchNow = true): void {
  if (handover.blinkcheckEditor) {
    then();
    return;
  }
  (handover.blinkcheckEditorWaiting ??= []).push(then);
  if (fetchNow) fetchEditor?.();
}

// The editor's script: hands the class over and runs what waited for it.
export function handOverEditor(editor: EditorClass): void {
  handover.blinkcheckEditor = editor;
  for (const then of handover.blinkcheckEditorWaiting?.splice(0) ?? []) then();
}

// The published site's editor script (a file of its own), fetched when something waits for
// the editor (whenEditorLoaded) or after `laterMs`, whichever comes first; it hands the class
// over when it has run. `failed` hears when it could not be loaded.
export function loadEditorScript(
  src: string,
  laterMs: number,
  failed: (src: string) => void,
): void {
  if (handover.blinkcheckEditor) return;
  fetchEditor = () => {
    fetchEditor = null;
    const script = document.createElement('script');
    script.src = src;
    script.onerror = () => failed(src);
    document.head.append(script);
  };
  setTimeout(() => fetchEditor?.(), laterMs);
  if (handover.blinkcheckEditorWaiting?.length) fetchEditor();
}

// Resolves once the editor's script has run (fetching the site's now).
export function editorReady(): Promise<void> {
  return new Promise((resolve) => whenEditorLoaded(resolve));
}
