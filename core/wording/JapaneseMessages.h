#pragma once
// The window's Japanese wording, as UTF-8: every error kind of the core and every word the
// window, its exports and the Japanese chart show. No Qt, so any front end that speaks
// Japanese (the window, the browser edition, the command line's --lang ja) words things once,
// here.
//
// Glossary: one word for one thing, in every message, menu, chart and manual page.
//   回路       circuit: one output of the flasher, lit or dark in each step; numbered from 1
//   回路数     the number of circuits, the title's digit (never 灯数: 灯 is a bulb)
//   電球       a bulb picture in the lamp row
//   ステップ   one step of a pattern
//   パターン   a pattern: its title line and the steps below it
//   タイトル   the title line, "*", the circuit count and the name
//   保存       writing a file for the user: a pattern file, an animation, a chart
//   読み込み   reading a file
//   フォルダー a directory; デバイス a device; 読み取り専用 read-only

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ChartLayout.h"
#include "Errors.h"
#include "PatternCheck.h"
#include "PatternScanner.h"

namespace blinkcheck::ja {

// The message for info. info.Line is a line of the file (0-based); WrapRow says which
// wrapped row of that line the error is about in the editor (0 = the line's first).
std::string JapaneseErrorMessage(const ErrorInfo& info, int wrapRow = 0);
// The same before its long lines are broken (BreakLongLines).
std::string Sentences(const ErrorInfo& info, int wrapRow = 0);

// An error that is no core error: memory ran out, or something unforeseen went wrong.
std::string OutOfMemoryMessage();
std::string UnexpectedErrorMessage();

// "12 行目", or "12 行目（折り返し 2 段目）" for a wrapped row after the first.
std::string LinePlace(int line, int wrapRow);
// A line's text in 「」, blanks at both ends dropped, control characters made spaces, and
// cut with "…" past 60 characters.
std::string QuotedLine(const std::string& utf8);
// Why a file could not be used, for info.Problem (and info.errorNumber), as a sentence.
std::string FileProblemText(const ErrorInfo& info);
// Japanese for the system's error number; a number without words of its own is named by
// its number, never by the system's English text.
std::string SystemErrorText(int errorNumber);
// A span of milliseconds in seconds, or minutes and seconds from two minutes on.
std::string DurationText(std::int64_t milliseconds);
// A number as Japanese text writes a count, in groups of four digits: "1677万7216",
// "8192". No thousands separators: a "," set in a Japanese font leaves a wide gap.
std::string NumberText(std::int64_t value);

// Text whose lines are at most MaxColumns wide (a wide character takes two columns),
// broken after "、" or "。" or before "「" where a line is longer, so that no message box
// wraps it again and leaves the last character of a sentence alone on a line.
std::string BreakLongLines(const std::string& text, std::size_t maxColumns = 60);

// Why a pattern that compiles plays nothing, as a check of every pattern notes it: its
// title is the text's last line, or it has no steps.
std::string NoBodyNote();
std::string NoStepsNote();
// The outcome of checking every pattern: how many there are, how many have an error, and
// the warnings when there are any.
std::string CheckSummary(const CheckTally& tally);

// A finding about a pattern's lines, as one or two sentences without the line's place.
std::string FindingMessage(const Finding& finding);
// The flashing of a pattern for a status line: the cycle length and the most times a
// circuit turns on in a second, at the speed it was measured at; "" when unknown.
std::string FlashNote(const FlashSummary& flash);
// The check window: its caption and command ("チェック"), the severities of its entries,
// its fix button, and an entry's place and pattern ("12 行目", "*4…" for a pattern).
std::string CheckWindowTitle();
std::string CheckCommand();
std::string ErrorLabel();
std::string WarningLabel();
std::string FixButton();
// A fix refused because its line was rewritten after the check; %1: the line's place
// ("12 行目").
std::string FixLineChanged();
// The note of a check's list made from an older text than the editor holds now.
std::string CheckListOutdated();
// "続きを表示（残り %1 件）": the entry that lists the next page of a long list.
std::string ShowMore();

// The window's caption; also the caption of its message boxes.
std::string WindowCaption();
// The window's controls: the settings tab, the two sliders (and the afterglow's tooltip),
// and the pattern file buttons.
std::string SettingsTab();     // "設定"
std::string SpeedLabel();      // "速度"
std::string AfterglowLabel();  // "消灯時残光"
std::string AfterglowTip();
std::string SaveCommand();  // "保存"
std::string LoadCommand();  // "読込"

// The lamp row's menu and what its commands show.
std::string SaveAnimationCommand();     // "アニメーションを保存…"
std::string TimingChartCommand();       // "タイミングチャート…"
std::string SaveAnimationTitle();       // the file dialog's caption
std::string SavingAnimationProgress();  // the progress dialog's text
std::string CancelButton();
std::string CloseButton();
std::string SaveButton();  // "保存…"
// What is exported: the pattern now playing, by its name ("" for a pattern without one).
std::string PlayingPatternNote(const std::string& name);
// The chart window's caption for the pattern named Name.
std::string TimingChartTitle(const std::string& name);
std::string SaveChartTitle();
// The chart window's grid: a cell's name for screen readers ("ステップ 3 回路 2", both
// counted from 1) and the commands of its toolbar.
std::string GridCellName(std::int64_t step, int circuit);
std::string MirrorCommand();   // circuit 1 and the last swap places
std::string RotateCommand();   // circuit i moves to i + 1
std::string InvertCommand();   // every circuit flips
std::string ReverseCommand();  // the pattern plays backwards
std::string CompactCommand();  // the body as short text with LOOPs (its comments go)
std::string GridHint();        // how the grid is used

// Export choices of the save dialog.
std::string BackgroundLabel();
std::string BackgroundWindowBlue();
std::string BackgroundBlack();
std::string BackgroundWhite();
std::string BackgroundTransparent();
std::string WholeLampsOption();

// File-type labels of the file dialogs, one per type, and the pattern files' filter.
std::string PatternFilesLabel();  // "パターンファイル"
std::string AllFilesLabel();      // "すべてのファイル"
std::string GifLabel();
std::string WebpLabel();
std::string PngLabel();
std::string SvgLabel();
std::string SavePatternTitle();
std::string LoadPatternTitle();

// What only the browser page says (the browser's storage, a file that is no text, share
// links), by key: "storageFull", "binaryFile", "readFailed", "writeFailed", "saved",
// "loading", "undecodable" (%1: a row number), the second core's and the exports'
// ("compiling", "savingChart", "savingAll", "saveChartCommand", "format", "fileName",
// "allPatterns", "chartPngNote", "someNotSaved"), "linkBroken", "linkTooLarge", "linkNotUtf8",
// "shareTooLarge", "shareNotText", "linkCopied", "linkCopiedLocal", "linkNotCopied"; "" for
// an unknown key.
std::string PageWords(std::string_view key);
// Every key PageWords knows.
std::vector<std::string> PageWordKeys();

// The chart's words: the header's count line and the two axes.
std::string ChartCounts(int circuits, std::size_t steps);
// The same counts as a screen reader reads them in a list: "4 回路、34 ステップ".
std::string SpokenCounts(int circuits, std::size_t steps);
std::string ChartCircuitAxis();
std::string ChartStepAxis();
// The Japanese chart of the pattern named name (UTF-8): those words around its steps.
ChartInput ChartInputOf(const std::string& name, const StepBytes& pattern, int lampCount);

}  // namespace blinkcheck::ja
