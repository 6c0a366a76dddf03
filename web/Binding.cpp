// The page's way into the core: moves text, bytes and pixels between JavaScript and the core,
// and holds the playback state the page plays. Every decision (compiling, the tick, the
// lamp row's pixels, CP932, the file limit, the wording of errors) is the core's; this
// layer only converts values.
//
// Text crosses as UTF-16 code units in wasm memory, never through embind's string
// conversion: that goes through TextDecoder, which would turn the lone surrogates that
// stand for undecodable bytes into U+FFFD and lose them.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "AnimationEncoders.h"
#include "AnimationRenderer.h"
#include "BenchCases.h"
#include "Bmp24.h"
#include "ChartLayout.h"
#include "DefaultPattern.h"
#include "Errors.h"
#include "EveryPattern.h"
#include "ExportNames.h"
#include "JapaneseMessages.h"
#include "LampRow.h"
#include "LampTick.h"
#include "PatternCheck.h"
#include "PatternFindings.h"
#include "PatternCompiler.h"
#include "PatternFile.h"
#include "Playback.h"
#include "ShiftJis.h"

using emscripten::val;

namespace blinkcheck::web {

namespace {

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

val ErrorObject(const ErrorInfo& info)
{
    val error = val::object();
    error.set("kind", static_cast<int>(info.kind));
    error.set("line", info.line);
    // The editor never wraps, so an error is always on a line's first row.
    error.set("message", ja::JapaneseErrorMessage(info, 0));
    return error;
}

val Ok()
{
    val result = val::object();
    result.set("ok", true);
    return result;
}

val Failed(const ErrorInfo& info)
{
    val result = val::object();
    result.set("ok", false);
    result.set("error", ErrorObject(info));
    return result;
}

val Cancelled()
{
    val result = val::object();
    result.set("ok", false);
    result.set("cancelled", true);
    return result;
}

// A failure that is no error kind of the core (kind and line -1), worded `message`.
val FailedWith(const std::string& message)
{
    val error = val::object();
    error.set("kind", -1);
    error.set("line", -1);
    error.set("message", message);
    val result = val::object();
    result.set("ok", false);
    result.set("error", error);
    return result;
}

val OutOfMemory()
{
    return FailedWith(ja::OutOfMemoryMessage());
}

val ByteView(const std::string& bytes)
{
    return val(emscripten::typed_memory_view(bytes.size(),
                                             reinterpret_cast<const std::uint8_t*>(bytes.data())));
}

// `report(done, total)` of the page as the renderer's progress: false from it cancels.
ExportProgress ProgressOf(const val& report)
{
    if (report.isUndefined() || report.isNull()) return {};
    return [report](std::int64_t done, std::int64_t total) {
        return report(static_cast<double>(done), static_cast<double>(total)).as<bool>();
    };
}

// The exporter's settings the page offers, as the window's save dialog does: the row at the
// window's design width (so a file is the same from a phone as from a desktop, and equals
// blinkcheck-cli render's), the background, and whole lamps only.
struct AnimationLook {
    int speed = kSpeedDefault;
    int afterglow = kAfterglowDefault;
    ExportBackground background = ExportBackground::WindowBlue;
    bool wholeLamps = false;
};

std::string EncodeLook(ImageFormat format, const StepBytes& pattern, int lampCount,
                       const AnimationLook& look, const ExportProgress& progress)
{
    const LampPictures pictures = OnBackground(BuiltInLampPictures(), look.background);
    AnimationOptions options;
    options.speed = look.speed;
    options.afterglow = look.afterglow;
    if (look.wholeLamps) options.lamps = WholeLampsIn(options.rowWidth, pictures);
    EncoderOptions encoder;
    encoder.transparentBackground = look.background == ExportBackground::Transparent;
    return EncodeAnimation(format, pattern, lampCount, options, encoder, pictures, progress);
}

// The chart the window shows and saves: Japanese header and axis words.
std::string JapaneseChartSvg(const std::string& name, const StepBytes& pattern, int lampCount)
{
    return ChartSvg(ja::ChartInputOf(name, pattern, lampCount));
}

// The files of an export of every pattern, each handed to the page's onFile(name, bytes
// view) as it is made; the view lives in Buffer until the next file.
class PageFiles : public ExportFileSink {
public:
    PageFiles(val onFile, std::string& buffer) : onFile_(std::move(onFile)), buffer_(buffer) {}
    std::int64_t Save(const std::string& name,
                      const std::function<void(ByteSink&)>& produce) override
    {
        StringSink out(buffer_);
        produce(out);
        onFile_(name, ByteView(buffer_));
        return static_cast<std::int64_t>(buffer_.size());
    }

private:
    // Bytes gathered into a string, emptied first.
    class StringSink : public ByteSink {
    public:
        explicit StringSink(std::string& bytes) : bytes_(bytes) { bytes_.clear(); }
        void Write(const void* data, std::size_t size) override
        {
            bytes_.append(static_cast<const char*>(data), size);
        }

