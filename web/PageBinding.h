#pragma once
// The page's way into the core: moves text, bytes and pixels between JavaScript and the core,
// and holds the playback state the page plays. Every decision (compiling, the tick, the
// lamp row's pixels, CP932, the file limit, the wording of errors) is the core's; this
// layer only converts values. Its definitions are split by what they convert:
// TextBinding.cpp (text, files, the check), PlaybackBinding.cpp (compile, tick, pixels),
// ExportBinding.cpp (pictures and charts), EditBinding.cpp (the step grid's edits);
// Bindings.cpp names them for JavaScript, and FullCoreBindings.cpp the exports of pictures
// and archives, which only the full core has.
//
// Text crosses as UTF-16 code units in wasm memory, never through embind's string
// conversion: that goes through TextDecoder, which would turn the lone surrogates that
// stand for undecodable bytes into U+FFFD and lose them.

#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AnimationRenderer.h"
#include "Bmp24.h"
#include "CheckFindings.h"
#include "Errors.h"
#include "LampRow.h"
#include "PatternCompiler.h"
#include "Playback.h"
#include "StepMap.h"
#include "TextEdit.h"

namespace blinkcheck::web {

using emscripten::val;

// The editor's rows as the compiler reads them: each row encoded as the window does.
class RowLines : public LineSource {
public:
    std::vector<std::string> rows;
    int Count() const override { return static_cast<int>(rows.size()); }
    std::string Line(int index) const override { return rows[static_cast<std::size_t>(index)]; }
    std::string_view LineView(int index, std::string&) const override
    {
        return rows[static_cast<std::size_t>(index)];
    }
};

// An error of the core as the page shows it: {kind, line, message (Japanese)}.
val ErrorObject(const ErrorInfo& info);
// {ok: true}.
val Ok();
// {ok: false, error: ErrorObject(info)}.
val Failed(const ErrorInfo& info);
// {ok: false, cancelled: true}.
val Cancelled();
// A failure that is no error kind of the core (kind and line -1), worded `message`.
val FailedWith(const std::string& message);
// FailedWith the core's out-of-memory words.
val OutOfMemory();
// A Uint8Array view of `bytes`, valid while they live unchanged.
val ByteView(const std::string& bytes);
// `report(done, total)` of the page as the renderer's progress: false from it cancels.
ExportProgress ProgressOf(const val& report);
// The steady clock in milliseconds.
double NowMs();

class Page {
public:
    Page();

    // --- Text (TextBinding.cpp)

    // Room for the editor's UTF-16 units: JavaScript writes them here, then calls setText().
    val TextBuffer(int units);
    // Takes the text in textBuffer as the editor's text: its rows (split at '\n') are what
    // the selector lists and the compiler reads.
    void SetText();
    // [{line, title}] of every title row; titles as the selector shows them.
    val Titles() const;
    // Every pattern of the text as blinkcheck-cli check --speed `speed` reports it: {ok,
    // summary, patterns: [{line (0-based title row), title, place, lamps, steps, counts, note,
    // flash, warnings}], warnings}, or for a pattern that does not compile {line, title,
    // place, error, warnings}; note is "" or why the pattern plays nothing, flash how it
    // flashes at that speed ("" when unknown), a pattern's warnings its findings (see
    // FindingObject). The text's own warnings: the first row with a zero character (read as
    // a control character, as the CLI reads a zero byte; {kind, line, message}) and the
    // findings before the first title. progress(done, total) (optional) hears of the rows
    // checked; false from it cancels: {ok: false, cancelled: true}. {ok: false, error} when
    // memory runs out.
    val Check(int speed, val progress) const;

    // --- Files (TextBinding.cpp)

