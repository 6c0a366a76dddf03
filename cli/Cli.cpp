#include "Cli.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Check.h"
#include "Export.h"
#include "Messages.h"
#include "PatternCompiler.h"
#include "PatternFile.h"
#include "SafeFile.h"
#include "ShiftJis.h"

#ifndef BLINKCHECK_VERSION
#define BLINKCHECK_VERSION "unknown"
#endif

namespace blinkcheck {

namespace {

constexpr std::string_view Usage =
    "Usage:\n"
    "  blinkcheck-cli titles FILE [--format text|json]\n"
    "  blinkcheck-cli compile FILE [--start LINE] [--format text|json|c]\n"
    "  blinkcheck-cli check FILE... [--format text|json]\n"
    "  blinkcheck-cli render FILE [--start LINE | --all] -o OUT [--speed N] [--afterglow N]\n"
    "                 [--lamps N | --whole-lamps] [--background blue|black|white]\n"
    "                 [--cycles N] [--scale F] [--max-seconds S] [--at SECONDS]\n"
    "                 [--format gif|webp|png] [--max-total-mb N]\n"
    "  blinkcheck-cli chart FILE [--start LINE | --all] -o OUT [--width N] [--lang en|ja]\n"
    "                 [--format svg|png] [--max-total-mb N]\n"
    "  blinkcheck-cli --help | --version\n"
    "\n"
    "Lists the pattern titles of a pattern file, or compiles the first pattern whose\n"
    "title line is at or after LINE (1-based, default 1). FILE is CP932 text; \"-\"\n"
    "reads standard input. Titles are written as UTF-8. check compiles every pattern\n"
    "of each FILE and prints one \"FILE:LINE: error: MESSAGE\" line per failing\n"
    "pattern (a warning for one without steps), then \"N patterns, M with errors\"\n"
    "on standard error.\n"
    "\n"
    "Formats:\n"
    "  text  for a person: title, lamp count, step count, one row per step\n"
    "        ('#' lit, '.' dark, circuit 1 leftmost)\n"
    "  json  titles: [{\"line\": N, \"title\": \"...\"}, ...]\n"
    "        compile: {\"line\": N, \"title\": \"...\", \"lamps\": L, \"steps\": [...]}\n"
    "        check: [{\"file\": F, \"line\": N, \"title\": \"...\", \"lamps\": L,\n"
    "                \"steps\": S}, or for a failing pattern\n"
    "                {..., \"error\": {\"line\": N, \"message\": \"...\"}}, ...]\n"
    "  c     a C snippet with the lamp count and a uint8_t array of the steps\n"
    "\n"
    "render plays the pattern on the lamp row as the window does (speed 0..1000, default\n"
    "300; afterglow 0..90, default 50) and stores one cycle (--cycles N: N cycles) as an\n"
    "animated GIF or WebP, or one frame as PNG (--at SECONDS, default the first frame with\n"
    "a lamp lit), by OUT's extension; WebP is lossless. The row is 809 x 112 pixels as in\n"
    "the window, the last bulb cut; --whole-lamps leaves that bulb out, --lamps N shows N\n"
    "whole lamps; --background black or white replaces the window's blue; --scale F resizes\n"
    "it; a cycle longer than --max-seconds (default 600) is refused. chart draws one row per\n"
    "circuit (counted from 1) and one column per step, in bands of at most --width N steps\n"
    "(default 64), as SVG or PNG, headed in English or (--lang ja) in Japanese.\n"
    "Outputs name a pattern by its title without \"*\" and the circuit digit.\n"
    "With --all, OUT is a folder that gets NNN-<name>.<ext> for every pattern (--format\n"
    "picks the extension; gif or svg by default); a failing pattern is reported and the\n"
    "others are still written. The run stops once the files written total 1024 MiB\n"
    "(--max-total-mb N: N MiB; 0 no cap).\n"
    "Limits, refused before any work (exit status 2): a GIF side 65535 pixels, a WebP\n"
    "side 16383, a PNG side 1000000; a frame 33554432 pixels; a PNG chart 33554432\n"
    "pixels; a WebP that libwebp would hold in more than 1024 MiB (about 23,700\n"
    "changing frames at 809 x 112; GIF streams, with no such limit).\n"
    "\n"
    "Exit status: 0 done, 1 the pattern has an error (or cannot be exported), 2 usage\n"
    "error, unreadable file, unwritable output, an output over a limit or no memory for\n"
    "it, 3 nothing to compile (no title at or after LINE, or it is the last line).\n"
    "check: 0 all compile, 1 a pattern has an error, 2 usage error or a file unreadable\n"
    "(the other files are still checked).\n";

// A failure that ends the run with an exit status and a message for standard error.
struct CliFailure {
    int Status;
    std::string Message;
};

struct Options {
    std::string Command;
    std::string File;
    std::vector<std::string> Files;  // check takes several
    std::string Format = "text";
    bool FormatGiven = false;
    int StartLine = 1;
    bool StartGiven = false;
    ExportCommand Export;                  // render and chart
    std::vector<std::string> ExportFlags;  // their options as given, to refuse elsewhere
};

// message may quote the command line's words as they were given; they are escaped here.
[[noreturn]] void UsageError(const std::string& message)
{
    throw CliFailure{ExitUsage, EscapeControls(message) + "\n(see blinkcheck-cli --help)"};
}

int ParseStartLine(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) {
        UsageError("--start needs a line number of 1 or more, not \"" + std::string(text) + "\"");
    }
    return value;
}

// A number option's value in [min, max] (a whole number when `whole`); `name` is the option.
double ParseNumber(std::string_view name, std::string_view text, double min, double max, bool whole)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= min && value <= max) ||
        (whole && value != static_cast<double>(static_cast<long long>(value)))) {
        char range[64];
        std::snprintf(range, sizeof range, whole ? "%.0f..%.0f" : "%g..%g", min, max);
        UsageError(std::string(name) + " needs " + (whole ? "a whole number" : "a number") +
                   " in " + range + ", not \"" + std::string(text) + "\"");
    }
    return value;
}