    private:
        std::string& bytes_;
    };

    val onFile_;
    std::string& buffer_;
};

double NowMs()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

class Page {
public:
    Page()
    {
        const LampPictures& pictures = BuiltInLampPictures();
        row_.SetPictures(pictures.unlit.View(), pictures.lit.View());
        ResetPlayback(state_, 0);
    }

    // --- Text: JavaScript writes the editor's UTF-16 units into textBuffer(n), then setText().
    val TextBuffer(int units)
    {
        input_.assign(static_cast<std::size_t>(std::max(units, 0)), u'\0');
        return val(emscripten::typed_memory_view(input_.size(),
                                                 reinterpret_cast<std::uint16_t*>(input_.data())));
    }

    // Takes the text in textBuffer as the editor's text: its rows (split at '\n') are what
    // the selector lists and the compiler reads.
    void SetText()
    {
        text_ = std::move(input_);
        input_.clear();
        lines_.rows.clear();
        std::u16string_view rest = text_;
        for (;;) {
            const std::size_t brk = rest.find(u'\n');
            lines_.rows.push_back(EncodeCp932Lossy(rest.substr(0, brk)));
            if (brk == std::u16string_view::npos) break;
            rest.remove_prefix(brk + 1);
        }
    }

    // [{line, title}] of every title row; titles as the selector shows them.
    val Titles() const
    {
        val list = val::array();
        int i = 0;
        for (const PatternTitle& t : ListPatterns(lines_)) {
            val entry = val::object();
            entry.set("line", t.line);
            entry.set("title", Cp932ToUtf8(t.title));
            list.set(i++, entry);
        }
        return list;
    }

    // Compiles the first pattern at or after row `start` into the playback state.
    // {ok, line (the title row, -1 when nothing changed), ms} or {ok: false, error}.
    val Compile(int start)
    {
        const double began = NowMs();
        try {
            const int line = CompilePattern(lines_, start, state_);
            if (line >= 0)
                playingName_ =
                    Cp932ToUtf8(PatternName(lines_.rows[static_cast<std::size_t>(line)]));
            val result = Ok();
            result.set("line", line);
            result.set("ms", NowMs() - began);
            return result;
        } catch (const Error& e) {
            return Failed(e.Info());
        } catch (const std::bad_alloc&) {
            ErrorInfo info;
            info.kind = ErrorKind::TooManySteps;
            info.value = kMaxPatternSteps;
            return Failed(info);
        }
    }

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
    val Check(int speed, val progress) const
    {
        try {
            return CheckAll(speed, progress);
        } catch (const std::bad_alloc&) {
            return OutOfMemory();
        }
    }

    // --- Files

    // Whether a file of `size` bytes may be read: {ok} or {ok: false, error} when it is
    // larger than the editor takes (checked before reading, so a huge file costs nothing).
    static val CheckFileSize(const std::string& name, double size)
    {
        if (size <= static_cast<double>(kMaxPatternFileSize)) return Ok();
        return Failed(FileErrorInfo(ErrorKind::FileRead, name, FileProblem::TooLarge, 0,
                                    static_cast<std::int64_t>(kMaxPatternFileSize)));
    }