    // Whether a file of `size` bytes may be read: {ok} or {ok: false, error} when it is
    // larger than the editor takes (checked before reading, so a huge file costs nothing).
    static val CheckFileSize(const std::string& name, double size);
    // Room for a file's bytes; fill it, then call decodeFile().
    val FileBuffer(int bytes);
    // The file in fileBuffer as editor text: {ok, text: Uint16Array view (valid until the
    // next call), undecodableRow: the first row (from 1) with bytes that are no character,
    // zeroByteRow: the first row (from 1) with a zero byte; each only when there is one} or
    // {ok: false, error} for a file over the limit or one that is no text (LooksBinary).
    val DecodeFile(const std::string& name);
    // The text given by setText() as file bytes: {ok, bytes: Uint8Array view} or
    // {ok: false, error} naming the row of a character CP932 cannot store.
    val EncodeFile(const std::string& name);

    // --- Playback (PlaybackBinding.cpp)

    // Compiles the first pattern at or after row `start` into the playback state.
    // {ok, line (the title row, -1 when nothing changed), ms} or {ok: false, error}.
    val Compile(int start);
    // One frame of the 22 ms timer; `now` is the page's millisecond clock.
    bool Tick(int speed, int afterglow, double now, bool showing);
    // Draws the lamp row `width` pixels wide into the RGBA picture (lamp height rows) and
    // returns the changed rectangle's width (0: nothing changed); changedRect() holds the
    // rectangle. Called every frame, so no JavaScript object is made here.
    int Draw(int width);
    // The rectangle the last draw() changed: x, y, width, height.
    val ChangedRect();
    // The RGBA picture draw() fills; valid until the next draw() with another width.
    val Pixels();
    // One lamp picture's size in pixels: the row draws lamp k at k * lampWidth().
    int LampWidth() const;
    int LampHeight() const;
    int LampCount() const;
    double Steps() const;
    // How the playing pattern flashes at `speed`: its cycle and the most times a circuit
    // turns on in a second, then the warning when that is above the threshold; "" for no
    // steps, or for more than a check measures.
    std::string FlashNote(int speed) const;
    // Starts playback over at `now`, as when the window opens.
    void Reset(double now);
    // Frames per step and per cycle of the playing pattern at `speed` (for the tests'
    // virtual clock, which lines the page up with an exported frame).
    val Timing(int speed) const;
    // The step (0-based) whose value the lamp row shows, -1 for none (see ShownStep).
    double ShownStep() const;

    // --- Work done by the page's second core (src/worker.ts), handed to the playing one
    // (PlaybackBinding.cpp).

    // compile(start) from a state with nothing compiled: also {changed (whether the compile
    // got as far as setting the lamp count; a failure after that leaves no steps, as in the
    // playing core), lampCount, pattern (Uint8Array view), name}, what adopt() takes.
    val CompileDetached(int start);
    // Room for a compiled pattern's steps; fill it, then call adopt().
    val PatternBuffer(int steps);
    // Takes the steps in patternBuffer as the playing pattern, as a compile here would.
    void Adopt(int lampCount, const std::string& name);
    // The playing pattern's steps (a view, valid until the next compile) and name (PatternName
    // of its title, UTF-8; "" before the first compile).
    val Pattern() const;
    std::string PlayingName() const;

    // --- Exports (ExportBinding.cpp). ExportAnimation and ExportAll are in the full core
    // only, where JavaScript calls them as exportAnimation(page, ...) and exportAll(page, ...).

    // The playing pattern as `format` (0 GIF, 1 WebP, 2 PNG) with the export dialog's
    // choices `look` ({speed, afterglow, background (a BackgroundName), wholeLamps}):
    // {ok, bytes: Uint8Array view}, {ok: false, cancelled} when `progress` returned false,
    // or {ok: false, error}.
    val ExportAnimation(int format, const val& look, val progress);
    // The playing pattern's timing chart as the window saves it (SVG, Japanese words):
    // {ok, bytes} or {ok: false, error}.
    val ChartSvg();
    // Every pattern of the text as blinkcheck-cli render --all (extension gif, webp or png)
    // or chart --all --lang ja (svg) writes it: onFile(name, bytes view) for each file as
    // it is made, in order, named "NNN-<name>.<ext>"; progress(patterns done, patterns).
    // Returns {ok, failures: [{line (0-based title row), name, message}]} for the patterns
    // left out, {ok: false, cancelled}, {ok: false, error} for a choice no pattern can be
    // exported with, or {ok: false, error, failures} when the files handed over reached
    // the cap on their total size (error.kind: the cap's kind), with patterns left.
    // maxTotalBytes: that cap, or below 0 for the CLI's (0: none). `look` as for
    // ExportAnimation.
    val ExportAll(const std::string& extension, const val& look, double maxTotalBytes, val onFile,
                  val progress);

