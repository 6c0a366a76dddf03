// Share links: the pattern text travels in the page address's fragment, so no server sees
// or stores it. The fragment is
//   #p=<base64url, no padding, of the deflate-raw compression of the text's UTF-8>
// optionally followed by &s=<speed>&a=<afterglow>&t=<the title's line, from 1>.
// A link is data only: its text goes into the editor, never into markup.

import { pageSetup } from './page-setup';

// The most a link may unpack to, in UTF-8 bytes; decompression stops here, so a deflate
// bomb costs no more memory than this.
export const maxLinkTextBytes = 1 << 20;
// The most a link may carry compressed: links longer than this get cut by mail programs
// and chat services.
export const maxLinkCompressedBytes = 64 << 10;
// The longest fragment a link made here can have ("#p=", the base64url of the most it may
// carry compressed, and the three numbers); a longer one is refused before any decoding.
export const maxLinkFragment = 3 + Math.ceil((maxLinkCompressedBytes * 4) / 3) + 48;
// Compressed input is fed in pieces this big: each expands to at most about 1032 times
// as much, which bounds what one step of decompression makes before the limit is seen.
const inflatePiece = 512;

export interface Link {
  text: string;
  speed: number | null;
  afterglow: number | null;
  line: number | null;
}
// The outcome of reading a fragment; `word` names the page's message (the core's ja::PageWords).
export type LinkRead = { ok: true; link: Link } | { ok: false; word: string };

