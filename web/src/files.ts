// 読込 and 保存: the File System Access API where the browser has it (saving goes back to
// the file that was opened), otherwise <input type=file> and a download under the file's
// name. Bytes pass through untouched; the core decodes and encodes them.

export interface FileHandle {
  name: string;
  getFile(): Promise<File>;
  createWritable(): Promise<{
    write(data: BufferSource): Promise<void>;
    close(): Promise<void>;
    abort(): Promise<void>;
  }>;
  queryPermission?(options: { mode: string }): Promise<string>;
  requestPermission?(options: { mode: string }): Promise<string>;
}

type PickerWindow = Window & {
  showOpenFilePicker?: (options: object) => Promise<FileHandle[]>;
  showSaveFilePicker?: (options: object) => Promise<FileHandle>;
};

// The pickers' file type; its description is the core's word, given to the constructor.
const pickerTypes = (description: string) => [{ description, accept: { 'text/plain': ['.txt'] } }];

// A file the user picked or dropped. It becomes the target of 保存 only through
// Files.accept(), once its load succeeded: a refused or failed load leaves the target alone.
export interface OpenedFile {
  name: string;
  size: number;
  bytes: () => Promise<Uint8Array>;
  handle: FileHandle | null;
}

export class Files {
  private handle: FileHandle | null = null;
  private readonly input: HTMLInputElement;

  // `typeName` names pattern files in the browser's pickers.
  constructor(
    input: HTMLInputElement,
    private readonly typeName: string,
  ) {
    this.input = input;
  }

  // Lets the user pick a file; null when they cancel. The size is known before the bytes
  // are read, so an oversized file is refused without reading it.
  async open(): Promise<OpenedFile | null> {
    const w = window as PickerWindow;
    if (w.showOpenFilePicker) {
      let handles: FileHandle[];
      try {
        handles = await w.showOpenFilePicker({
          types: pickerTypes(this.typeName),
          multiple: false,
        });
      } catch (e) {
        if ((e as DOMException).name === 'AbortError') return null;
        throw e;
      }
      return this.wrap(await handles[0].getFile(), handles[0]);
    }
    const file = await new Promise<File | null>((resolve) => {
      this.input.value = '';
      this.input.onchange = () => resolve(this.input.files?.[0] ?? null);
      this.input.oncancel = () => resolve(null);
      this.input.click();
    });
    return file ? this.wrap(file, null) : null;
  }

  // The first file of a drop, with its handle where the browser gives one; null when the
  // drop holds no file.
  async dropped(data: DataTransfer): Promise<OpenedFile | null> {
    const item = Array.from(data.items).find((i) => i.kind === 'file');
    if (!item) return null;
    const withHandle = item as DataTransferItem & {
      getAsFileSystemHandle?: () => Promise<(FileHandle & { kind: string }) | null>;
    };
    // Asked for before any await: the drop's items are readable only while it is handled.
    const handle = withHandle.getAsFileSystemHandle?.().catch(() => null) ?? Promise.resolve(null);
    const file = item.getAsFile();
    if (!file) return null;
    const h = await handle;
    return this.wrap(file, h && h.kind === 'file' ? h : null);
  }

  // A file the system opened with the installed page (see app-install.ts); 保存 writes back
  // to it once loaded, as to a picked one.
  async launched(handle: FileHandle): Promise<OpenedFile> {
    return this.wrap(await handle.getFile(), handle);
  }

  // The loaded file becomes what 保存 writes back to.
  accept(file: OpenedFile): void {
    this.handle = file.handle;
  }

  private wrap(file: File, handle: FileHandle | null): OpenedFile {
    return {
      name: file.name,
      size: file.size,
      bytes: async () => new Uint8Array(await file.arrayBuffer()),
      handle,
    };
  }

  // Writes `bytes` back to the opened file where allowed, else asks where (File System
  // Access) or downloads under `name`. Returns the name written, null when cancelled.
  // A failed write leaves the old file whole: the browser writes a copy and swaps it in
  // only on close().
  async save(name: string, bytes: Uint8Array<ArrayBuffer>): Promise<string | null> {
    const w = window as PickerWindow;
    let handle = this.handle;
    if (
      handle &&
      handle.requestPermission &&
      (await handle.requestPermission({ mode: 'readwrite' })) !== 'granted'
    )
      handle = null;
    if (!handle && w.showSaveFilePicker) {
      try {
        handle = await w.showSaveFilePicker({
          types: pickerTypes(this.typeName),
          suggestedName: name,
        });
      } catch (e) {
        if ((e as DOMException).name === 'AbortError') return null;
        throw e;
      }
    }
    if (handle) {
      const writable = await handle.createWritable();
      try {
        await writable.write(bytes);
        await writable.close();
      } catch (e) {
        await writable.abort().catch(() => undefined);
        throw e;
      }
      this.handle = handle;
      return handle.name;
    }
    download(name, bytes, 'application/octet-stream');
    return name;
  }
}

// Hands `data` to the browser as a download named `name`.
export function download(name: string, data: Uint8Array<ArrayBuffer> | Blob, type: string): void {
  const url = URL.createObjectURL(data instanceof Blob ? data : new Blob([data], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}