// An option of render or chart; false when `name` is none of them.
bool ParseExportOption(std::string_view name, const std::function<std::string_view()>& takeValue,
                       Options& o)
{
    ExportCommand& e = o.Export;
    const auto integer = [&](double min, double max) {
        return static_cast<int>(ParseNumber(name, takeValue(), min, max, true));
    };
    if (name == "-o" || name == "--output") {
        e.Output = std::string(takeValue());
        if (e.Output.empty()) UsageError(std::string(name) + " needs a file name");
    } else if (name == "--all") {
        e.All = true;
    } else if (name == "--speed") {
        e.Animation.Speed = integer(kSpeedMin, kSpeedMax);
    } else if (name == "--afterglow") {
        e.Animation.Afterglow = integer(kAfterglowMin, kAfterglowMax);
    } else if (name == "--lamps") {
        e.Animation.Lamps = integer(1, 1000);
    } else if (name == "--cycles") {
        e.Animation.Cycles = integer(1, 100);
    } else if (name == "--scale") {
        e.Animation.Scale = ParseNumber(name, takeValue(), 0.1, 8, false);
    } else if (name == "--max-seconds") {
        e.Animation.MaxMilliseconds =
            static_cast<std::int64_t>(ParseNumber(name, takeValue(), 0.001, 86400, false) * 1000);
    } else if (name == "--at") {
        e.Encoder.AtMs =
            static_cast<std::int64_t>(ParseNumber(name, takeValue(), 0, 86400, false) * 1000);
    } else if (name == "--width") {
        e.BandSteps = integer(1, kChartMaxBandSteps);
    } else if (name == "--lang") {
        const std::string_view lang = takeValue();
        if (lang != "en" && lang != "ja") {
            UsageError("--lang needs en or ja, not \"" + std::string(lang) + "\"");
        }
        e.Japanese = lang == "ja";
    } else if (name == "--background") {
        const std::string_view fill = takeValue();
        if (fill == "blue") {
            e.Background = ExportBackground::WindowBlue;
        } else if (fill == "black") {
            e.Background = ExportBackground::Black;
        } else if (fill == "white") {
            e.Background = ExportBackground::White;
        } else {
            UsageError("--background needs blue, black or white, not \"" + std::string(fill) +
                       "\"");
        }
    } else if (name == "--whole-lamps") {
        e.WholeLamps = true;
    } else if (name == "--max-total-mb") {
        e.MaxTotalBytes = static_cast<std::int64_t>(
            std::ceil(ParseNumber(name, takeValue(), 0, 10000000, false) * (1 << 20)));
    } else {
        return false;
    }
    o.ExportFlags.emplace_back(name);
    return true;
}

