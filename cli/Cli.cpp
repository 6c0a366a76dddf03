/*
 * Turns a command line into one run of the tool and its exit status. RunCli answers --help and
 * --version first, then has ParseArguments collect and cross-check the options, reads the input
 * and passes control to the chosen command. Listing and compiling are done here and write through
 * Writer, while check, edit, render and chart go to RunCheck, RunEdit and RunExport. Failures
 * travel as exceptions: CliFailure carries its own status, and RunCli turns it and the others into
 * a message on standard error.
 */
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
#include "Edit.h"
#include "EnglishMessages.h"
#include "Export.h"
#include "PatternCompiler.h"
#include "PatternFile.h"
#include "SafeFile.h"
#include "ShiftJis.h"

#ifndef BLINKCHECK_VERSION
// Used when the build does not define the version, so that --version still prints something.
#define BLINKCHECK_VERSION "unknown"
#endif

namespace blinkcheck {

namespace {

// Printed as it stands by --help. The defaults and ranges in it are typed by hand, so a change to
// an option's limits or to an exit status has to be repeated here.
constexpr std::string_view kUsage =
    "Usage:\n"
    "  blinkcheck-cli titles FILE [--format text|json]\n"
    "  blinkcheck-cli compile FILE [--start LINE] [--format text|json|c]\n"
    "  blinkcheck-cli check FILE... [--format text|json] [--speed N] [--afterglow N]\n"
    "                 [--lang en|ja] [--warnings-as-errors]\n"
    "  blinkcheck-cli render FILE [--start LINE | --all] -o OUT [--speed N] [--afterglow N]\n"
    "                 [--lamps N | --whole-lamps] [--background blue|black|white|transparent]\n"
    "                 [--cycles N] [--scale F] [--max-seconds S] [--at SECONDS]\n"
    "                 [--format gif|webp|png] [--max-total-mb N]\n"
    "  blinkcheck-cli chart FILE [--start LINE | --all] -o OUT [--width N] [--lang en|ja]\n"
    "                 [--format svg|png] [--max-total-mb N]\n"
    "  blinkcheck-cli edit FILE [--start LINE] OP [-o OUT]\n"
    "                 OP: --toggle S:C | --toggle-once S:C | --set S:VALUE |\n"
    "                     --insert-after S | --delete S | --mirror | --rotate N |\n"
    "                     --invert | --reverse | --compact\n"
    "  blinkcheck-cli --help | --version\n"
    "\n"
    "Lists the pattern titles of a pattern file, or compiles the first pattern whose\n"
    "title line is at or after LINE (1-based, default 1). FILE is CP932 text; \"-\"\n"
    "reads standard input. Titles are written as UTF-8. check compiles every pattern\n"
    "of each FILE and prints one \"FILE:LINE: error: MESSAGE\" line per failing\n"
    "pattern (a warning for one without steps), then a \"FILE:LINE: warning: MESSAGE\"\n"
    "line for each thing the compiler reads otherwise than it looks (an indented\n"
    "title, full-width digits, a suffix that does not fit its digits, an END without\n"
    "LOOP, circuits beyond the title, ...) and for a pattern with a circuit that flashes\n"
    "(brightens and dims, as WCAG 2.3.1 counts a flash) more than 3 times in any second,\n"
    "played as render plays it at --speed N (default 300) and --afterglow N (default\n"
    "50), in English or (--lang ja) Japanese; then \"N patterns, M with errors, W\n"
    "warnings\" on standard error.\n"
    "\n"
    "Formats:\n"
    "  text  for a person: title, lamp count, step count, one row per step\n"
    "        ('#' lit, '.' dark, circuit 1 leftmost)\n"
    "  json  titles: [{\"line\": N, \"title\": \"...\"}, ...]\n"
    "        compile: {\"line\": N, \"title\": \"...\", \"lamps\": L, \"steps\": [...]}\n"
    "        check: [{\"file\": F, \"line\": N, \"title\": \"...\", \"lamps\": L,\n"
    "                \"steps\": S, \"warnings\": [{\"line\": N, \"code\": \"...\",\n"
    "                \"message\": \"...\", \"fix\": \"...\" or null}, ...],\n"
    "                \"cycle_seconds\": T, \"flashes_per_second\": R}, or for a failing\n"
    "                pattern {..., \"error\": {\"line\": N, \"message\": \"...\"}, ...};\n"
    "                lines before the first title with findings: \"title\": null}, ...]\n"
    "  c     a C snippet with the lamp count and a uint8_t array of the steps\n"
    "\n"
    "render plays the pattern on the lamp row as the window does (speed 0..1000, default\n"
    "300; afterglow 0..90, default 50) and stores one cycle (--cycles N: N cycles) as an\n"
    "animated GIF or WebP, or one frame as PNG (--at SECONDS, default the first frame with\n"
    "a lamp lit), by OUT's extension; WebP is lossless. The row is 809 x 112 pixels as in\n"
    "the window, the last bulb cut; --whole-lamps leaves that bulb out, --lamps N shows N\n"
    "whole lamps; --background black, white or transparent replaces the window's blue;\n"
    "--scale F resizes it; a cycle longer than --max-seconds (default 600) is refused.\n"
    "chart draws one row per circuit (counted from 1) and one column per step, in bands of\n"
    "at most --width N steps (default 64), as SVG or PNG, headed in English or (--lang ja)\n"
    "in Japanese.\n"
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
    "edit changes the pattern through its steps and writes the whole file, only that\n"
    "pattern's lines changed, to OUT (the same file is allowed; saved whole or not at\n"
    "all) or to standard output. Steps S and circuits C count from 1, as the chart does.\n"
    "--toggle flips circuit C of step S in every pass of its LOOPs (its line's number\n"
    "is rewritten in its own notation); --toggle-once flips it in this pass alone,\n"
    "splitting the LOOPs around it; --set gives the step's line the value VALUE (any\n"
    "notation, 0..255); --insert-after copies the step's line after it; --delete\n"
    "deletes it (a LOOP left without steps goes with its END). --mirror swaps circuit 1\n"
    "and the last, --rotate moves circuit i to i + N, --invert flips every circuit,\n"
    "--reverse plays the pattern backwards; these keep every line and comment.\n"
    "--compact rewrites the body as nested LOOPs for the same steps (its comments go).\n"
    "\n"
    "Exit status: 0 done, 1 the pattern has an error (or cannot be exported), 2 usage\n"
    "error, unreadable file, unwritable output, an output over a limit or no memory for\n"
    "it, 3 nothing to compile (no title at or after LINE, or it is the last line).\n"
    "check: 0 all compile, 1 a pattern has an error (or a warning, with\n"
    "--warnings-as-errors), 2 usage error or a file unreadable (the other files are\n"
    "still checked).\n";

// A failure that ends the run with an exit status and a message for standard error.
struct CliFailure {
    // Becomes the return value of RunCli unchanged.
    int status;
    // Without the program name and the final line break, both of which RunCli adds. Text from
    // outside must be escaped by whoever throws.
    std::string message;
};

// Filled in one pass before the command is known, so it has room for the options of every command;
// ParseArguments refuses the ones that do not fit afterwards.
struct Options {
    std::string command;
    // For check this is just the first entry of `files`.
    std::string file;
    std::vector<std::string> files;  // check takes several
    std::string format = "text";
    // Tells a typed "--format text" from the default, which render, chart and edit need in order
    // to refuse it.
    bool formatGiven = false;
    // Counted from 1 as typed; RunCompile subtracts 1 for its line index.
    int startLine = 1;
    // Needed because "--start 1" leaves startLine at its default and would otherwise go unnoticed
    // where --start is refused.
    bool startGiven = false;
    EditCommand edit;                      // edit
    bool warningsAsErrors = false;         // check only
    ExportCommand exportCommand;           // render and chart
    std::vector<std::string> exportFlags;  // their options as given, to refuse elsewhere
};

// message may quote the command line's words as they were given; they are escaped here.
[[noreturn]] void UsageError(const std::string& message)
{
    // Only the message is escaped; the hint is appended afterwards so that its line break
    // survives.
    throw CliFailure{ExitUsage, EscapeControls(message) + "\n(see blinkcheck-cli --help)"};
}

int ParseStartLine(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three ways to fail: ec reports text that is no number or does not fit an int, `end` short of
    // the text's end reports a tail as in "12x", and the last test refuses 0 and negatives.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) {
        UsageError("--start needs a line number of 1 or more, not \"" + std::string(text) + "\"");
    }
    return value;
}

// Whether `text` is written as a plain decimal number: digits, then (unless `whole`) a point
// and more digits. No sign, exponent, "inf" or "nan", which from_chars would take.
bool IsPlainDecimal(std::string_view text, bool whole)
{
    // An empty part is no number, which rules out ".5" and "5." as well as an empty text.
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return digits(text);
    // The text is split at the first point, so a second one lands in the fraction and fails there:
    // "1.2.3" leaves "2.3".
    return !whole && digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

// A number option's value in [min, max] (a whole number when `whole`); `name` is the option.
double ParseNumber(std::string_view name, std::string_view text, double min, double max, bool whole)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars alone would take "1e3" or "-1", hence the check of the notation. The range is
    // written as a negated "inside" test, which a NaN would fail too.
    if (!IsPlainDecimal(text, whole) || ec != std::errc() || end != text.data() + text.size() ||
        !(value >= min && value <= max)) {
        char range[64];
        // Whole ranges print without decimals, as in "1..100", the others in short form, as in
        // "0.1..8".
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
    ExportCommand& e = o.exportCommand;
    // ParseNumber has already refused fractions and values outside the range, so the cast to int
    // loses nothing.
    const auto integer = [&](double min, double max) {
        return static_cast<int>(ParseNumber(name, takeValue(), min, max, true));
    };
    if (name == "-o" || name == "--output") {
        e.output = std::string(takeValue());
        // CheckExportOptions takes an empty output to mean that -o is missing, so an empty name is
        // refused here, with a message that fits.
        if (e.output.empty()) UsageError(std::string(name) + " needs a file name");
    } else if (name == "--all") {
        e.all = true;
    } else if (name == "--speed") {
        e.look.speed = integer(kSpeedMin, kSpeedMax);
    } else if (name == "--afterglow") {
        e.look.afterglow = integer(kAfterglowMin, kAfterglowMax);
    } else if (name == "--lamps") {
        e.look.lamps = integer(1, 1000);
    } else if (name == "--cycles") {
        e.look.cycles = integer(1, 100);
    } else if (name == "--scale") {
        e.look.scale = ParseNumber(name, takeValue(), 0.1, 8, false);
    } else if (name == "--max-seconds") {
        // Seconds become whole milliseconds, cut and not rounded: 1.2345 gives 1234. The lower
        // bound of 0.001 keeps the limit at 1 or more.
        e.look.maxMilliseconds =
            static_cast<std::int64_t>(ParseNumber(name, takeValue(), 0.001, 86400, false) * 1000);
    } else if (name == "--at") {
        // Unlike --max-seconds this accepts 0, the very start of the animation.
        e.look.atMs =
            static_cast<std::int64_t>(ParseNumber(name, takeValue(), 0, 86400, false) * 1000);
    } else if (name == "--width") {
        e.bandSteps = integer(1, kChartMaxBandSteps);
    } else if (name == "--lang") {
        const std::string_view lang = takeValue();
        if (lang != "en" && lang != "ja") {
            UsageError("--lang needs en or ja, not \"" + std::string(lang) + "\"");
        }
        e.japanese = lang == "ja";
    } else if (name == "--background") {
        const std::string_view fill = takeValue();
        const std::optional<ExportBackground> background = BackgroundNamed(fill);
        if (!background) {
            UsageError("--background needs blue, black, white or transparent, not \"" +
                       std::string(fill) + "\"");
        }
        e.look.background = *background;
    } else if (name == "--whole-lamps") {
        e.look.wholeLamps = true;
    } else if (name == "--max-total-mb") {
        // MiB to bytes, rounded up: 0.5 gives 524288, and a tiny 0.0000001 gives 1. Cutting would
        // turn that one into 0, which means no cap.
        e.maxTotalBytes = static_cast<std::int64_t>(
            std::ceil(ParseNumber(name, takeValue(), 0, 10000000, false) * (1 << 20)));
    } else {
        return false;
    }
    // Reached only for options recognised above. The name is kept as typed, without any "=value",
    // so later tests must look for both "-o" and "--output".
    o.exportFlags.emplace_back(name);
    return true;
}

// An operation of edit; false when `name` is none of them.
bool ParseEditOption(std::string_view name, bool hasValue,
                     const std::function<std::string_view()>& takeValue, Options& o)
{
    // Operations that need a value and those that refuse one are kept in separate tables; a new
    // operation has to go into the right one, or the word after it is read wrongly.
    static constexpr std::pair<std::string_view, EditOperation> kWithValue[] = {
        {"--toggle", EditOperation::Toggle}, {"--toggle-once", EditOperation::ToggleOnce},
        {"--set", EditOperation::Set},       {"--insert-after", EditOperation::InsertAfter},
        {"--delete", EditOperation::Delete}, {"--rotate", EditOperation::Rotate}};
    static constexpr std::pair<std::string_view, EditOperation> kWithout[] = {
        {"--mirror", EditOperation::Mirror},
        {"--invert", EditOperation::Invert},
        {"--reverse", EditOperation::Reverse},
        {"--compact", EditOperation::Compact}};
    EditOperation operation = EditOperation::None;
    std::string argument;
    for (const auto& [flag, op] : kWithValue) {
        if (name == flag) {
            operation = op;
            // Called only once the name has matched, because taking a value may consume the next
            // command-line word.
            argument = std::string(takeValue());
        }
    }
    for (const auto& [flag, op] : kWithout) {
        if (name == flag) {
            if (hasValue) UsageError(std::string(name) + " takes no value");
            operation = op;
        }
    }
    // Lets the caller try the name as an option of render and chart.
    if (operation == EditOperation::None) return false;
    // Any second operation is refused, even the same one again as in "--mirror --mirror".
    if (o.edit.operation != EditOperation::None) {
        UsageError("edit takes one operation, not both " + o.edit.option + " and " +
                   std::string(name));
    }
    o.edit.operation = operation;
    o.edit.option = std::string(name);
    // Kept as text; forms such as S:C are not examined at this stage.
    o.edit.argument = std::move(argument);
    return true;
}

// Checks the options of render and chart against each other.
void CheckExportOptions(Options& o)
{
    // Options that mean nothing to chart. --width and --lang are the reverse case, tested by name
    // below; -o, --all and --max-total-mb serve both commands and appear in neither test.
    static const std::vector<std::string_view> kRenderOnly = {
        "--speed",       "--afterglow", "--lamps",      "--cycles",     "--scale",
        "--max-seconds", "--at",        "--background", "--whole-lamps"};
    const bool render = o.command == "render";
    for (const std::string& flag : o.exportFlags) {
        const bool forRender =
            std::find(kRenderOnly.begin(), kRenderOnly.end(), flag) != kRenderOnly.end();
        if ((forRender && !render) || ((flag == "--width" || flag == "--lang") && render)) {
            UsageError(flag + " is not an option of " + o.command);
        }
    }
    ExportCommand& e = o.exportCommand;
    if (e.output.empty()) UsageError(o.command + " needs -o OUT");
    if (e.all && o.startGiven) UsageError("--start and --all cannot be used together");
    // Looked up among the given flags because the stored number cannot show whether the option was
    // typed.
    if (!e.all && std::find(o.exportFlags.begin(), o.exportFlags.end(), "--max-total-mb") !=
                      o.exportFlags.end()) {
        UsageError("--max-total-mb is for --all");
    }
    if (o.formatGiven) {
        const bool ok = render ? (o.format == "gif" || o.format == "webp" || o.format == "png")
                               : (o.format == "svg" || o.format == "png");
        if (!ok) UsageError("format \"" + o.format + "\" is not available for " + o.command);
        // Comes after the test of the format's name, so an unknown format is reported as such even
        // without --all.
        if (!e.all) UsageError("--format is for --all; without it OUT's extension decides");
        e.format = o.format;
    }
    // RunExport receives the ExportCommand and not the Options, so the shared values are copied
    // over once all checks have passed.
    e.command = o.command;
    e.file = o.file;
    e.startLine = o.startLine;
}

// Collects options and plain words in one pass, then judges them by command. The command is the
// first plain word, not necessarily the first argument: "--format json titles a.txt" works. Most
// checks come after the loop, since an option may stand before the command it belongs to.
Options ParseArguments(const std::vector<std::string_view>& args)
{
    Options o;
    std::vector<std::string_view> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        // A lone "-" names standard input and so counts as a plain word. After "--" everything
        // does, which allows file names that begin with a dash.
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
        // Split at the first "=", so the value may contain more of them: "--output=a=b.svg" gives
        // "a=b.svg".
        if (const auto eq = a.find('='); eq != std::string_view::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        // Prefers the value attached with "=", otherwise takes the next word and moves the loop
        // past it, even if that word begins with a dash. Call it at most once per option, or a
        // second call swallows another word.
        auto takeValue = [&]() -> std::string_view {
            if (value) return *value;
            if (i + 1 >= args.size()) UsageError(std::string(name) + " needs a value");
            return args[++i];
        };
        if (name == "--format") {
            o.format = std::string(takeValue());
            o.formatGiven = true;
        } else if (name == "--warnings-as-errors") {
            if (value) UsageError(std::string(name) + " takes no value");
            o.warningsAsErrors = true;
        } else if (name == "--start") {
            o.startLine = ParseStartLine(takeValue());
            o.startGiven = true;
        } else if (ParseEditOption(name, value.has_value(), takeValue, o)) {
        } else if (ParseExportOption(name, takeValue, o)) {
            // ParseExportOption is not told about an attached value, so "--all=x" is caught here,
            // after the option was recognised.
            if ((name == "--all" || name == "--whole-lamps") && value) {
                UsageError(std::string(name) + " takes no value");
            }
        } else {
            UsageError("unknown option \"" + std::string(a) + "\"");
        }
    }
    if (positional.empty()) UsageError("no command given");
    o.command = std::string(positional[0]);
    const bool exporting = o.command == "render" || o.command == "chart";
    if (o.command != "titles" && o.command != "compile" && o.command != "check" && !exporting &&
        o.command != "edit") {
        UsageError("unknown command \"" + o.command + "\"");
    }
    if (positional.size() < 2) UsageError(o.command + " needs a FILE (\"-\" for standard input)");
    if (o.command == "check") {
        // For check every word after the command is a file. The size test above guarantees that
        // there is at least one.
        o.files.assign(positional.begin() + 1, positional.end());
    } else if (positional.size() > 2) {
        UsageError("unexpected argument \"" + std::string(positional[2]) + "\"");
    }
    o.file = std::string(positional[1]);
    if (exporting) {
        CheckExportOptions(o);
    }
    if (o.edit.operation != EditOperation::None && o.command != "edit") {
        UsageError(o.edit.option + " is only for edit");
    }
    // render and chart leave here; the tests below would refuse their options and formats.
    if (exporting) return o;
    if (o.command == "edit") {
        // edit shares -o with render and chart, so it is parsed by the same function and the other
        // options of that group are refused here.
        for (const std::string& flag : o.exportFlags) {
            if (flag != "-o" && flag != "--output") UsageError(flag + " is not an option of edit");
        }
        if (o.edit.operation == EditOperation::None) {
            UsageError(
                "edit needs an operation: --toggle S:C, --toggle-once S:C, --set S:VALUE, "
                "--insert-after S, --delete S, --mirror, --rotate N, --invert, "
                "--reverse or --compact");
        }
        if (o.formatGiven) UsageError("--format is not an option of edit");
        // RunEdit is given the EditCommand alone, so file, output and start line are copied into
        // it.
        o.edit.file = o.file;
        o.edit.output = o.exportCommand.output;
        o.edit.startLine = o.startLine;
        return o;
    }
    if (o.command == "check") {
        // check measures the flashing at a speed and an afterglow and words its warnings in a
        // language.
        for (const std::string& flag : o.exportFlags) {
            if (flag != "--speed" && flag != "--afterglow" && flag != "--lang")
                UsageError(flag + " is not an option of check");
        }
        // Emptied so that the general refusal below does not hit check. The values themselves are
        // already stored in exportCommand, where RunCli picks them up.
        o.exportFlags.clear();
    } else if (o.warningsAsErrors) {
        UsageError("--warnings-as-errors is only for check");
    }
    // The first flag typed is the one named in the message.
    if (!o.exportFlags.empty()) {
        UsageError(o.exportFlags.front() + " is only for render and chart");
    }

    // Shared by titles, compile and check; the C snippet exists for compile alone.
    const bool formatOk =
        o.format == "text" || o.format == "json" || (o.command == "compile" && o.format == "c");
    if (!formatOk) UsageError("format \"" + o.format + "\" is not available for " + o.command);
    if (o.command != "compile" && o.startGiven) UsageError("--start is only for compile and edit");
    return o;
}

// The whole file (or standard input), refused beyond the size the editor loads. A FILE
// goes through the program's own reader, so a pipe, device or folder is refused at once.
std::string ReadInput(const std::string& file, std::FILE* in)
{
    if (file != "-") return ReadFileBytes(file, kMaxPatternFileSize);
    std::string bytes;
    char buffer[65536];
    bool tooLarge = false;
    std::size_t n = 0;
    // Cleared so that the message for a failed read cannot show an older, unrelated error.
    errno = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.append(buffer, n);
        if (bytes.size() > kMaxPatternFileSize) {
            tooLarge = true;
            // Leaves the loop instead of throwing, so a read error is reported in preference to
            // the size.
            break;
        }
    }
    if (std::ferror(in) != 0) {
        throw CliFailure{ExitUsage, EscapeControls(ShownFileName(file)) +
                                        ": cannot read: " + std::strerror(errno)};
    }
    if (tooLarge) {
        throw CliFailure{ExitUsage, EscapeControls(ShownFileName(file)) + ": larger than " +
                                        std::to_string(kMaxPatternFileSize) + " bytes"};
    }
    return bytes;
}

std::string JsonString(const std::string& utf8)
{
    // Gives a complete JSON literal with its quotes. Malformed UTF-8 is replaced, because the
    // default handler would throw in the middle of the output.
    return nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Output goes through one growing buffer written out in large pieces.
class Writer {
public:
    // Nothing is written on destruction, so each command must end with Finish or the tail of its
    // output is lost.
    explicit Writer(std::FILE* out) : out_(out) {}
    Writer& operator<<(std::string_view s)
    {
        buffer_ += s;
        // Tested after appending, so one large string goes out whole and is never split here.
        if (buffer_.size() >= 1 << 16) Flush();
        return *this;
    }
    Writer& operator<<(long long v) { return *this << std::string_view(std::to_string(v)); }
    void Flush()
    {
        // A failure is only remembered, and the buffer is emptied all the same, so output that
        // cannot be written does not pile up in memory.
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size())
            failed_ = true;
        buffer_.clear();
    }
    void Finish()
    {
        Flush();
        // Flush only hands the bytes to stdio. fflush pushes them on, and an error may first show
        // at that point.
        if (std::fflush(out_) != 0 || std::ferror(out_) != 0) failed_ = true;
        if (failed_)
            throw CliFailure{ExitUsage,
                             std::string("cannot write the output: ") + std::strerror(errno)};
    }

private:
    // Not owned; the Writer never closes it.
    std::FILE* out_;
    std::string buffer_;
    // Stays set once a write has failed, so Finish reports it even when later writes succeed.
    bool failed_ = false;
};

int RunTitles(const Options& o, const LineSource& lines, Writer& out)
{
    const auto titles = ListPatterns(lines);
    if (o.format == "json") {
        out << "[";
        for (std::size_t i = 0; i < titles.size(); ++i) {
            out << (i ? ",\n " : "\n ") << "{\"line\": " << (titles[i].line + 1LL)
                << ", \"title\": " << JsonString(Cp932ToUtf8(titles[i].title)) << "}";
        }
        // An empty list closes directly after the opening bracket and prints "[]"; otherwise the
        // bracket gets its own line.
        out << (titles.empty() ? "]\n" : "\n]\n");
    } else {
        for (const auto& t : titles) {
            // A tab separates number and title. Escaping is applied to the title alone, so the
            // separators stay as they are.
            out << (t.line + 1LL) << "\t" << EscapeControls(Cp932ToUtf8(t.title)) << "\n";
        }
    }
    out.Finish();
    return ExitDone;
}

void WriteStepsText(const PlaybackState& state, Writer& out)
{
    const int lamps = state.lampCount;
    std::string row;
    for (std::size_t i = 0; i < state.pattern.size(); ++i) {
        const std::uint8_t step = state.pattern[i];
        row.assign(std::to_string(i + 1));
        // Right-aligns the number in 8 columns: step 12 gets six spaces. The size test is needed
        // because 8 - size() is unsigned and would wrap to a huge count for longer numbers.
        row.insert(0, row.size() < 8 ? 8 - row.size() : 0, ' ');
        row += "  ";
        // The lowest bit is circuit 1 and is printed first: value 5 on 4 lamps gives "#.#.".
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
    const auto count = static_cast<long long>(state.pattern.size());
    out << "#include <stdint.h>\n\n"
        << "/* " << CommentSafe(EscapeControls(title)) << " (line " << static_cast<long long>(line)
        << ") */\n"
        << "#define PATTERN_LAMP_COUNT " << static_cast<long long>(state.lampCount) << "\n"
        << "#define PATTERN_STEP_COUNT " << count << "\n";
    // C has no zero-length arrays, so one placeholder is emitted. PATTERN_STEP_COUNT is still 0,
    // and a loop bounded by it never reads the placeholder.
    if (count == 0) {
        out << "/* The pattern has no steps; the array holds one placeholder. */\n"
            << "static const uint8_t pattern_steps[1] = {0x00};\n";
        return;
    }
    out << "static const uint8_t pattern_steps[PATTERN_STEP_COUNT] = {";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (long long i = 0; i < count; ++i) {
        const std::uint8_t s = state.pattern[static_cast<std::size_t>(i)];
        // One hex digit for each half of the byte: 14 has the halves 0 and 14 and becomes 0x0E.
        const char item[] = {'0', 'x', kHex[s >> 4], kHex[s & 15], '\0'};
        // A new line starts at items 0, 12, 24 and so on. The last item gets no comma.
        out << (i % 12 == 0 ? "\n    " : " ") << item << (i + 1 < count ? "," : "");
    }
    out << "\n};\n";
}

int RunCompile(const Options& o, const LineSource& lines, Writer& out)
{
    PlaybackState state;
    // From the 1-based option to the 0-based index that LineSource uses.
    const int start = o.startLine - 1;
    int title = -1;
    try {
        title = CompilePattern(lines, start, state);
    } catch (const PatternError& e) {
        // Compiling finishes before anything is written, so a faulty pattern leaves standard
        // output empty.
        throw CliFailure{ExitPatternError, EscapeControls(ShownFileName(o.file)) + ": " +
                                               EnglishErrorMessage(e.Info())};
    }
    if (title < 0) {
        // A negative title means that nothing was compiled. Both outcomes below have the same
        // status, but the message separates a title that has nothing after it from no title at all
        // at or after the start line.
        for (const auto& t : ListPatterns(lines)) {
            if (t.line >= start) {
                throw CliFailure{ExitNothingToCompile, EscapeControls(ShownFileName(o.file)) +
                                                           ": line " + std::to_string(t.line + 1) +
                                                           ": " + NoBodyWarning()};
            }
        }
        throw CliFailure{ExitNothingToCompile, EscapeControls(ShownFileName(o.file)) +
                                                   ": no pattern title at or after line " +
                                                   std::to_string(o.startLine)};
    }
    // Drops the first byte of the title line while it is still CP932, before the conversion.
    const std::string name = Cp932ToUtf8(lines.Line(title).substr(1));
    if (o.format == "json") {
        out << "{\"line\": " << (title + 1LL) << ", \"title\": " << JsonString(name)
            << ", \"lamps\": " << static_cast<long long>(state.lampCount) << ", \"steps\": [";
        for (std::size_t i = 0; i < state.pattern.size(); ++i) {
            out << (i ? ", " : "") << static_cast<long long>(state.pattern[i]);
        }
        out << "]}\n";
    } else if (o.format == "c") {
        WriteStepsC(name, title + 1, state, out);
    } else {
        out << "Title: " << EscapeControls(name) << " (line " << (title + 1LL) << ")\n"
            << "Lamps: " << static_cast<long long>(state.lampCount) << "\n"
            << "Steps: " << static_cast<long long>(state.pattern.size()) << "\n";
        WriteStepsText(state, out);
    }
    // Throws when any part of the output failed, so ExitDone is returned only for a complete
    // result.
    out.Finish();
    return ExitDone;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::FILE* in, std::FILE* out, std::FILE* err)
{
    // Skips the program name, so argc must be at least 1. The views point into argv, which has to
    // stay valid during parsing; Options keeps copies.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (const auto a : args) {
        // Help and version are looked for before parsing, so they work beside otherwise invalid
        // options. The search stops at "--", after which "--help" can be a file name.
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), out);
            return std::fflush(out) == 0 ? ExitDone : ExitUsage;
        }
        if (a == "--version") {
            std::fprintf(out, "blinkcheck-cli %s\n", BLINKCHECK_VERSION);
            return std::fflush(out) == 0 ? ExitDone : ExitUsage;
        }
    }
    try {
        const Options o = ParseArguments(args);
        // check leaves before ReadInput because it takes several files and reads them itself.
        if (o.command == "check") {
            // Filled by position, so the order must follow the members of CheckWarnings; swapping
            // the two numbers or the two flags would still compile.
            const CheckWarnings warnings{o.exportCommand.look.speed, o.exportCommand.look.afterglow,
                                         o.exportCommand.japanese, o.warningsAsErrors};
            return RunCheck(o.files, o.format, in, out, err, warnings);
        }
        std::string bytes = ReadInput(o.file, in);
        // ZeroByteLine gives a negative value when there is no zero byte. The finding is only a
        // warning, and the run continues.
        if (const int zero = ZeroByteLine(bytes); zero >= 0) {
            // A zero byte is read as a byte of its line; it is no text, so say where it is.
            std::fprintf(err, "blinkcheck-cli: %s: warning: %s\n",
                         EscapeControls(ShownFileName(o.file)).c_str(),
                         EnglishErrorMessage(ZeroByteInfo(zero)).c_str());
        }
        // Must come before the bytes are moved into ByteLines, since edit works on the raw bytes
        // and not on lines.
        if (o.command == "edit") return RunEdit(o.edit, bytes, out, err);
        const ByteLines lines(std::move(bytes));
        if (o.command == "render" || o.command == "chart") {
            return RunExport(o.exportCommand, lines, err);
        }
        // Made only for titles and compile, whose functions call Finish themselves.
        Writer results(out);
        return o.command == "titles" ? RunTitles(o, lines, results) : RunCompile(o, lines, results);
    } catch (const CliFailure& f) {
        std::fprintf(err, "blinkcheck-cli: %s\n", f.message.c_str());
        return f.status;
    } catch (const Error& e) {
        // Status 2 for errors from reading, editing or exporting that reach this point. RunCompile
        // has already turned a PatternError into a CliFailure with status 1.
        std::fprintf(err, "blinkcheck-cli: %s\n", EnglishErrorMessage(e.Info()).c_str());
        return ExitUsage;
    } catch (const std::exception& e) {
        // Takes the remaining standard exceptions, such as bad_alloc, so that they end in a
        // message and a status and do not terminate the program.
        std::fprintf(err, "blinkcheck-cli: %s\n", e.what());
        return ExitUsage;
    }
}

}  // namespace blinkcheck