// Reads the link in `hash` (location.hash); null when the fragment holds no text.
export async function readLink(hash: string): Promise<LinkRead | null> {
  if (hash.length > maxLinkFragment)
    return /[#&]p=/.test(hash.slice(0, 64)) ? { ok: false, word: 'linkTooLong' } : null;
  const fields = new URLSearchParams(hash.replace(/^#/, ''));
  const packed = fields.get('p');
  if (packed === null) return null;
  const compressed = fromBase64Url(packed);
  if (!compressed) return { ok: false, word: 'linkBroken' };
  if (compressed.length > maxLinkCompressedBytes) return { ok: false, word: 'linkTooLarge' };
  const bytes = await inflate(compressed, maxLinkTextBytes);
  if (bytes === 'tooLarge') return { ok: false, word: 'linkTooLarge' };
  if (bytes === 'broken') return { ok: false, word: 'linkBroken' };
  let text: string;
  try {
    text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
  } catch {
    return { ok: false, word: 'linkNotUtf8' };
  }
  const number = (key: string) => {
    const v = fields.get(key);
    return v !== null && /^[0-9]{1,9}$/.test(v) ? Number(v) : null;
  };
  const line = number('t');
  return {
    ok: true,
    // The editor's rows end at "\n", as a loaded file's do.
    link: {
      text: text.replace(/\r\n?/g, '\n'),
      speed: number('s'),
      afterglow: number('a'),
      line: line !== null && line > 0 ? line - 1 : null,
    },
  };
}

// The address `base` (without its query and fragment, which may hold anything) with `text`
// and the sliders in its fragment; `line` is the playing pattern's 0-based title row. Refused, with the page's message, when the text is too large
// for a link or holds bytes that are no character (a link carries characters only).
export async function makeLink(
  base: string,
  text: string,
  speed: number,
  afterglow: number,
  line: number | null,
): Promise<{ ok: true; url: string } | { ok: false; word: string }> {
  if (hasLoneSurrogate(text)) return { ok: false, word: 'shareNotText' };
  const utf8 = new TextEncoder().encode(text);
  if (utf8.length > maxLinkTextBytes) return { ok: false, word: 'shareTooLarge' };
  const compressed = await deflate(utf8, maxLinkCompressedBytes);
  if (!compressed) return { ok: false, word: 'shareTooLarge' };
  let url = `${base.split(/[?#]/)[0]}#p=${toBase64Url(compressed)}&s=${speed}&a=${afterglow}`;
  if (line !== null && line >= 0) url += `&t=${line + 1}`;
  return { ok: true, url };
}

// Where a link made here points: this page's address, or, from a local file (file://), the
// published page's when the build was given one (page-setup.ts). `localOnly`: a link to the
// local file itself, which opens only on this computer.
export function linkBase(): { base: string; localOnly: boolean } {
  const published = pageSetup().published;
  if (location.protocol !== 'file:' || !published) {
    return { base: location.href, localOnly: location.protocol === 'file:' };
  }
  return { base: published, localOnly: false };
}

// The copy button: builds the link and puts it on the clipboard, and in the field beside
// the button, where it can be selected by hand when the browser refuses the clipboard.
// `current` gives what to share (null: nothing, it said why); `said` hears whether the link
// was copied, and whether it opens only on this computer (see linkBase()).
export function shareButton(
  button: HTMLElement,
  field: HTMLInputElement,
  current: () => Promise<{
    text: string;
    speed: number;
    afterglow: number;
    line: number | null;
  } | null>,
  refused: (word: string) => void,
  said: (copied: boolean, localOnly: boolean) => void,
): void {
  button.addEventListener('click', async () => {
    const c = await current();
    if (!c) return;
    const { base, localOnly } = linkBase();
    const r = await makeLink(base, c.text, c.speed, c.afterglow, c.line);
    if (!r.ok) {
      field.hidden = true;
      refused(r.word);
      return;
    }
    field.value = r.url;
    field.hidden = false;
    try {
      await navigator.clipboard.writeText(r.url);
      said(true, localOnly);
    } catch {
      field.select();
      said(false, localOnly);
    }
  });
}

// Takes the share link out of the address (no new history entry): a reload then shows the
// stored text, not the link's original.
export function dropLinkFromAddress(): void {
  if (location.hash) history.replaceState(null, '', location.href.split('#')[0]);
}

// A share link's text waiting beside a different remembered text, until the user keeps it
// or goes back to the remembered one with the bar's two buttons; or, the same way, a text
// a closed tab left waiting. Its edits meanwhile are stored beside the remembered text
// (see StoredText.hold), never over it.
export class LinkHold {
  private waiting = false;

  constructor(
    private readonly bar: HTMLElement,
    keep: HTMLElement,
    back: HTMLElement,
    onKeep: () => void,
    onBack: () => void,
  ) {
    bar.hidden = true;
    keep.addEventListener('click', () => {
      this.release();
      dropLinkFromAddress();
      onKeep();
    });
    back.addEventListener('click', () => {
      this.release();
      dropLinkFromAddress();
      onBack();
    });
  }

  // The editor now shows a text that must wait; `said` tells what it is, when it is not a
  // link's.
  hold(said?: string): void {
    const words = this.bar.querySelector('p');
    if (said !== undefined && words) words.textContent = said;
    this.waiting = true;
    this.bar.hidden = false;
  }

  holding(): boolean {
    return this.waiting;
  }

  // The user chose what the editor holds.
  release(): void {
    this.waiting = false;
    this.bar.hidden = true;
  }
}

// Whether `text` holds a UTF-16 unit that is half a character: the editor's stand-in for a
// file's byte that is no character, which UTF-8 cannot carry.
function hasLoneSurrogate(text: string): boolean {
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (c < 0xd800 || c > 0xdfff) continue;
    const next = text.charCodeAt(i + 1);
    if (c > 0xdbff || !(next >= 0xdc00 && next <= 0xdfff)) return true;
    ++i;
  }
  return false;
}

function toBase64Url(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    binary += String.fromCharCode.apply(null, Array.from(bytes.subarray(i, i + 8192)));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text: string): Uint8Array<ArrayBuffer> | null {
  if (text.length === 0 || text.length % 4 === 1 || !/^[A-Za-z0-9_-]*$/.test(text)) return null;
  let binary: string;
  try {
    binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  } catch {
    return null;
  }
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

function join(chunks: Uint8Array[], total: number): Uint8Array {
  const out = new Uint8Array(total);
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.length;
  }
  return out;
}

// Pumps `input` through `stream` a piece at a time, collecting at most `limit` bytes of
// output: past that it stops both sides and answers 'tooLarge'. 'broken' when the
// stream refuses the input.
async function pump(
  stream: { readable: ReadableStream<Uint8Array>; writable: WritableStream<BufferSource> },
  input: Uint8Array<ArrayBuffer>,
  piece: number,
  limit: number,
): Promise<Uint8Array | 'tooLarge' | 'broken'> {
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  let stopped = false;
  // Each write waits until the reader has taken the output before it, so no more than
  // one piece's output is ever waiting.
  const feeding = (async () => {
    for (let i = 0; i < input.length && !stopped; i += piece)
      await writer.write(input.subarray(i, i + piece));
    if (!stopped) await writer.close();
  })().catch(() => undefined);
  const chunks: Uint8Array[] = [];
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > limit) {
        stopped = true;
        await reader.cancel().catch(() => undefined);
        await feeding;
        return 'tooLarge';
      }
      chunks.push(value);
    }
  } catch {
    stopped = true;
    await feeding;
    return 'broken';
  }
  await feeding;
  return join(chunks, total);
}

async function inflate(
  compressed: Uint8Array<ArrayBuffer>,
  limit: number,
): Promise<Uint8Array | 'tooLarge' | 'broken'> {
  return pump(new DecompressionStream('deflate-raw'), compressed, inflatePiece, limit);
}

async function deflate(bytes: Uint8Array<ArrayBuffer>, limit: number): Promise<Uint8Array | null> {
  const r = await pump(new CompressionStream('deflate-raw'), bytes, 1 << 16, limit);
  return r instanceof Uint8Array ? r : null;
}

// The time to build a link for `text` and read it back, in milliseconds (the benchmark).
export async function linkRoundTripMs(text: string): Promise<{ ms: number; linkLength: number }> {
  const began = performance.now();
  const made = await makeLink('file:///blinkcheck.html', text, 100, 50, 0);
  if (!made.ok) throw new Error(made.word);
  const read = await readLink(made.url.slice(made.url.indexOf('#')));
  const ms = performance.now() - began;
  if (!read?.ok || read.link.text !== text) throw new Error('the link did not come back whole');
  return { ms, linkLength: made.url.length };
}