    // --- The step grid (EditBinding.cpp): the pattern whose title is at or after row
    // `titleLine` of the text given by setText(), mapped step by step.

    // Maps that pattern: {ok, titleLine (-1 when there is none), steps, circuits} or
    // {ok: false, error} for a pattern that does not compile.
    val GridMap(int titleLine);
    // The steps first .. first + count - 1 of the mapped pattern (clipped to it):
    // {values: Uint8Array, lines: Int32Array (each step's 0-based row)}, views valid until
    // the next call.
    val GridWindow(double first, int count);
    // One edit of the mapped pattern, made by the core from the text given by setText():
    // `kind` toggle, toggleOnce (this pass alone), set (value), insertAfter, delete,
    // mirror, rotate (by value), invert, reverse, compact; step and circuit 0-based.
    // {ok, places: Int32Array view, text: Uint16Array view}: the edit's splices, each three
    // places (from, to: offsets in the text's UTF-16 units; the length of its new text, the
    // next part of `text`), in order, all of the text before the edit, so the editor makes
    // them as one change; what no splice covers (a comment, a character CP932 lacks) stays
    // as the editor holds it; no places when nothing changes; {ok: false, error} for an edit
    // the core refuses or no pattern mapped. The text given by setText() takes the change at
    // once, so the page need not hand the whole text over again.
    val GridEdit(const std::string& kind, double step, int circuit, int value);

private:
    // A finding as the page shows it: {line (0-based row), place ("12 行目"), code, message,
    // fix (the line's new text, or null)}.
    static val FindingObject(const Finding& f);
    val CheckAll(int speed, const val& progress) const;
    // The text given by setText() with changes made (places of the text before them).
    void TakeChanges(const std::vector<EditorChange>& changes);

    PlaybackState state_;
    LampRow row_;
    Image24 backing_;
    std::vector<std::uint8_t> rgba_;
    std::array<std::int32_t, 4> changed_{};
    std::u16string input_;
    std::u16string text_;
    std::u16string output_;
    std::string bytes_;
    std::string output8_;
    std::string playingName_;
    RowLines lines_;
    // The step grid's map, of the text as it was at mapVersion_ (textVersion_ counts the
    // setText() calls).
    std::optional<StepMap> map_;
    int mapTitle_ = -1;
    std::uint64_t textVersion_ = 0;
    std::uint64_t mapVersion_ = 0;
    std::vector<std::uint8_t> windowValues_;
    std::vector<std::int32_t> windowLines_;
    std::u16string editText_;
    std::vector<std::int32_t> editPlaces_;
};

// --- Free functions of the binding, each in the file of what it converts.

// The speed and afterglow sliders' ranges and defaults (PlaybackBinding.cpp).
val Sliders();
// The benchmark cases' figures in milliseconds (see BenchCases.h; FullCoreBindings.cpp).
val Bench();
// The text the editor starts with, as UTF-16 units (a view of the core's constant;
// TextBinding.cpp).
val DefaultText();
// A message of the page that is not about a core error, by key (TextBinding.cpp).
std::string Words(const std::string& key);
// The window's words for its export dialogs, and the page's own beside them
// (ExportBinding.cpp).
val ExportWords();
// ProposedFileName with the types JavaScript strings cross as (ExportBinding.cpp).
std::string ProposedName(const std::string& name, const std::string& extension);

}  // namespace blinkcheck::web
