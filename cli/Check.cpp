/*
 * Checks every pattern of the given files and writes the results as text lines or as one JSON
 * array. RunCheck reads each input whole and hands it to CheckPatternFileFindings, whose callback
 * updates the tally and lets the Write functions append to one pending string. That string is
 * written out in pieces, so the report does not grow with the input. An unreadable file is noted
 * and skipped, while a failed write ends the run. The closing bracket, the summary and the exit
 * status come after the last file, in that order.
 */
#include "Check.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

#include "CheckFindings.h"
#include "EnglishMessages.h"
#include "ExitCodes.h"
#include "JapaneseMessages.h"
#include "PatternCheck.h"
#include "PatternFile.h"
#include "SafeFile.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// A threshold for writing, not a cap: the report of one pattern is appended whole before the size
// is compared.
constexpr std::size_t kOutputPiece = 1 << 16;

// Standard input whole, refused beyond the size the editor loads, as a file would be.
std::string ReadStandardInput(std::FILE* in)
{
    std::string bytes;
    char buffer[65536];
    std::size_t n = 0;
    // fread returns 0 both at the end of the input and on an error; the ferror test after the loop
    // tells them apart.
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.append(buffer, n);
        // Tested after each piece, so an endless input is given up at most one buffer past the
        // limit.
        if (bytes.size() > kMaxPatternFileSize) {
            throw FileError(FileErrorInfo(ErrorKind::FileRead, ShownFileName("-"),
                                          FileProblem::TooLarge, 0,
                                          static_cast<std::int64_t>(kMaxPatternFileSize)));
        }
    }
    if (std::ferror(in) != 0) {
        throw FileError(
            FileErrorInfo(ErrorKind::FileRead, ShownFileName("-"), FileProblem::System, errno));
    }
    return bytes;
}

std::string JsonText(const std::string& utf8)
{
    // dump adds the quotes and escapes. The false keeps non-ASCII text as UTF-8, and the replace
    // handler turns malformed bytes into U+FFFD where the default would throw.
    return nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A finding's message in the language asked for.
std::string FindingText(const Finding& f, const CheckWarnings& options)
{
    return options.japanese ? ja::FindingMessage(f) : EnglishFindingMessage(f);
}

// An error's message in the language asked for; the Japanese one's first sentence, which
// names the problem (its remedy follows in the window).
std::string ErrorText(const ErrorInfo& info, const CheckWarnings& options)
{
    if (!options.japanese) return ErrorProblem(info);
    const std::string sentences = ja::Sentences(info);
    // Without a line break find gives npos, and substr then returns the whole text.
    return sentences.substr(0, sentences.find('\n'));
}

// The findings of a group as "FILE:LINE: warning: MESSAGE" lines.
void WriteWarnings(const std::string& shownFile, const PatternFindings& group,
                   const CheckWarnings& options, std::string& out)
{
    for (const Finding& f : group.findings) {
        out += shownFile;
        out += ':';
        // Lines are counted from 0 inside the program and from 1 in the report. Adding 1LL makes
        // the sum a long long.
        out += std::to_string(f.line + 1LL);
        out += ": warning: ";
        // The message is escaped before the line's own break is added, so that break stays a real
        // one.
        out += EscapeControls(FindingText(f, options));
        out += '\n';
    }
}

// The findings and flashing of a group as JSON members, each after ", ".
void WriteJsonWarnings(const PatternFindings& group, const CheckWarnings& options, std::string& out)
{
    out += ", \"warnings\": [";
    bool first = true;
    for (const Finding& f : group.findings) {
        out += first ? "" : ", ";
        first = false;
        // The fix is held as CP932 and converted for JSON; a finding without one gets a bare null,
        // not an empty string.
        out += "{\"line\": " + std::to_string(f.line + 1LL) + ", \"code\": \"" +
               std::string(FindingCode(f.kind)) +
               "\", \"message\": " + JsonText(FindingText(f, options)) +
               ", \"fix\": " + (f.hasFix ? JsonText(Cp932ToUtf8(f.fix)) : "null") + "}";
    }
    out += "]";
    // Both branches write the same two members, so a reader of the JSON can rely on the keys and
    // has only to allow for null.
    if (group.flash.known) {
        char seconds[32];
        // Three decimals keep the milliseconds: 1500 becomes 1.500.
        std::snprintf(seconds, sizeof seconds, "%.3f",
                      static_cast<double>(group.flash.cycleMilliseconds) / 1000.0);
        out += ", \"cycle_seconds\": " + std::string(seconds) +
               ", \"flashes_per_second\": " + std::to_string(group.flash.flashesPerSecond);
    } else {
        out += ", \"cycle_seconds\": null, \"flashes_per_second\": null";
    }
}

// A pattern's diagnostic as a text line ("FILE:LINE: error: MESSAGE"); nothing for a
// pattern that compiles to steps.
void WriteText(const std::string& shownFile, const PatternCheck& c, const CheckWarnings& options,
               std::string& out)
{
    auto line = [&](long long number, std::string_view severity, const std::string& message) {
        out += shownFile;
        out += ':';
        out += std::to_string(number);
        out += ": ";
        out += severity;
        out += ": ";
        out += message;
        out += '\n';
    };
    // The first case that holds gives the pattern's only line here, so a pattern without a body is
    // not also reported as having no steps. Warnings and faults carry their own line number, the
    // two notes that of the title.
    if (c.warning != nullptr) {
        line(c.warning->line + 1LL, "warning", ErrorText(*c.warning, options));
    } else if (c.fault != nullptr) {
        line(c.fault->line + 1LL, "error", ErrorText(*c.fault, options));
    } else if (!c.hasBody) {
        line(c.titleLine + 1LL, "warning", options.japanese ? ja::NoBodyNote() : NoBodyWarning());
    } else if (c.stepCount == 0) {
        line(c.titleLine + 1LL, "warning",
             options.japanese ? ja::NoStepsNote() : NoStepsWarning(Cp932ToUtf8(c.title)));
    }
}

// A pattern as a JSON object, after a separator when one came before; lines with findings
// before the first title (no check) as one without a title.
void WriteJson(const std::string& jsonFile, const PatternCheck* c, const PatternFindings& group,
               const CheckWarnings& options, bool& first, std::string& out)
{
    // The separator goes before an object because nobody knows yet whether another follows.
    // `first` belongs to the caller and lasts across files, so all files share one array.
    out += first ? "\n " : ",\n ";
    first = false;
    if (c == nullptr) {
        out += "{\"file\": " + jsonFile + ", \"line\": null, \"title\": null";
        WriteJsonWarnings(group, options, out);
        out += "}";
        return;
    }
    out += "{\"file\": " + jsonFile + ", \"line\": " + std::to_string(c->titleLine + 1LL) +
           ", \"title\": " + JsonText(Cp932ToUtf8(c->title));
    // A failing pattern has an "error" member in place of "lamps" and "steps"; readers can tell
    // the two kinds apart by it.
    if (c->fault != nullptr) {
        out += ", \"error\": {\"line\": " + std::to_string(c->fault->line + 1LL) +
               ", \"message\": " + JsonText(ErrorText(*c->fault, options)) + "}";
    } else {
        out += ", \"lamps\": " + std::to_string(c->lampCount) +
               ", \"steps\": " + std::to_string(c->stepCount);
    }
    // A pattern that failed on a zero byte gets no "warnings", "cycle_seconds" or
    // "flashes_per_second" members at all, not even null ones.
    if (c->fault == nullptr || c->fault->kind != ErrorKind::ZeroByte) {
        WriteJsonWarnings(group, options, out);
    }
    out += "}";
}

}  // namespace

