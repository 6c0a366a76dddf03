/*
 * Carries out the command line's exports, as an animation or a chart, for one pattern or for all
 * of them. The single path checks the output's extension, compiles the pattern at or after the
 * start line and writes one file. The other path fills in a choice with callbacks and hands it to
 * ExportEveryPattern, which saves through FolderSink and reports failures and progress back. Both
 * write messages to err, after clearing the progress bar that shares the stream, and return an
 * exit status.
 */
#include "Export.h"

#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "ChartPainter.h"
#include "EnglishMessages.h"
#include "Errors.h"
#include "EveryPattern.h"
#include "ExitCodes.h"
#include "JapaneseMessages.h"
#include "SafeFile.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// An output over a size limit, or no memory for it, is no fault of the pattern.
int ExitStatusOf(ErrorKind kind)
{
    // For example, a frame over the pixel limit ends with status 2, since other options can cure
    // it, while a pattern without steps ends with 1.
    return kind == ErrorKind::ExportTooLarge || kind == ErrorKind::ExportNoMemory
               ? ExitUsage
               : ExitPatternError;
}

// A progress bar on standard error, only when that is a terminal.
class ProgressBar {
public:
    // The terminal test is made once, here; when err goes to a file or a pipe, Show draws nothing
    // and Clear has nothing to wipe.
    explicit ProgressBar(std::FILE* err) : err_(err), shown_(::isatty(::fileno(err)) != 0) {}
    // Wipes the bar on every way out of the owner's scope, early returns included.
    ~ProgressBar() { Clear(); }

    // Redraws the bar over itself: the carriage return goes back to the start of the line and no
    // newline is written. done should lie between 0 and total.
    void Show(std::int64_t done, std::int64_t total, const char* unit)
    {
        // A total of 0 would divide by zero below.
        if (!shown_ || total <= 0) {
            return;
        }
        constexpr int kWidth = 30;
        // Multiplies before dividing, as done / total alone would be 0 until the end. 10 of 40
        // gives 300 / 40 = 7 marks and 23 blanks.
        const auto filled = static_cast<int>(done * kWidth / total);
        // The first pair prints that many characters of the row of marks, the second pads an empty
        // string to the remaining width. The row must hold at least kWidth marks, so lengthen it
        // when raising kWidth.
        std::fprintf(err_, "\r[%.*s%*s] %lld/%lld %s", filled, "##############################",
                     kWidth - filled, "", static_cast<long long>(done),
                     static_cast<long long>(total), unit);
        std::fflush(err_);
        drawn_ = true;
    }

    void Clear()
    {
        // Only a bar that was drawn is wiped, so repeated calls write nothing more.
        if (drawn_) {
            // The brackets and marks take 32 of the 72 columns, which leaves 40 for the counts and
            // the unit.
            std::fprintf(err_, "\r%*s\r", 72, "");
            std::fflush(err_);
            drawn_ = false;
        }
    }

private:
    std::FILE* err_;
    bool shown_;
    bool drawn_ = false;
};

// Qt paints text only with a QGuiApplication; the command line has no screen.
void EnsureGuiApplication()
{
    // An application that already exists is kept, so this can be called before each chart.
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    // A platform set by the user in the environment wins over the default.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does;
    // hence the statics.
    static int argc = 1;
    static char name[] = "blinkcheck-cli";
    static char* argv[] = {name, nullptr};
    // Qt's start-up notes (no runtime folder and the like) are no news for the user.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "blinkcheck-cli: %s\n", text.toLocal8Bit().constData());
        }
    });
    // Qt's threads start with the termination signals blocked, so those reach the main
    // thread, which holds them back while it rewrites a file in place.
    sigset_t ending;
    sigset_t old;
    sigemptyset(&ending);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
    // A new thread inherits the signal mask of the thread that starts it, so the block must be in
    // place before the application is built. The old mask is put back only if blocking worked,
    // since otherwise old was not filled in.
    const bool blocked = ::pthread_sigmask(SIG_BLOCK, &ending, &old) == 0;
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
    if (blocked) ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// The chart of the pattern named name, in the words --lang asks for.
ChartInput ChartInputOf(const ExportCommand& c, const std::string& name, const PlaybackState& state)
{
    // bandSteps is not set here in either language: ExportOne sets it on the result, and ExportAll
    // passes it in its choice.
    if (c.japanese) return ja::ChartInputOf(name, state.pattern, state.lampCount);
    ChartInput input;
    input.title = name;
    input.info = ChartCounts(state.lampCount, state.pattern.size());
    input.circuitAxis = "circuit";
    input.stepAxis = "step";
    input.pattern = state.pattern;
    input.lampCount = state.lampCount;
    return input;
}

