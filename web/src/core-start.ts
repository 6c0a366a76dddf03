// The published site's first script, in the page's head: the core's wasm file is fetched
// and compiled while the rest of the page is read and laid out (see core-code.ts).

import { compiledCore, offerCoreCode } from './core-code';
import { pageSetup } from './page-setup';

const wasm = pageSetup().site?.wasm;
if (wasm) offerCoreCode(compiledCore(wasm));
