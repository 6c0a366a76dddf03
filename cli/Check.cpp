#include "Check.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>

#include "ExitCodes.h"
#include "Messages.h"
#include "PatternCheck.h"
#include "PatternFile.h"
#include "SafeFile.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

constexpr std::size_t kOutputPiece = 1 << 16;

// Standard input whole, refused beyond the size the editor loads, as a file would be.
std::string ReadStandardInput(std::FILE* in)
{
    std::string bytes;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.append(buffer, n);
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
    return nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A pattern's diagnostic as a text line ("FILE:LINE: error: MESSAGE"); nothing for a
// pattern that compiles to steps.
void WriteText(const std::string& shownFile, const PatternCheck& c, std::string& out)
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
    if (c.warning != nullptr) {
        line(c.warning->line + 1LL, "warning", ErrorProblem(*c.warning));
    } else if (c.fault != nullptr) {
        line(c.fault->line + 1LL, "error", ErrorProblem(*c.fault));
    } else if (!c.hasBody) {
        line(c.titleLine + 1LL, "warning", NoBodyWarning());
    } else if (c.stepCount == 0) {
        line(c.titleLine + 1LL, "warning", NoStepsWarning(Cp932ToUtf8(c.title)));
    }
}

// A pattern as a JSON object, after a separator when one came before.
void WriteJson(const std::string& jsonFile, const PatternCheck& c, bool& first, std::string& out)
{
    out += first ? "\n " : ",\n ";
    first = false;
    out += "{\"file\": " + jsonFile + ", \"line\": " + std::to_string(c.titleLine + 1LL) +
           ", \"title\": " + JsonText(Cp932ToUtf8(c.title));
    if (c.fault != nullptr) {
        out += ", \"error\": {\"line\": " + std::to_string(c.fault->line + 1LL) +
               ", \"message\": " + JsonText(ErrorProblem(*c.fault)) + "}}";
    } else {
        out += ", \"lamps\": " + std::to_string(c.lampCount) +
               ", \"steps\": " + std::to_string(c.stepCount) + "}";
    }
}

}  // namespace

int RunCheck(const std::vector<std::string>& files, const std::string& format, std::FILE* in,
             std::FILE* out, std::FILE* err)
{
    const bool json = format == "json";
    CheckTally tally;
    bool unreadable = false;
    std::string pending = json ? "[" : "";
    bool first = true;
    bool writeFailed = false;
    for (const std::string& file : files) {
        std::string bytes;
        try {
            bytes = file == "-" ? ReadStandardInput(in) : ReadFileBytes(file, kMaxPatternFileSize);
        } catch (const Error& e) {
            unreadable = true;
            std::fprintf(err, "blinkcheck-cli: %s\n", ErrorMessage(e.Info()).c_str());
            continue;
        }
        const std::string shown =
            json ? JsonText(ShownFileName(file)) : EscapeControls(ShownFileName(file));
        CheckPatternFile(std::move(bytes), [&](const PatternCheck& c) {
            tally.Add(c);
            if (json && c.warning != nullptr) {
                // The array holds patterns; a warning about the text goes beside it.
                std::fprintf(err, "blinkcheck-cli: %s: warning: %s\n",
                             EscapeControls(ShownFileName(file)).c_str(),
                             ErrorMessage(*c.warning).c_str());
            } else if (json) {
                WriteJson(shown, c, first, pending);
            } else {
                WriteText(shown, c, pending);
            }
            // Written as it comes, a piece at a time: a file of millions of patterns must not
            // gather its report in memory.
            if (pending.size() >= kOutputPiece && !writeFailed) {
                writeFailed = std::fwrite(pending.data(), 1, pending.size(), out) != pending.size();
                pending.clear();
            }
            if (writeFailed) pending.clear();
        });
        if (writeFailed) break;
    }
    if (json) pending += first ? "]\n" : "\n]\n";
    const bool written = !writeFailed &&
                         std::fwrite(pending.data(), 1, pending.size(), out) == pending.size() &&
                         std::fflush(out) == 0 && std::ferror(out) == 0;
    if (!written) {
        std::fprintf(err, "blinkcheck-cli: cannot write the output: %s\n", std::strerror(errno));
        return ExitUsage;
    }
    std::fprintf(err, "%s\n", CheckSummary(tally).c_str());
    if (unreadable) return ExitUsage;
    return tally.failing > 0 ? ExitPatternError : ExitDone;
}

}  // namespace blinkcheck
