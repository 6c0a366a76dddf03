#include "PatternCheck.h"

#include <string>
#include <utility>

namespace blinkcheck {

void CheckTally::Add(const PatternCheck& check)
{
    if (check.warning != nullptr) {
        ++warnings;
        return;
    }
    ++patterns;
    if (check.fault != nullptr) {
        ++failing;
    } else if (!check.hasBody || check.stepCount == 0) {
        ++warnings;
    }
}

bool CheckPatterns(const LineSource& lines,
                   const std::function<void(const PatternCheck&)>& onPattern,
                   const CheckProgress& progress)
{
    // Lines between two reports of progress: often enough for a bar, rare enough to cost nothing.
    constexpr int kProgressLines = 4096;
    std::string buffer;
    std::string title;
    const int count = lines.Count();
    int reported = 0;
    bool zeroSeen = false;
    if (progress && !progress(0, count)) return false;
    for (int i = 0; i < count; ++i) {
        if (progress && i - reported >= kProgressLines) {
            reported = i;
            if (!progress(i, count)) return false;
        }
        const std::string_view line = lines.LineView(i, buffer);
        if (!zeroSeen && line.find('\0') != std::string_view::npos) {
            zeroSeen = true;
            ErrorInfo zero;
            zero.kind = ErrorKind::ZeroByte;
            zero.line = i;
            PatternCheck warning;
            warning.titleLine = i;
            warning.warning = &zero;
            onPattern(warning);
        }
        if (!IsTitleLine(line)) continue;
        title.assign(line.substr(1));
        PatternCheck check;
        check.title = title;
        check.titleLine = i;
        check.lines = &lines;
        try {
            PatternCount counted;
            if (CountPattern(lines, i, counted) < 0) {
                check.hasBody = false;
            } else {
                check.lampCount = counted.lampCount;
                check.stepCount = counted.stepCount;
            }
        } catch (const PatternError& e) {
            check.fault = &e.Info();
            onPattern(check);
            continue;
        }
        onPattern(check);
    }
    if (progress) progress(count, count);
    return true;
}

void CheckPatternFile(std::string bytes, const std::function<void(const PatternCheck&)>& onPattern)
{
    CheckPatterns(ByteLines(std::move(bytes)), onPattern);
}

}  // namespace blinkcheck