// Checks the options of render and chart against each other.
void CheckExportOptions(Options& o)
{
    static const std::vector<std::string_view> renderOnly = {
        "--speed", "--afterglow", "--lamps",      "--cycles",
        "--scale", "--max-seconds", "--at", "--background", "--whole-lamps"};
    const bool render = o.Command == "render";
    for (const std::string& flag : o.ExportFlags) {
        const bool forRender =
            std::find(renderOnly.begin(), renderOnly.end(), flag) != renderOnly.end();
        if ((forRender && !render) || ((flag == "--width" || flag == "--lang") && render)) {
            UsageError(flag + " is not an option of " + o.Command);
        }
    }
    ExportCommand& e = o.Export;
    if (e.Output.empty()) UsageError(o.Command + " needs -o OUT");
    if (e.All && o.StartGiven) UsageError("--start and --all cannot be used together");
    if (!e.All && std::find(o.ExportFlags.begin(), o.ExportFlags.end(), "--max-total-mb") !=
                      o.ExportFlags.end()) {
        UsageError("--max-total-mb is for --all");
    }
    if (o.FormatGiven) {
        const bool ok = render ? (o.Format == "gif" || o.Format == "webp" || o.Format == "png")
                               : (o.Format == "svg" || o.Format == "png");
        if (!ok) UsageError("format \"" + o.Format + "\" is not available for " + o.Command);
        if (!e.All) UsageError("--format is for --all; without it OUT's extension decides");
        e.Format = o.Format;
    }
    e.Command = o.Command;
    e.File = o.File;
    e.StartLine = o.StartLine;
}

Options ParseArguments(const std::vector<std::string_view>& args)
{
    Options o;
    std::vector<std::string_view> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (optionsEnded || a == "-" || !a.starts_with("-")) {
            positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name = a;
        std::optional<std::string_view> value;
        if (const auto eq = a.find('='); eq != std::string_view::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        auto takeValue = [&]() -> std::string_view {
            if (value) return *value;
            if (i + 1 >= args.size()) UsageError(std::string(name) + " needs a value");
            return args[++i];
        };
        if (name == "--format") {
            o.Format = std::string(takeValue());
            o.FormatGiven = true;
        } else if (name == "--start") {
            o.StartLine = ParseStartLine(takeValue());
            o.StartGiven = true;
        } else if (ParseExportOption(name, takeValue, o)) {
            if ((name == "--all" || name == "--whole-lamps") && value) {
                UsageError(std::string(name) + " takes no value");
            }
        } else {
            UsageError("unknown option \"" + std::string(a) + "\"");
        }
    }
    if (positional.empty()) UsageError("no command given");
    o.Command = std::string(positional[0]);
    const bool exporting = o.Command == "render" || o.Command == "chart";
    if (o.Command != "titles" && o.Command != "compile" && o.Command != "check" && !exporting) {
        UsageError("unknown command \"" + o.Command + "\"");
    }
    if (positional.size() < 2) UsageError(o.Command + " needs a FILE (\"-\" for standard input)");
    if (o.Command == "check") {
        o.Files.assign(positional.begin() + 1, positional.end());
    } else if (positional.size() > 2) {
        UsageError("unexpected argument \"" + std::string(positional[2]) + "\"");
    }
    o.File = std::string(positional[1]);
    if (exporting) {
        CheckExportOptions(o);
        return o;
    }
    if (!o.ExportFlags.empty()) {
        UsageError(o.ExportFlags.front() + " is only for render and chart");
    }

    const bool formatOk =
        o.Format == "text" || o.Format == "json" || (o.Command == "compile" && o.Format == "c");
    if (!formatOk) UsageError("format \"" + o.Format + "\" is not available for " + o.Command);
    if (o.Command != "compile" && o.StartGiven) UsageError("--start is only for compile");
    return o;
}

// The whole file (or standard input), refused beyond the size the editor loads. A FILE
// goes through the program's own reader, so a pipe, device or folder is refused at once.
std::string ReadInput(const std::string& file, std::FILE* in)
{
    if (file != "-") return ReadFileBytes(file, MaxPatternFileSize);
    std::string bytes;
    char buffer[65536];
    bool tooLarge = false;
    std::size_t n = 0;
    errno = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.append(buffer, n);
        if (bytes.size() > MaxPatternFileSize) {
            tooLarge = true;
            break;
        }
    }
    if (std::ferror(in) != 0) {
        throw CliFailure{ExitUsage, EscapeControls(ShownFileName(file)) +
                                        ": cannot read: " + std::strerror(errno)};
    }
    if (tooLarge) {
        throw CliFailure{ExitUsage, EscapeControls(ShownFileName(file)) + ": larger than " +
                                        std::to_string(MaxPatternFileSize) + " bytes"};
    }
    return bytes;
}

