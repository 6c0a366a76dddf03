// The core (wasm) as the page sees it: text, bytes and pixels in and out of the binding.
// Text crosses as UTF-16 code units, so the lone surrogates that stand for undecodable
// bytes survive the trip.

import { offeredCoreCode, type CoreCode } from './core-code';

export type { CoreCode } from './core-code';

export interface CoreError {
  kind: number;
  line: number;
  message: string;
}
export type Result<T> = ({ ok: true } & T) | { ok: false; error: CoreError };
// A pattern an export of every pattern left out: its title row, name and why.
export interface ExportFailure {
  line: number;
  name: string;
  message: string;
}
export interface Title {
  line: number;
  title: string;
}
// One pattern as a check of every pattern reports it (see PageBinding.h's Check()).
// Something the compiler reads otherwise than it looks (PageBinding.h's FindingObject): its
// row (0-based), stable code, message and the row's fixed text, if there is one.
export interface Finding {
  line: number;
  place: string;
  code: string;
  message: string;
  fix: string | null;
  // The row's text the finding was made from (the page sets it for a finding with a fix).
  was?: string;
}
export interface CheckEntry {
  line: number;
  title: string;
  place: string;
  lamps?: number;
  steps?: number;
  counts?: string;
  // The counts as a list reads them aloud ("4 回路、34 ステップ").
  spoken?: string;
  note?: string;
  flash?: string;
  error?: CoreError;
  warnings: Finding[];
}
// What the text itself is warned of: a zero byte (an error's shape) or a finding before
// the first title.
export type TextWarning = (CoreError & { code?: undefined }) | Finding;
export interface Sliders {
  speedMin: number;
  speedMax: number;
  speedDefault: number;
  afterglowMin: number;
  afterglowMax: number;
  afterglowDefault: number;
  frameMs: number;
}

// What the second core hands back from a compile (see PageBinding.h's CompileDetached()).
export interface Detached {
  changed: boolean;
  lampCount: number;
  pattern: Uint8Array;
  name: string;
}
export type ExportResult =
  | { ok: true; bytes: Uint8Array }
  | { ok: false; cancelled: true }
  | { ok: false; error: CoreError; cancelled?: undefined };

// The export dialog's choices, as the core's ExportLook takes them; background is one of the
// core's background names.
export interface ExportLook {
  speed: number;
  afterglow: number;
  background: 'blue' | 'black' | 'white' | 'transparent';
  wholeLamps: boolean;
}

export interface PageBinding {
  textBuffer(units: number): Uint16Array;
  setText(): void;
  titles(): Title[];
  compile(start: number): Result<{ line: number; ms: number }>;
  check(
    speed: number,
    progress?: (done: number, total: number) => boolean,
  ):
    | Result<{ summary: string; patterns: CheckEntry[]; warnings: TextWarning[] }>
    | { ok: false; cancelled: true };
  fileBuffer(bytes: number): Uint8Array;
  decodeFile(
    name: string,
  ): Result<{ text: Uint16Array; undecodableRow?: number; zeroByteRow?: number }>;
  encodeFile(name: string): Result<{ bytes: Uint8Array }>;
  tick(speed: number, afterglow: number, now: number, showing: boolean): boolean;
  draw(width: number): number;
  changedRect(): Int32Array;
  pixels(): Uint8Array;
  lampWidth(): number;
  lampHeight(): number;
  lampCount(): number;
  steps(): number;
  reset(now: number): void;
  timing(speed: number): { framesPerStep: number; framesPerCycle: number };
  shownStep(): number;
  flashNote(speed: number): string;
  compileDetached(start: number): Result<{ line: number } & Detached> & Partial<Detached>;
  patternBuffer(steps: number): Uint8Array;
  adopt(lampCount: number, name: string): void;
  pattern(): Uint8Array;
  playingName(): string;
  chartSvg(): ExportResult;
  // The step grid (see PageBinding.h's GridMap, GridWindow, GridEdit).
  gridMap(titleLine: number): Result<{ titleLine: number; steps: number; circuits: number }>;
  gridWindow(first: number, count: number): { values: Uint8Array; lines: Int32Array };
  gridEdit(
    kind: GridEditKind,
    step: number,
    circuit: number,
    value: number,
  ): Result<{ places: Int32Array; text: Uint16Array }>;
}