    // Room for a file's bytes; fill it, then call decodeFile().
    val FileBuffer(int bytes)
    {
        bytes_.assign(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
        return val(emscripten::typed_memory_view(bytes_.size(),
                                                 reinterpret_cast<std::uint8_t*>(bytes_.data())));
    }

    // The file in fileBuffer as editor text: {ok, text: Uint16Array view (valid until the
    // next call), undecodableRow: the first row (from 1) with bytes that are no character,
    // zeroByteRow: the first row (from 1) with a zero byte; each only when there is one} or
    // {ok: false, error} for a file over the limit or one that is no text (LooksBinary).
    val DecodeFile(const std::string& name)
    {
        if (bytes_.size() > kMaxPatternFileSize) {
            const ErrorInfo info = FileErrorInfo(ErrorKind::FileRead, name, FileProblem::TooLarge,
                                                 0, static_cast<std::int64_t>(kMaxPatternFileSize));
            bytes_.clear();
            return Failed(info);
        }
        if (LooksBinary(bytes_)) {
            bytes_.clear();
            return FailedWith(ja::PageWords("binaryFile"));
        }
        const int zeroLine = ZeroByteLine(bytes_);
        output_ = PatternTextFromBytes(bytes_);
        bytes_.clear();
        val result = Ok();
        if (const int line = FirstUndecodableLine(output_); line >= 0) {
            result.set("undecodableRow", line + 1);
        }
        if (zeroLine >= 0) result.set("zeroByteRow", zeroLine + 1);
        result.set("text", val(emscripten::typed_memory_view(
                               output_.size(), reinterpret_cast<std::uint16_t*>(output_.data()))));
        return result;
    }

    // The text given by setText() as file bytes: {ok, bytes: Uint8Array view} or
    // {ok: false, error} naming the row of a character CP932 cannot store.
    val EncodeFile(const std::string& name)
    {
        try {
            bytes_ = PatternTextToBytes(text_);
        } catch (const PatternFileError& e) {
            ErrorInfo info = e.Info();
            info.file = name;
            return Failed(info);
        }
        val result = Ok();
        result.set("bytes", val(emscripten::typed_memory_view(
                                bytes_.size(), reinterpret_cast<std::uint8_t*>(bytes_.data()))));
        return result;
    }

    // --- Playback
    // One frame of the 22 ms timer; `now` is the page's millisecond clock.
    bool Tick(int speed, int afterglow, double now, bool showing)
    {
        return LampTick(state_, speed, afterglow,
                        static_cast<std::uint32_t>(static_cast<std::uint64_t>(now)), showing);
    }

    // Draws the lamp row `width` pixels wide into the RGBA picture (lamp height rows) and
    // returns the changed rectangle's width (0: nothing changed); changedRect() holds the
    // rectangle. Called every frame, so no JavaScript object is made here.
    int Draw(int width)
    {
        width = std::max(width, 1);
        const int height = row_.LampHeight();
        if (backing_.width != width) {
            backing_ = Image24(width, LampRow::kTop + height);
            rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                         255);
        }
        PixelRect changed = row_.Draw(backing_.View(), state_);
        changed.y -= LampRow::kTop;
        for (int y = changed.y; y < changed.y + changed.height; ++y) {
            const std::uint8_t* src = backing_.pixels.data() +
                                      backing_.BytesPerLine() * (y + LampRow::kTop) + changed.x * 3;
            std::uint8_t* dst =
                rgba_.data() + (static_cast<std::size_t>(y) * width + changed.x) * 4;
            for (int x = 0; x < changed.width; ++x, src += 3, dst += 4) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
        }
        changed_ = {changed.x, changed.y, changed.width, changed.height};
        return changed.width;
    }

    // The rectangle the last draw() changed: x, y, width, height.
    val ChangedRect()
    {
        return val(emscripten::typed_memory_view(changed_.size(), changed_.data()));
    }

    // The RGBA picture draw() fills; valid until the next draw() with another width.
    val Pixels() { return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data())); }

    // One lamp picture's size in pixels: the row draws lamp k at k * lampWidth().
    int LampWidth() const { return row_.LampWidth(); }
    int LampHeight() const { return row_.LampHeight(); }
    int LampCount() const { return state_.lampCount; }
    double Steps() const { return static_cast<double>(state_.pattern.size()); }

    // How the playing pattern flashes at `speed`: its cycle and the most times a circuit
    // turns on in a second, then the warning when that is above the threshold; "" for no
    // steps, or for more than a check measures.
    std::string FlashNote(int speed) const
    {
        if (state_.pattern.empty() ||
            static_cast<std::int64_t>(state_.pattern.size()) > kMaxFlashMeasuredSteps) {
            return {};
        }
        const FlashSummary flash = MeasureFlashes(state_.pattern, state_.lampCount, speed);
        PatternFindings found;
        AddFlashFinding(found, flash);
        std::string note = ja::FlashNote(flash);
        for (const Finding& f : found.findings) note += "\n" + ja::FindingMessage(f);
        return note;
    }

    // Starts playback over at `now`, as when the window opens.
    void Reset(double now) { ResetPlayback(state_, static_cast<std::uint32_t>(now)); }