// A pattern ready to be written. ExportSingle fills it in order: line and state from the compiler,
// then the title, which needs a line that was found.
struct Compiled {
    int line = -1;  // 0-based title line
    std::string title;
    PlaybackState state;
};

// Writes one pattern's file. Returns normally or throws Error.
void ExportOne(const ExportCommand& c, const Compiled& p, const std::string& path,
               ProgressBar* frames)
{
    if (c.command == "chart") {
        // ExportSingle has already refused paths without a known extension, so the fallback only
        // settles the optional's type; the image format below works the same way.
        const auto format = ChartFormatOf(path).value_or(ChartFormat::Svg);
        ChartInput input = ChartInputOf(c, p.title, p.state);
        input.bandSteps = c.bandSteps;
        EnsureGuiApplication();
        ExportChart(path, format, input);
        return;
    }
    // A copy, because the format comes from the path's extension and the command is const.
    ExportLook look = c.look;
    look.format = ImageFormatOf(path).value_or(ImageFormat::Gif);
    ExportProgress progress;
    // Without a bar the progress function stays empty. The bar is captured by pointer, so it must
    // outlive the export, as the one in ExportSingle does.
    if (frames != nullptr) {
        progress = [frames](std::int64_t done, std::int64_t total) {
            frames->Show(done, total, "frames");
            return true;
        };
    }
    ExportAnimation(path, PlanExport(look), p.state.pattern, p.state.lampCount, progress);
}

// The pattern's name as the window shows it in its exports (PatternName), as UTF-8.
std::string TitleOf(const LineSource& lines, int line)
{
    // Lines are held in the file's CP932 encoding; messages and chart titles need UTF-8.
    return Cp932ToUtf8(PatternName(lines.Line(line)));
}

// Checks come from cheap to costly: the extension, then the compilation, then the export, so a
// wrong output name is refused before any work is done.
int ExportSingle(const ExportCommand& c, const LineSource& lines, std::FILE* err)
{
    const bool chart = c.command == "chart";
    if (chart ? !ChartFormatOf(c.output) : !ImageFormatOf(c.output)) {
        std::fprintf(err,
                     "blinkcheck-cli: %s: the output's extension must be %s\n"
                     "(see blinkcheck-cli --help)\n",
                     EscapeControls(c.output).c_str(),
                     chart ? ".svg or .png" : ".gif, .webp or .png");
        return ExitUsage;
    }
    Compiled p;
    // The command counts lines from 1, the line source from 0.
    const int start = c.startLine - 1;
    try {
        p.line = CompilePattern(lines, start, p.state);
    } catch (const PatternError& e) {
        std::fprintf(err, "blinkcheck-cli: %s: %s\n", EscapeControls(ShownFileName(c.file)).c_str(),
                     EnglishErrorMessage(e.Info()).c_str());
        return ExitPatternError;
    }
    // A negative line means that no title was found, which is a different status from a pattern
    // with an error.
    if (p.line < 0) {
        std::fprintf(err, "blinkcheck-cli: %s: no pattern to export at or after line %d\n",
                     EscapeControls(ShownFileName(c.file)).c_str(), c.startLine);
        return ExitNothingToCompile;
    }
    p.title = TitleOf(lines, p.line);
    // Declared outside the try block so that the handlers can clear it before they print;
    // otherwise the message would run on from the bar's line.
    ProgressBar bar(err);
    try {
        ExportOne(c, p, c.output, &bar);
    } catch (const FileError& e) {
        // Handlers are tried in order, so a file failure ends here, with the usage status and no
        // pattern line, as the path is what matters.
        bar.Clear();
        std::fprintf(err, "blinkcheck-cli: %s\n", EnglishErrorMessage(e.Info()).c_str());
        return ExitUsage;
    } catch (const Error& e) {
        bar.Clear();
        // The title's line is added here because EnglishErrorMessage gives no line number for the
        // export kinds.
        std::fprintf(err, "blinkcheck-cli: %s: line %d: %s\n",
                     EscapeControls(ShownFileName(c.file)).c_str(), p.line + 1,
                     EnglishErrorMessage(e.Info()).c_str());
        return ExitStatusOf(e.Kind());
    }
    return ExitDone;
}

// The files of --all in the folder OUT, each written whole; a link there was planted, never
// followed, as every name in OUT is ours to write.
class FolderSink : public ExportFileSink {
public:
    explicit FolderSink(std::string folder) : folder_(std::move(folder)) {}
    std::int64_t Save(const std::string& name,
                      const std::function<void(ByteSink&)>& produce) override
    {
        const std::string path = (std::filesystem::path(folder_) / name).string();
        {
            // The guard lives only in this inner block, so it covers the save and ends before the
            // size is read.
            const RefuseLinks noLinks;
            SaveFileStreamed(path, produce);
        }
        std::error_code sizeError;
        // With an error code passed, a failed query does not throw; it returns the largest
        // unsigned value, which becomes -1 here.
        return static_cast<std::int64_t>(std::filesystem::file_size(path, sizeError));
    }

private:
    std::string folder_;
};

