#include "Export.h"

#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "ChartPainter.h"
#include "Errors.h"
#include "ExitCodes.h"
#include "JapaneseMessages.h"
#include "Messages.h"
#include "SafeFile.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

constexpr std::size_t kMaxTitleBytes = 120;

// An output over a size limit, or no memory for it, is no fault of the pattern.
int ExitStatusOf(const Error& e)
{
    return e.Kind() == ErrorKind::ExportTooLarge || e.Kind() == ErrorKind::ExportNoMemory
               ? ExitUsage
               : ExitPatternError;
}

// A progress bar on standard error, only when that is a terminal.
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* err) : err_(err), shown_(::isatty(::fileno(err)) != 0) {}
    ~ProgressBar() { Clear(); }

    void Show(std::int64_t done, std::int64_t total, const char* unit)
    {
        if (!shown_ || total <= 0) {
            return;
        }
        constexpr int kWidth = 30;
        const auto filled = static_cast<int>(done * kWidth / total);
        std::fprintf(err_, "\r[%.*s%*s] %lld/%lld %s", filled, "##############################",
                     kWidth - filled, "", static_cast<long long>(done),
                     static_cast<long long>(total), unit);
        std::fflush(err_);
        drawn_ = true;
    }

    void Clear()
    {
        if (drawn_) {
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
    if (QGuiApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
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
    const bool blocked = ::pthread_sigmask(SIG_BLOCK, &ending, &old) == 0;
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
    if (blocked) ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

struct Compiled {
    int Line = -1;  // 0-based title line
    std::string Title;
    PlaybackState State;
};

// Writes one pattern's file. Returns normally or throws Error.
void ExportOne(const ExportCommand& c, const Compiled& p, const std::string& path,
               ProgressBar* frames)
{
    if (c.Command == "chart") {
        const auto format = ChartFormatOf(path).value_or(ChartFormat::Svg);
        ChartInput input;
        input.Title = p.Title;
        if (c.Japanese) {
            input.Info = ja::ChartCounts(p.State.LampCount, p.State.Pattern.size());
            input.CircuitAxis = ja::ChartCircuitAxis();
            input.StepAxis = ja::ChartStepAxis();
        } else {
            input.Info = ChartCounts(p.State.LampCount, p.State.Pattern.size());
            input.CircuitAxis = "circuit";
            input.StepAxis = "step";
        }
        input.Pattern = p.State.Pattern;
        input.LampCount = p.State.LampCount;
        input.BandSteps = c.BandSteps;
        EnsureGuiApplication();
        ExportChart(path, format, input);
        return;
    }
    const auto format = ImageFormatOf(path).value_or(ImageFormat::Gif);
    ExportProgress progress;
    if (frames != nullptr) {
        progress = [frames](std::int64_t done, std::int64_t total) {
            frames->Show(done, total, "frames");
            return true;
        };
    }
    const LampPictures pictures = OnBackground(BuiltInLampPictures(), c.Background);
    AnimationOptions animation = c.Animation;
    if (c.WholeLamps && animation.Lamps == 0) {
        animation.Lamps = WholeLampsIn(animation.RowWidth, pictures);
    }
    ExportAnimation(path, format, p.State.Pattern, p.State.LampCount, animation, c.Encoder,
                    pictures, progress);
}

// The pattern's name as the window shows it in its exports (PatternName), as UTF-8.
std::string TitleOf(const LineSource& lines, int line)
{
    return Cp932ToUtf8(PatternName(lines.Line(line)));
}

int ExportSingle(const ExportCommand& c, const LineSource& lines, std::FILE* err)
{
    const bool chart = c.Command == "chart";
    if (chart ? !ChartFormatOf(c.Output) : !ImageFormatOf(c.Output)) {
        std::fprintf(err,
                     "blinkcheck-cli: %s: the output's extension must be %s\n"
                     "(see blinkcheck-cli --help)\n",
                     EscapeControls(c.Output).c_str(),
                     chart ? ".svg or .png" : ".gif, .webp or .png");
        return ExitUsage;
    }
    Compiled p;
    const int start = c.StartLine - 1;
    try {
        p.Line = CompilePattern(lines, start, p.State);
    } catch (const PatternError& e) {
        std::fprintf(err, "blinkcheck-cli: %s: %s\n", EscapeControls(ShownFileName(c.File)).c_str(),
                     ErrorMessage(e.Info()).c_str());
        return ExitPatternError;
    }
    if (p.Line < 0) {
        std::fprintf(err, "blinkcheck-cli: %s: no pattern to export at or after line %d\n",
                     EscapeControls(ShownFileName(c.File)).c_str(), c.StartLine);
        return ExitNothingToCompile;
    }
    p.Title = TitleOf(lines, p.Line);
    ProgressBar bar(err);
    try {
        ExportOne(c, p, c.Output, &bar);
    } catch (const FileError& e) {
        bar.Clear();
        std::fprintf(err, "blinkcheck-cli: %s\n", ErrorMessage(e.Info()).c_str());
        return ExitUsage;
    } catch (const Error& e) {
        bar.Clear();
        std::fprintf(err, "blinkcheck-cli: %s: line %d: %s\n",
                     EscapeControls(ShownFileName(c.File)).c_str(), p.Line + 1,
                     ErrorMessage(e.Info()).c_str());
        return ExitStatusOf(e);
    }
    return ExitDone;
}

int ExportAll(const ExportCommand& c, const LineSource& lines, std::FILE* err)
{
    const bool chart = c.Command == "chart";
    const std::string extension = !c.Format.empty() ? c.Format : chart ? "svg" : "gif";
    const auto titles = ListPatterns(lines);
    if (titles.empty()) {
        std::fprintf(err, "blinkcheck-cli: %s: no pattern titles\n",
                     EscapeControls(ShownFileName(c.File)).c_str());
        return ExitNothingToCompile;
    }
    if (!chart) {
        // Limits that follow from the options alone, refused once rather than per pattern.
        try {
            CheckAnimationExport(ImageFormatOf("." + extension).value_or(ImageFormat::Gif), {0}, 1,
                                 c.Animation, c.Encoder, BuiltInLampPictures());
        } catch (const Error& e) {
            std::fprintf(err, "blinkcheck-cli: %s\n", ErrorMessage(e.Info()).c_str());
            return ExitUsage;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(c.Output, ec);
    if (ec || !std::filesystem::is_directory(c.Output)) {
        std::fprintf(err, "blinkcheck-cli: cannot make the folder \"%s\": %s\n",
                     EscapeControls(c.Output).c_str(),
                     ec ? ec.message().c_str() : "a file of that name is in the way");
        return ExitUsage;
    }
    ProgressBar bar(err);
    int status = ExitDone;
    const auto report = [&](int line, const std::string& message, int exitStatus) {
        bar.Clear();
        std::fprintf(err, "blinkcheck-cli: %s: line %d: %s\n",
                     EscapeControls(ShownFileName(c.File)).c_str(), line + 1, message.c_str());
        status = std::max(status, exitStatus);
    };
    std::int64_t written = 0;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        bar.Show(static_cast<std::int64_t>(i), static_cast<std::int64_t>(titles.size()),
                 "patterns");
        Compiled p;
        p.Line = titles[i].Line;
        p.Title = TitleOf(lines, p.Line);
        try {
            if (CompilePattern(lines, p.Line, p.State) != p.Line) {
                report(p.Line, "the title is the last line; the pattern has no body",
                       ExitPatternError);
                continue;
            }
        } catch (const PatternError& e) {
            bar.Clear();
            std::fprintf(err, "blinkcheck-cli: %s: %s\n",
                         EscapeControls(ShownFileName(c.File)).c_str(),
                         ErrorMessage(e.Info()).c_str());
            status = std::max(status, static_cast<int>(ExitPatternError));
            continue;
        }
        const std::string path = (std::filesystem::path(c.Output) /
                                  ExportFileName(static_cast<int>(i) + 1, p.Title, extension))
                                     .string();
        try {
            // Every name in OUT is ours to write; a link there was planted, never followed.
            const RefuseLinks noLinks;
            ExportOne(c, p, path, nullptr);
        } catch (const FileError& e) {
            if (e.Info().Problem != FileProblem::System) {
                // this name is taken by something else: the other patterns still go
                report(p.Line, ErrorMessage(e.Info()), ExitPatternError);
                continue;
            }
            bar.Clear();
            std::fprintf(err, "blinkcheck-cli: %s\n", ErrorMessage(e.Info()).c_str());
            return ExitUsage;
        } catch (const Error& e) {
            report(p.Line, ErrorMessage(e.Info()), ExitStatusOf(e));
            continue;
        }
        std::error_code sizeError;
        written += static_cast<std::int64_t>(std::filesystem::file_size(path, sizeError));
        if (c.MaxTotalBytes > 0 && written >= c.MaxTotalBytes && i + 1 < titles.size()) {
            bar.Clear();
            std::fprintf(err, "blinkcheck-cli: %s\n",
                         TotalCapMessage(static_cast<std::int64_t>(i) + 1, written, c.MaxTotalBytes,
                                         static_cast<std::int64_t>(titles.size() - i - 1))
                             .c_str());
            return ExitUsage;
        }
    }
    return status;
}

}  // namespace

std::string ExportFileName(int number, const std::string& titleUtf8, std::string_view extension)
{
    std::string safe;
    for (const char ch : titleUtf8) {
        const auto u = static_cast<unsigned char>(ch);
        safe += (u < 0x20 || u == 0x7F || ch == '/' || ch == '\\') ? '_' : ch;
    }
    const auto first = safe.find_first_not_of(" .");
    safe = first == std::string::npos ? "" : safe.substr(first);
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) {
        safe.pop_back();
    }
    if (safe.size() > kMaxTitleBytes) {
        // Cut before a UTF-8 continuation byte, never inside a character.
        std::size_t cut = kMaxTitleBytes;
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        safe.resize(cut);
    }
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d", number);
    return std::string(prefix) + (safe.empty() ? "" : "-") + safe + "." + std::string(extension);
}

int RunExport(const ExportCommand& command, const LineSource& lines, std::FILE* err)
{
    return command.All ? ExportAll(command, lines, err) : ExportSingle(command, lines, err);
}

}  // namespace blinkcheck
