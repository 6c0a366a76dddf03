// リンクをコピー: the link plays what plays here. The playing pattern's title is looked up
// in the text being shared (nearest to where it was) and compiled from there, so the
// link's line and this row agree; a title no longer in the text is not promised.

import type { Core } from './core';
import type { Messages } from './messages';
import type { Playback } from './playback';
import { shareButton } from './share';

export interface LinkCopyContext {
  core: Core;
  playback: Playback;
  messages: Messages;
  words: (key: string, ...values: (string | number)[]) => string;
  text: () => string;
  speed: () => number;
  afterglow: () => number;
}

export function linkCopy(c: LinkCopyContext, button: HTMLElement, field: HTMLInputElement): void {
  const { messages, words, playback } = c;
  let sharedName = '';
  shareButton(
    button,
    field,
    () => {
      const now = c.text();
      const { line, title } = playback.playing();
      const at = title === null ? null : nearestRow(now, title, line);
      if (at !== null) {
        playback.selectLine(at);
        playback.compileFrom(at);
        sharedName = c.core.page.playingName();
      }
      return Promise.resolve({ text: now, speed: c.speed(), afterglow: c.afterglow(), line: at });
    },
    (word) => messages.error(words(word)),
    (copied, localOnly) => {
      if (!copied) {
        messages.error(words('linkNotCopied'));
        return;
      }
      if (localOnly) messages.success(words('linkCopiedLocal'));
      else if (sharedName) messages.success(words('linkCopied', sharedName));
      else messages.success(words('linkCopiedNoPattern'));
      sharedName = '';
    },
  );
}

// The row of `text` that is `row` nearest to row `near` (0-based); null when none is.
function nearestRow(text: string, row: string, near: number): number | null {
  let at: number | null = null;
  text.split('\n').forEach((r, i) => {
    if (r === row && (at === null || Math.abs(i - near) < Math.abs(at - near))) at = i;
  });
  return at;
}