std::string JsonString(const std::string& utf8)
{
    return nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Output goes through one growing buffer written out in large pieces.
class Writer {
public:
    explicit Writer(std::FILE* out) : Out(out) {}
    Writer& operator<<(std::string_view s)
    {
        Buffer += s;
        if (Buffer.size() >= 1 << 16) Flush();
        return *this;
    }
    Writer& operator<<(long long v) { return *this << std::string_view(std::to_string(v)); }
    void Flush()
    {
        if (!Buffer.empty() && std::fwrite(Buffer.data(), 1, Buffer.size(), Out) != Buffer.size())
            Failed = true;
        Buffer.clear();
    }
    void Finish()
    {
        Flush();
        if (std::fflush(Out) != 0 || std::ferror(Out) != 0) Failed = true;
        if (Failed)
            throw CliFailure{ExitUsage,
                             std::string("cannot write the output: ") + std::strerror(errno)};
    }

private:
    std::FILE* Out;
    std::string Buffer;
    bool Failed = false;
};

int RunTitles(const Options& o, const LineSource& lines, Writer& out)
{
    const auto titles = ListPatterns(lines);
    if (o.Format == "json") {
        out << "[";
        for (std::size_t i = 0; i < titles.size(); ++i) {
            out << (i ? ",\n " : "\n ") << "{\"line\": " << (titles[i].Line + 1LL)
                << ", \"title\": " << JsonString(Cp932ToUtf8(titles[i].Title)) << "}";
        }
        out << (titles.empty() ? "]\n" : "\n]\n");
    } else {
        for (const auto& t : titles) {
            out << (t.Line + 1LL) << "\t" << EscapeControls(Cp932ToUtf8(t.Title)) << "\n";
        }
    }
    out.Finish();
    return ExitDone;
}

void WriteStepsText(const PlaybackState& state, Writer& out)
{
    const int lamps = state.LampCount;
    std::string row;
    for (std::size_t i = 0; i < state.Pattern.size(); ++i) {
        const std::uint8_t step = state.Pattern[i];
        row.assign(std::to_string(i + 1));
        row.insert(0, row.size() < 8 ? 8 - row.size() : 0, ' ');
        row += "  ";
        for (int c = 0; c < lamps; ++c) row += (step >> c) & 1 ? '#' : '.';
        row += "  ";
        row += std::to_string(step);
        row += '\n';
        out << row;
    }
}

// "*/" would end the C comment early.
std::string CommentSafe(std::string text)
{
    for (std::size_t p; (p = text.find("*/")) != std::string::npos;) text.replace(p, 2, "* /");
    return text;
}

void WriteStepsC(const std::string& title, int line, const PlaybackState& state, Writer& out)
{
    const auto count = static_cast<long long>(state.Pattern.size());
    out << "#include <stdint.h>\n\n"
        << "/* " << CommentSafe(EscapeControls(title)) << " (line " << static_cast<long long>(line)
        << ") */\n"
        << "#define PATTERN_LAMP_COUNT " << static_cast<long long>(state.LampCount) << "\n"
        << "#define PATTERN_STEP_COUNT " << count << "\n";
    if (count == 0) {
        out << "/* The pattern has no steps; the array holds one placeholder. */\n"
            << "static const uint8_t pattern_steps[1] = {0x00};\n";
        return;
    }
    out << "static const uint8_t pattern_steps[PATTERN_STEP_COUNT] = {";
    static constexpr char hex[] = "0123456789ABCDEF";
    for (long long i = 0; i < count; ++i) {
        const std::uint8_t s = state.Pattern[static_cast<std::size_t>(i)];
        const char item[] = {'0', 'x', hex[s >> 4], hex[s & 15], '\0'};
        out << (i % 12 == 0 ? "\n    " : " ") << item << (i + 1 < count ? "," : "");
    }
    out << "\n};\n";
}

int RunCompile(const Options& o, const LineSource& lines, Writer& out)
{
    PlaybackState state;
    const int start = o.StartLine - 1;
    int title = -1;
    try {
        title = CompilePattern(lines, start, state);
    } catch (const PatternError& e) {
        throw CliFailure{ExitPatternError,
                         EscapeControls(ShownFileName(o.File)) + ": " + ErrorMessage(e.Info())};
    }
    if (title < 0) {
        for (const auto& t : ListPatterns(lines)) {
            if (t.Line >= start) {
                throw CliFailure{ExitNothingToCompile, EscapeControls(ShownFileName(o.File)) +
                                                           ": line " + std::to_string(t.Line + 1) +
                                                           ": " + NoBodyWarning()};
            }
        }
        throw CliFailure{ExitNothingToCompile, EscapeControls(ShownFileName(o.File)) +
                                                   ": no pattern title at or after line " +
                                                   std::to_string(o.StartLine)};
    }
    const std::string name = Cp932ToUtf8(lines.Line(title).substr(1));
    if (o.Format == "json") {
        out << "{\"line\": " << (title + 1LL) << ", \"title\": " << JsonString(name)
            << ", \"lamps\": " << static_cast<long long>(state.LampCount) << ", \"steps\": [";
        for (std::size_t i = 0; i < state.Pattern.size(); ++i) {
            out << (i ? ", " : "") << static_cast<long long>(state.Pattern[i]);
        }
        out << "]}\n";
    } else if (o.Format == "c") {
        WriteStepsC(name, title + 1, state, out);
    } else {
        out << "Title: " << EscapeControls(name) << " (line " << (title + 1LL) << ")\n"
            << "Lamps: " << static_cast<long long>(state.LampCount) << "\n"
            << "Steps: " << static_cast<long long>(state.Pattern.size()) << "\n";
        WriteStepsText(state, out);
    }
    out.Finish();
    return ExitDone;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::FILE* In, std::FILE* Out, std::FILE* Err)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (const auto a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            std::fwrite(Usage.data(), 1, Usage.size(), Out);
            return std::fflush(Out) == 0 ? ExitDone : ExitUsage;
        }
        if (a == "--version") {
            std::fprintf(Out, "blinkcheck-cli %s\n", BLINKCHECK_VERSION);
            return std::fflush(Out) == 0 ? ExitDone : ExitUsage;
        }
    }
    try {
        const Options o = ParseArguments(args);
        if (o.Command == "check") return RunCheck(o.Files, o.Format, In, Out, Err);
        const ByteLines lines(ReadInput(o.File, In));
        if (o.Command == "render" || o.Command == "chart") {
            return RunExport(o.Export, lines, Err);
        }
        Writer out(Out);
        return o.Command == "titles" ? RunTitles(o, lines, out) : RunCompile(o, lines, out);
    } catch (const CliFailure& f) {
        std::fprintf(Err, "blinkcheck-cli: %s\n", f.Message.c_str());
        return f.Status;
    } catch (const Error& e) {
        std::fprintf(Err, "blinkcheck-cli: %s\n", ErrorMessage(e.Info()).c_str());
        return ExitUsage;
    } catch (const std::exception& e) {
        std::fprintf(Err, "blinkcheck-cli: %s\n", e.what());
        return ExitUsage;
    }
}

}  // namespace blinkcheck
