// The core (wasm) as the page sees it: text, bytes and pixels in and out of the binding.
// Text crosses as UTF-16 code units, so the lone surrogates that stand for undecodable
// bytes survive the trip.

export interface CoreError { kind: number; line: number; message: string; }
export type Result<T> = ({ ok: true } & T) | { ok: false; error: CoreError };
export interface Title { line: number; title: string; }
// One pattern as a check of every pattern reports it (see Binding.cpp's check()).
export interface CheckEntry {
  line: number; title: string; place: string;
  lamps?: number; steps?: number; counts?: string; note?: string; error?: CoreError;
}
export interface Sliders {
  speedMin: number; speedMax: number; speedDefault: number;
  afterglowMin: number; afterglowMax: number; afterglowDefault: number; frameMs: number;
}

interface PageBinding {
  textBuffer(units: number): Uint16Array;
  setText(): void;
  titles(): Title[];
  compile(start: number): Result<{ line: number; ms: number }>;
  check(): Result<{ summary: string; patterns: CheckEntry[] }>;
  fileBuffer(bytes: number): Uint8Array;
  decodeFile(name: string): Result<{ text: Uint16Array; undecodableRow?: number }>;
  encodeFile(name: string): Result<{ bytes: Uint8Array }>;
  tick(speed: number, afterglow: number, now: number, showing: boolean): boolean;
  draw(width: number): number;
  changedRect(): Int32Array;
  pixels(): Uint8Array;
  lampWidth(): number;
  lampHeight(): number;
  lampCount(): number;
  steps(): number;
  position(): number;
  reset(now: number): void;
  timing(speed: number): { framesPerStep: number; framesPerCycle: number };
}

interface Module {
  Page: { new(): PageBinding; maxFileSize(): number; checkFileSize(name: string, size: number): Result<object> };
  bench(): Record<string, number>;
  sliders(): Sliders;
  words(key: string): string;
  defaultText(): Uint16Array;
}

// Compiled synchronously (see web/CMakeLists.txt), the factory hands back the module, ready.
declare function createBlinkcheckCore(options?: object): Module | Promise<Module>;

export function unitsToString(units: Uint16Array): string {
  let out = '';
  const chunk = 8192;
  for (let i = 0; i < units.length; i += chunk) {
    out += String.fromCharCode.apply(null, Array.from(units.subarray(i, i + chunk)));
  }
  return out;
}

export class Core {
  readonly page: PageBinding;
  readonly sliders: Sliders;
  readonly maxFileSize: number;
  private readonly module: Module;

  private constructor(module: Module) {
    this.module = module;
    this.page = new module.Page();
    this.sliders = module.sliders();
    this.maxFileSize = module.Page.maxFileSize();
  }

  static async load(): Promise<Core> {
    return new Core(await createBlinkcheckCore());
  }

  words(key: string): string { return this.module.words(key); }
  bench(): Record<string, number> { return this.module.bench(); }
  checkFileSize(name: string, size: number): Result<object> { return this.module.Page.checkFileSize(name, size); }
  defaultText(): string { return unitsToString(this.module.defaultText()); }

  // The editor's text (rows separated by "\n") becomes what the core lists and compiles.
  setText(text: string): void {
    const buffer = this.page.textBuffer(text.length);
    for (let i = 0; i < text.length; ++i) buffer[i] = text.charCodeAt(i);
    this.page.setText();
  }

  // A file's bytes as editor text and the first row (from 1) holding bytes that are no
  // character, if any; or the core's error (over the size limit, no text).
  decode(bytes: Uint8Array, name: string): Result<{ text: string; undecodableRow?: number }> {
    this.page.fileBuffer(bytes.length).set(bytes);
    const r = this.page.decodeFile(name);
    return r.ok ? { ok: true, text: unitsToString(r.text), undecodableRow: r.undecodableRow } : r;
  }

  // The text given by setText as the file's bytes (a copy), or the core's error.
  encode(name: string): Result<{ bytes: Uint8Array<ArrayBuffer> }> {
    const r = this.page.encodeFile(name);
    return r.ok ? { ok: true, bytes: r.bytes.slice() } : r;
  }
}