    // Frames per step and per cycle of the playing pattern at `speed` (for the tests'
    // virtual clock, which lines the page up with an exported frame).
    val Timing(int speed) const
    {
        const CycleTiming t = TimeCycle(state_.pattern.size(), speed);
        val result = val::object();
        result.set("framesPerStep", static_cast<double>(t.framesPerStep));
        result.set("framesPerCycle", static_cast<double>(t.framesPerCycle));
        return result;
    }

    // --- Work done by the page's second core (src/worker.ts), handed to the playing one.
    // compile(start) from a state with nothing compiled: also {changed (whether the compile
    // got as far as setting the lamp count; a failure after that leaves no steps, as in the
    // playing core), lampCount, pattern (Uint8Array view), name}, what adopt() takes.
    val CompileDetached(int start)
    {
        state_.lampCount = -1;
        state_.pattern.clear();
        val result = Compile(start);
        const bool changed = state_.lampCount != -1;
        result.set("changed", changed);
        result.set("lampCount", state_.lampCount);
        result.set("pattern", val(emscripten::typed_memory_view(state_.pattern.size(),
                                                                state_.pattern.data())));
        result.set("name", playingName_);
        return result;
    }

    // Room for a compiled pattern's steps; fill it, then call adopt().
    val PatternBuffer(int steps)
    {
        state_.pattern.assign(static_cast<std::size_t>(std::max(steps, 0)), 0);
        return val(emscripten::typed_memory_view(state_.pattern.size(), state_.pattern.data()));
    }

    // Takes the steps in patternBuffer as the playing pattern, as a compile here would.
    void Adopt(int lampCount, const std::string& name)
    {
        state_.lampCount = lampCount;
        playingName_ = name;
    }

    // The playing pattern's steps (a view, valid until the next compile) and name (PatternName
    // of its title, UTF-8; "" before the first compile).
    val Pattern() const
    {
        return val(emscripten::typed_memory_view(state_.pattern.size(), state_.pattern.data()));
    }
    std::string PlayingName() const { return playingName_; }

    // The playing pattern as `format` (0 GIF, 1 WebP, 2 PNG) with the page's export choices
    // (background 0 blue, 1 black, 2 white, 3 transparent): {ok, bytes: Uint8Array view},
    // {ok: false, cancelled} when `progress` returned false, or {ok: false, error}.
    val ExportAnimation(int format, int speed, int afterglow, int background, bool wholeLamps,
                        val progress)
    {
        try {
            const AnimationLook look{speed, afterglow, static_cast<ExportBackground>(background),
                                     wholeLamps};
            output8_ = EncodeLook(static_cast<ImageFormat>(format), state_.pattern,
                                  state_.lampCount, look, ProgressOf(progress));
        } catch (const ExportCancelled&) {
            return Cancelled();
        } catch (const Error& e) {
            return Failed(e.Info());
        } catch (const std::bad_alloc&) {
            return OutOfMemory();
        }
        val result = Ok();
        result.set("bytes", ByteView(output8_));
        return result;
    }

    // The playing pattern's timing chart as the window saves it (SVG, Japanese words):
    // {ok, bytes} or {ok: false, error}.
    val ChartSvg()
    {
        try {
            output8_ = JapaneseChartSvg(playingName_, state_.pattern, state_.lampCount);
        } catch (const Error& e) {
            return Failed(e.Info());
        } catch (const std::bad_alloc&) {
            return OutOfMemory();
        }
        val result = Ok();
        result.set("bytes", ByteView(output8_));
        return result;
    }

