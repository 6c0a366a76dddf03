// What the browser tests and benchmarks reach in the page, and only when one switched it on
// before the page's scripts ran (a link cannot): `blinkcheckTestClock = 'virtual'` stops the
// lamps' own clock and gives `blinkcheckTest` (frames only when a test asks, at f * frame
// time; the playing pattern's timing; the bytes 保存 would write); `blinkcheckBenchHooks`
// gives the benchmarks' entry points.

import type { Core } from './core';
import type { LampView } from './lamps';
import { linkRoundTripMs } from './share';

type TestWindow = Window & { blinkcheckTestClock?: string; blinkcheckBenchHooks?: boolean };

// Whether a test asked for frames only when it says.
export function virtualClock(): boolean {
  return (window as TestWindow).blinkcheckTestClock === 'virtual';
}

export interface HookedParts {
  core: Core;
  lamps: LampView;
  speed: () => number;
  // The bytes 保存 would write now; null when the core refuses them.
  fileBytes: () => Uint8Array | null;
}

export function registerTestHooks(p: HookedParts): void {
  if (virtualClock()) {
    let frame = 0;
    Object.assign(window, {
      blinkcheckTest: {
        advance(frames: number) {
          for (let i = 0; i < frames; ++i) p.lamps.frame(++frame * p.core.sliders.frameMs);
        },
        timing: () => p.core.page.timing(p.speed()),
        fileBytes: () => {
          const bytes = p.fileBytes();
          return bytes ? Array.from(bytes) : null;
        },
      },
    });
  }
  if ((window as TestWindow).blinkcheckBenchHooks === true) {
    Object.assign(window, {
      blinkcheckBench: () => p.core.bench(),
      blinkcheckLinkBench: linkRoundTripMs,
    });
  }
}