// The edits the step grid asks the core for.
export type GridEditKind =
  | 'toggle'
  | 'toggleOnce'
  | 'set'
  | 'insertAfter'
  | 'delete'
  | 'mirror'
  | 'rotate'
  | 'invert'
  | 'reverse'
  | 'compact';

export interface Module {
  Page: {
    new (): PageBinding;
    checkFileSize(name: string, size: number): Result<object>;
  };
  sliders(): Sliders;
  words(key: string): string;
  defaultText(): Uint16Array;
  exportWords(): Record<string, string>;
  playingNote(name: string): string;
  // The name the window's save dialog proposes for the pattern named `name`.
  proposedFileName(name: string, extension: string): string;
}

// What only the full core has (FullCoreBindings.cpp): the single file's core, and on the
// published site the second core's; the site's page plays with a core without them.
export interface FullModule extends Module {
  exportAnimation(
    page: PageBinding,
    format: number,
    look: ExportLook,
    progress?: (done: number, total: number) => boolean,
  ): ExportResult;
  exportAll(
    page: PageBinding,
    extension: string,
    look: ExportLook,
    maxTotalBytes: number,
    onFile: (name: string, bytes: Uint8Array) => void,
    progress: (done: number, total: number) => boolean,
  ):
    | { ok: true; failures: ExportFailure[] }
    | { ok: false; cancelled: true }
    | { ok: false; error: CoreError; cancelled?: undefined; failures?: ExportFailure[] };
  bench(): Record<string, number>;
}

// Compiled synchronously (see web/CMakeLists.txt), the factory hands back the module, ready.
declare function createBlinkcheckCore(options?: object): Module | Promise<Module>;

let code: CoreCode | null = null;
// The page's core code, as the page's first script started loading it (see core-code.ts).
export async function loadCoreCode(): Promise<CoreCode> {
  code ??= await offeredCoreCode();
  return code;
}
// The code loadCoreCode() loaded; only after it has.
export function loadedCoreCode(): CoreCode {
  if (!code) throw new Error('the core has not loaded');
  return code;
}

export async function createModule(from: CoreCode): Promise<Module> {
  if (!(from instanceof WebAssembly.Module)) return createBlinkcheckCore({ wasmBinary: from });
  // Already compiled: instantiated here, at once, with the imports the core's script made.
  return createBlinkcheckCore({
    instantiateWasm(
      imports: WebAssembly.Imports,
      receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void,
    ) {
      const instance = new WebAssembly.Instance(from, imports);
      receive(instance, from);
      return instance.exports;
    },
  });
}

export function unitsToString(units: Uint16Array): string {
  let out = '';
  const chunk = 8192;
  for (let i = 0; i < units.length; i += chunk) {
    out += String.fromCharCode.apply(null, Array.from(units.subarray(i, i + chunk)));
  }
  return out;
}

export function setPageText(page: PageBinding, text: string): void {
  const buffer = page.textBuffer(text.length);
  for (let i = 0; i < text.length; ++i) buffer[i] = text.charCodeAt(i);
  page.setText();
}

export class Core {
  readonly page: PageBinding;
  readonly sliders: Sliders;
  readonly module: Module;

  private constructor(module: Module) {
    this.module = module;
    this.page = new module.Page();
    this.sliders = module.sliders();
  }

  // The core from the code the page's first script loaded.
  static async load(): Promise<Core> {
    return new Core(await createModule(await loadCoreCode()));
  }

  words(key: string): string {
    return this.module.words(key);
  }
  // The benchmark cases' figures; null in a core without them.
  bench(): Record<string, number> | null {
    return 'bench' in this.module ? (this.module as FullModule).bench() : null;
  }
  checkFileSize(name: string, size: number): Result<object> {
    return this.module.Page.checkFileSize(name, size);
  }
  defaultText(): string {
    return unitsToString(this.module.defaultText());
  }

  // The editor's text (rows separated by "\n") becomes what the core lists and compiles.
  setText(text: string): void {
    setPageText(this.page, text);
  }

  // The text given by setText as the file's bytes (a copy), or the core's error.
  encode(name: string): Result<{ bytes: Uint8Array<ArrayBuffer> }> {
    const r = this.page.encodeFile(name);
    return r.ok ? { ok: true, bytes: r.bytes.slice() } : r;
  }
}