    // Every pattern of the text as blinkcheck-cli render --all (extension gif, webp or png)
    // or chart --all --lang ja (svg) writes it: onFile(name, bytes view) for each file as
    // it is made, in order, named "NNN-<name>.<ext>"; progress(patterns done, patterns).
    // Returns {ok, failures: [{line (0-based title row), name, message}]} for the patterns
    // left out, {ok: false, cancelled}, {ok: false, error} for a choice no pattern can be
    // exported with, or {ok: false, error, failures} when the files handed over reached
    // the cap on their total size (error.kind: the cap's kind), with patterns left.
    // maxTotalBytes: that cap, or below 0 for the CLI's (0: none).
    val ExportAll(const std::string& extension, int speed, int afterglow, int background,
                  bool wholeLamps, double maxTotalBytes, val onFile, val progress)
    {
        EveryPatternChoice choice;
        if (maxTotalBytes >= 0) choice.maxTotalBytes = static_cast<std::int64_t>(maxTotalBytes);
        choice.extension = extension;
        choice.chart = extension == "svg";
        choice.animation.speed = speed;
        choice.animation.afterglow = afterglow;
        choice.background = static_cast<ExportBackground>(background);
        choice.wholeLamps = wholeLamps;
        choice.chartInput = [](const std::string& name, const PlaybackState& state) {
            return ja::ChartInputOf(name, state.pattern, state.lampCount);
        };
        PageFiles sink(onFile, output8_);
        val failures = val::array();
        int failed = 0;
        const auto onFailure = [&](const ExportFailure& f) {
            ErrorInfo info = f.error;
            if (info.line < 0) info.line = f.titleLine;
            val entry = val::object();
            entry.set("line", f.titleLine);
            entry.set("name", f.name);
            entry.set("message", f.stage == ExportFailure::Stage::NoBody
                                     ? ja::LinePlace(f.titleLine, 0) + ja::NoBodyNote()
                                     : ja::JapaneseErrorMessage(info, 0));
            failures.set(failed++, entry);
        };
        EveryPatternResult outcome;
        try {
            outcome = ExportEveryPattern(lines_, choice, sink, onFailure, ProgressOf(progress));
        } catch (const Error& e) {
            return Failed(e.Info());
        } catch (const std::bad_alloc&) {
            return OutOfMemory();
        }
        output8_.clear();
        if (outcome.cancelled) return Cancelled();
        if (outcome.capped) {
            val result = Failed(outcome.cap);
            result.set("failures", failures);
            return result;
        }
        val result = Ok();
        result.set("failures", failures);
        return result;
    }

private:
    // A finding as the page shows it: {line (0-based row), place ("12 行目"), code, message,
    // fix (the line's new text, or null)}.
    static val FindingObject(const Finding& f)
    {
        val entry = val::object();
        entry.set("line", f.line);
        entry.set("place", ja::LinePlace(f.line, 0));
        entry.set("code", std::string(FindingCode(f.kind)));
        entry.set("message", ja::FindingMessage(f));
        entry.set("fix", f.hasFix ? val(Cp932ToUtf8(f.fix)) : val::null());
        return entry;
    }

    val CheckAll(int speed, const val& progress) const
    {
        val list = val::array();
        val warnings = val::array();
        int n = 0;
        int warned = 0;
        CheckTally tally;
        const auto add = [&](const PatternCheck* c, const PatternFindings& f) {
            if (c != nullptr) tally.Add(*c);
            tally.AddWarnings(static_cast<std::int64_t>(f.findings.size()));
            if (c == nullptr || c->warning != nullptr) {
                // About the text, not one pattern: the zero byte, the lines before a title.
                if (c != nullptr) warnings.set(warned++, ErrorObject(*c->warning));
                for (const Finding& finding : f.findings) {
                    warnings.set(warned++, FindingObject(finding));
                }
                return;
            }
            val entry = val::object();
            entry.set("line", c->titleLine);
            entry.set("title", Cp932ToUtf8(c->title));
            entry.set("place", ja::LinePlace(c->titleLine, 0));
            if (c->fault != nullptr) {
                entry.set("error", ErrorObject(*c->fault));
            } else {
                entry.set("lamps", c->lampCount);
                entry.set("steps", static_cast<double>(c->stepCount));
                entry.set("counts",
                          ja::ChartCounts(c->lampCount, static_cast<std::size_t>(c->stepCount)));
                entry.set("spoken",
                          ja::SpokenCounts(c->lampCount, static_cast<std::size_t>(c->stepCount)));
                entry.set("note", !c->hasBody         ? ja::NoBodyNote()
                                  : c->stepCount == 0 ? ja::NoStepsNote()
                                                      : std::string());
                entry.set("flash", ja::FlashNote(f.flash));
            }
            val found = val::array();
            int k = 0;
            for (const Finding& finding : f.findings) found.set(k++, FindingObject(finding));
            entry.set("warnings", found);
            list.set(n++, entry);
        };
        CheckProgress report;
        if (!progress.isUndefined() && !progress.isNull()) {
            report = [&progress](int done, int total) { return progress(done, total).as<bool>(); };
        }
        if (!CheckLinesFindings(lines_, speed, add, report)) return Cancelled();
        val result = Ok();
        result.set("patterns", list);
        result.set("warnings", warnings);
        result.set("summary", ja::CheckSummary(tally));
        return result;
    }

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
};

