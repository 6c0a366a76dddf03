// The single file's first script: the core's compiled code, carried deflated in the page
// (see build.mjs), inflated at once, before the page's script runs (see core-code.ts). Not
// through a stream: an await there would let the editor's script run before the first lamps.

import { inflateSync } from 'fflate';
import { offerCoreCode } from './core-code';

offerCoreCode(
  new Promise((resolve) => {
    const text = atob(document.getElementById('core-wasm')!.textContent.trim());
    const packed = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
    resolve(inflateSync(packed).buffer);
  }),
);