int RunCheck(const std::vector<std::string>& files, const std::string& format, std::FILE* in,
             std::FILE* out, std::FILE* err, const CheckWarnings& warnings)
{
    const bool json = format == "json";
    CheckTally tally;
    bool unreadable = false;
    // The bracket is opened before any file is read and closed after the loop, so a run that finds
    // no pattern still prints "[]".
    std::string pending = json ? "[" : "";
    bool first = true;
    bool writeFailed = false;
    for (const std::string& file : files) {
        std::string bytes;
        try {
            bytes = file == "-" ? ReadStandardInput(in) : ReadFileBytes(file, kMaxPatternFileSize);
        } catch (const Error& e) {
            unreadable = true;
            std::fprintf(err, "blinkcheck-cli: %s\n", EnglishErrorMessage(e.Info()).c_str());
            continue;
        }
        // Built once per file. For JSON it is already a quoted literal, which WriteJson inserts as
        // it is; quoting it again there would corrupt the name.
        const std::string shown =
            json ? JsonText(ShownFileName(file)) : EscapeControls(ShownFileName(file));
        CheckPatternFileFindings(
            std::move(bytes), warnings.speed, [&](const PatternCheck* c, const PatternFindings& f) {
                // A null check stands for the lines before the first title: they count as no
                // pattern, but their findings still add to the warnings.
                if (c != nullptr) tally.Add(*c);
                tally.AddWarnings(static_cast<std::int64_t>(f.findings.size()));
                if (json && c != nullptr && c->warning != nullptr) {
                    // The array holds patterns; a warning about the text goes beside it.
                    std::fprintf(err, "blinkcheck-cli: %s: warning: %s\n",
                                 EscapeControls(ShownFileName(file)).c_str(),
                                 ErrorText(*c->warning, warnings).c_str());
                } else if (json) {
                    WriteJson(shown, c, f, warnings, first, pending);
                } else {
                    if (c != nullptr) WriteText(shown, *c, warnings, pending);
                    WriteWarnings(shown, f, warnings, pending);
                }
                // Written as it comes, a piece at a time: a file of millions of patterns must not
                // gather its report in memory.
                if (pending.size() >= kOutputPiece && !writeFailed) {
                    // A short count is a failure. The flag stays set, so no later piece is written
                    // after a gap.
                    writeFailed =
                        std::fwrite(pending.data(), 1, pending.size(), out) != pending.size();
                    pending.clear();
                }
                // The callback cannot stop the check of the current file, so after a failure its
                // remaining output is dropped and the loop over the files ends afterwards.
                if (writeFailed) pending.clear();
            });
        if (writeFailed) break;
    }
    if (json) pending += first ? "]\n" : "\n]\n";
    // The flush belongs to the test: stdio may hold the last bytes, and an error such as a full
    // disk can show only when they are pushed out.
    const bool written = !writeFailed &&
                         std::fwrite(pending.data(), 1, pending.size(), out) == pending.size() &&
                         std::fflush(out) == 0 && std::ferror(out) == 0;
    if (!written) {
        std::fprintf(err, "blinkcheck-cli: cannot write the output: %s\n", std::strerror(errno));
        // Returns before the summary, since totals would suggest that the report is complete.
        return ExitUsage;
    }
    std::fprintf(err, "%s\n", CheckSummary(tally).c_str());
    // An unreadable file outranks failing patterns: one of each gives status 2, not 1.
    if (unreadable) return ExitUsage;
    const bool warned = warnings.warningsAsErrors && tally.warnings > 0;
    return tally.failing > 0 || warned ? ExitPatternError : ExitDone;
}

}  // namespace blinkcheck