// The speed and afterglow sliders' ranges and defaults.
val Sliders()
{
    val s = val::object();
    s.set("speedMin", kSpeedMin);
    s.set("speedMax", kSpeedMax);
    s.set("speedDefault", kSpeedDefault);
    s.set("afterglowMin", kAfterglowMin);
    s.set("afterglowMax", kAfterglowMax);
    s.set("afterglowDefault", kAfterglowDefault);
    s.set("frameMs", kFrameMilliseconds);
    return s;
}

// The text the editor starts with, as UTF-16 units (a view of the core's constant).
val DefaultText()
{
    const std::u16string_view text = DefaultPatternText();
    return val(emscripten::typed_memory_view(text.size(),
                                             reinterpret_cast<const std::uint16_t*>(text.data())));
}

// The benchmark cases' figures in milliseconds (see BenchCases.h).
val Bench()
{
    const BenchFigures f = RunBenchCases();
    val result = val::object();
    result.set("compileMs", f.compileMs);
    result.set("expandMs", f.expandMs);
    result.set("frameMs", f.frameMs);
    result.set("gifMs", f.gifMs);
    result.set("gifCycleMs", f.gifCycleMs);
    return result;
}

// The window's words for its export dialogs, and the page's own beside them.
val ExportWords()
{
    val w = val::object();
    w.set("saveAnimationCommand", ja::SaveAnimationCommand());
    w.set("saveAnimationTitle", ja::SaveAnimationTitle());
    w.set("savingAnimation", ja::SavingAnimationProgress());
    w.set("saveChartTitle", ja::SaveChartTitle());
    w.set("cancel", ja::CancelButton());
    w.set("save", ja::SaveButton());
    w.set("background", ja::BackgroundLabel());
    w.set("blue", ja::BackgroundWindowBlue());
    w.set("black", ja::BackgroundBlack());
    w.set("white", ja::BackgroundWhite());
    w.set("transparent", ja::BackgroundTransparent());
    w.set("wholeLamps", ja::WholeLampsOption());
    w.set("gif", ja::GifLabel());
    w.set("webp", ja::WebpLabel());
    w.set("png", ja::PngLabel());
    w.set("svg", ja::SvgLabel());
    return w;
}

// A message of the page that is not about a core error, by key.
std::string Words(const std::string& key)
{
    return ja::PageWords(key);
}

// ProposedFileName with the types JavaScript strings cross as.
std::string ProposedName(const std::string& name, const std::string& extension)
{
    return ProposedFileName(name, extension);
}

}  // namespace blinkcheck::web

EMSCRIPTEN_BINDINGS(blinkcheck)
{
    using namespace blinkcheck::web;
    emscripten::class_<Page>("Page")
        .constructor<>()
        .function("textBuffer", &Page::TextBuffer)
        .function("setText", &Page::SetText)
        .function("titles", &Page::Titles)
        .function("compile", &Page::Compile)
        .function("check", &Page::Check)
        .class_function("checkFileSize", &Page::CheckFileSize)
        .function("fileBuffer", &Page::FileBuffer)
        .function("decodeFile", &Page::DecodeFile)
        .function("encodeFile", &Page::EncodeFile)
        .function("tick", &Page::Tick)
        .function("draw", &Page::Draw)
        .function("pixels", &Page::Pixels)
        .function("changedRect", &Page::ChangedRect)
        .function("lampWidth", &Page::LampWidth)
        .function("lampHeight", &Page::LampHeight)
        .function("lampCount", &Page::LampCount)
        .function("steps", &Page::Steps)
        .function("reset", &Page::Reset)
        .function("timing", &Page::Timing)
        .function("flashNote", &Page::FlashNote)
        .function("compileDetached", &Page::CompileDetached)
        .function("patternBuffer", &Page::PatternBuffer)
        .function("adopt", &Page::Adopt)
        .function("pattern", &Page::Pattern)
        .function("playingName", &Page::PlayingName)
        .function("exportAnimation", &Page::ExportAnimation)
        .function("chartSvg", &Page::ChartSvg)
        .function("exportAll", &Page::ExportAll);
    emscripten::function("sliders", &Sliders);
    emscripten::function("words", &Words);
    emscripten::function("defaultText", &DefaultText);
    emscripten::function("bench", &Bench);
    emscripten::function("exportWords", &ExportWords);
    emscripten::function("playingNote", &blinkcheck::ja::PlayingPatternNote);
    emscripten::function("proposedFileName", &ProposedName);
}