// Titles, choice and folder are checked in that order, so a file without patterns or a refused
// choice leaves no new folder behind.
int ExportAll(const ExportCommand& c, const LineSource& lines, std::FILE* err)
{
    const bool chart = c.command == "chart";
    EveryPatternChoice choice;
    choice.extension = !c.format.empty() ? c.format : chart ? "svg" : "gif";
    choice.chart = chart;
    choice.look = c.look;
    // Captures the command by reference, which holds because choice does not outlive this call.
    choice.chartInput = [&c](const std::string& name, const PlaybackState& state) {
        return ChartInputOf(c, name, state);
    };
    choice.bandSteps = c.bandSteps;
    // Qt is started inside the callback and not up front, so setting up the choice does not bring
    // it up.
    choice.chartPng = [](ByteSink& out, const ChartInput& input) {
        EnsureGuiApplication();
        WriteChartPng(out, input);
    };
    choice.maxTotalBytes = c.maxTotalBytes;
    const std::string shownFile = EscapeControls(ShownFileName(c.file));
    if (ListPatterns(lines).empty()) {
        std::fprintf(err, "blinkcheck-cli: %s: no pattern titles\n", shownFile.c_str());
        return ExitNothingToCompile;
    }
    try {
        CheckEveryPatternChoice(choice);
    } catch (const Error& e) {
        std::fprintf(err, "blinkcheck-cli: %s\n", EnglishErrorMessage(e.Info()).c_str());
        return ExitUsage;
    }
    std::error_code ec;
    std::filesystem::create_directories(c.output, ec);
    // An existing folder is no error and missing parents are made too; the second test catches a
    // path that still is no folder.
    if (ec || !std::filesystem::is_directory(c.output)) {
        std::fprintf(err, "blinkcheck-cli: cannot make the folder \"%s\": %s\n",
                     EscapeControls(c.output).c_str(),
                     ec ? ec.message().c_str() : "a file of that name is in the way");
        return ExitUsage;
    }
    ProgressBar bar(err);
    // Holds the worst status so far. std::max works for this because the values rise from done (0)
    // through pattern error (1) to usage (2).
    int status = ExitDone;
    const auto onFailure = [&](const ExportFailure& f) {
        bar.Clear();
        switch (f.stage) {
            case ExportFailure::Stage::NoBody:
                std::fprintf(err, "blinkcheck-cli: %s: line %d: %s\n", shownFile.c_str(),
                             f.titleLine + 1, NoBodyWarning().c_str());
                status = std::max(status, static_cast<int>(ExitPatternError));
                break;
            case ExportFailure::Stage::Compile:
                // A compile error brings its own line number from EnglishErrorMessage; the other
                // two stages add the title's line themselves.
                std::fprintf(err, "blinkcheck-cli: %s: %s\n", shownFile.c_str(),
                             EnglishErrorMessage(f.error).c_str());
                status = std::max(status, static_cast<int>(ExitPatternError));
                break;
            case ExportFailure::Stage::Export:
                std::fprintf(err, "blinkcheck-cli: %s: line %d: %s\n", shownFile.c_str(),
                             f.titleLine + 1, EnglishErrorMessage(f.error).c_str());
                status = std::max(status, ExitStatusOf(f.error.kind));
                break;
        }
    };
    const auto progress = [&bar](std::int64_t done, std::int64_t total) {
        bar.Show(done, total, "patterns");
        return true;
    };
    FolderSink sink(c.output);
    EveryPatternResult result;
    try {
        result = ExportEveryPattern(lines, choice, sink, onFailure, progress);
    } catch (const FileError& e) {
        bar.Clear();
        std::fprintf(err, "blinkcheck-cli: %s\n", EnglishErrorMessage(e.Info()).c_str());
        return ExitUsage;
    }
    if (result.capped) {
        // Reaching the cap returns the usage status, whatever status earlier failures had set.
        bar.Clear();
        std::fprintf(
            err, "blinkcheck-cli: %s\n",
            TotalCapMessage(result.patterns, result.cap.value, result.cap.limit, result.left)
                .c_str());
        return ExitUsage;
    }
    return status;
}

}  // namespace

int RunExport(const ExportCommand& command, const LineSource& lines, std::FILE* err)
{
    return command.all ? ExportAll(command, lines, err) : ExportSingle(command, lines, err);
}

}  // namespace blinkcheck
