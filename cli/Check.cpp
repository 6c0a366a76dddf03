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
        if (bytes.size() > MaxPatternFileSize) {
            throw FileError(FileErrorInfo(ErrorKind::FileRead, ShownFileName("-"),
                                          FileProblem::TooLarge, 0,
                                          static_cast<std::int64_t>(MaxPatternFileSize)));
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

struct Tally {
    long long Patterns = 0;
    long long Failing = 0;
    bool Unreadable = false;
};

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
    if (c.Fault != nullptr) {
        line(c.Fault->Line + 1LL, "error", ErrorProblem(*c.Fault));
    } else if (!c.HasBody) {
        line(c.TitleLine + 1LL, "warning", NoBodyWarning());
    } else if (c.StepCount == 0) {
        line(c.TitleLine + 1LL, "warning", NoStepsWarning(Cp932ToUtf8(c.Title)));
    }
}

// A pattern as a JSON object, after a separator when one came before.
void WriteJson(const std::string& jsonFile, const PatternCheck& c, bool& first, std::string& out)
{
    out += first ? "\n " : ",\n ";
    first = false;
    out += "{\"file\": " + jsonFile + ", \"line\": " + std::to_string(c.TitleLine + 1LL) +
           ", \"title\": " + JsonText(Cp932ToUtf8(c.Title));
    if (c.Fault != nullptr) {
        out += ", \"error\": {\"line\": " + std::to_string(c.Fault->Line + 1LL) +
               ", \"message\": " + JsonText(ErrorProblem(*c.Fault)) + "}}";
    } else {
        out += ", \"lamps\": " + std::to_string(c.LampCount) +
               ", \"steps\": " + std::to_string(c.StepCount) + "}";
    }
}

}  // namespace

int RunCheck(const std::vector<std::string>& Files, const std::string& Format, std::FILE* In,
             std::FILE* Out, std::FILE* Err)
{
    const bool json = Format == "json";
    Tally tally;
    std::string out = json ? "[" : "";
    bool first = true;
    bool writeFailed = false;
    for (const std::string& file : Files) {
        std::string bytes;
        try {
            bytes = file == "-" ? ReadStandardInput(In) : ReadFileBytes(file, MaxPatternFileSize);
        } catch (const Error& e) {
            tally.Unreadable = true;
            std::fprintf(Err, "blinkcheck-cli: %s\n", ErrorMessage(e.Info()).c_str());
            continue;
        }
        const std::string shown =
            json ? JsonText(ShownFileName(file)) : EscapeControls(ShownFileName(file));
        const int zeroLine = ZeroByteLine(bytes);
        CheckPatterns(ByteLines(std::move(bytes)), [&](const PatternCheck& c) {
            ++tally.Patterns;
            if (c.Fault != nullptr) ++tally.Failing;
            if (json) {
                WriteJson(shown, c, first, out);
            } else {
                WriteText(shown, c, out);
            }
            // Written as it comes, a piece at a time: a file of millions of patterns must not
            // gather its report in memory.
            if (out.size() >= kOutputPiece && !writeFailed) {
                writeFailed = std::fwrite(out.data(), 1, out.size(), Out) != out.size();
                out.clear();
            }
            if (writeFailed) out.clear();
        });
        if (zeroLine >= 0) {
            // The text ends at a zero byte: the patterns after it would pass unseen.
            ErrorInfo zero;
            zero.Kind = ErrorKind::ZeroByte;
            zero.Line = zeroLine;
            PatternCheck c;
            c.TitleLine = zeroLine;
            c.Fault = &zero;
            ++tally.Failing;
            if (json) {
                WriteJson(shown, c, first, out);
            } else {
                WriteText(shown, c, out);
            }
        }
        if (writeFailed) break;
    }
    if (json) out += first ? "]\n" : "\n]\n";
    const bool written = !writeFailed &&
                         std::fwrite(out.data(), 1, out.size(), Out) == out.size() &&
                         std::fflush(Out) == 0 && std::ferror(Out) == 0;
    if (!written) {
        std::fprintf(Err, "blinkcheck-cli: cannot write the output: %s\n", std::strerror(errno));
        return ExitUsage;
    }
    std::fprintf(Err, "%lld pattern%s, %lld with errors\n", tally.Patterns,
                 tally.Patterns == 1 ? "" : "s", tally.Failing);
    if (tally.Unreadable) return ExitUsage;
    return tally.Failing > 0 ? ExitPatternError : ExitDone;
}

}  // namespace blinkcheck
