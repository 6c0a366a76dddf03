/*
 * Goes through the lines once and hands over one result per title, plus a warning at the first
 * zero byte. Each pattern is compiled if short enough and otherwise only counted; its errors are
 * caught per title, so the scan continues. Results point at locals reused or destroyed afterwards,
 * so a callback must copy what it keeps.
 */
#include "PatternCheck.h"

#include <string>
#include <utility>

namespace blinkcheck {

namespace {

// Compiles the pattern titled on line Title into Compiled and fills Check from it, unless it
// has more than Cap steps; false when it does (or Cap is 0), with Check untouched.
bool CompileShort(const LineSource& lines, int title, std::int64_t cap, PlaybackState& compiled,
                  PatternCheck& check)
{
    if (cap <= 0) return false;
    try {
        // A PatternError is not caught here; it passes to CheckPatterns, which reports it as the
        // fault.
        if (CompilePatternWithin(lines, title, compiled, cap) < 0) {
            check.hasBody = false;
        } else {
            check.lampCount = compiled.lampCount;
            check.stepCount = static_cast<std::int64_t>(compiled.pattern.size());
            // Points into the state shared by all patterns, so the next compile overwrites these
            // steps.
            check.steps = &compiled.pattern;
        }
        return true;
    } catch (const StepCapReached&) {
        // The caller then counts from the title again, so an error beyond the cap is still found.
        return false;
    }
}

}  // namespace

void CheckTally::Add(const PatternCheck& check)
{
    // A text warning has hasBody and stepCount at their defaults and is no pattern, so it must
    // leave before patterns is raised.
    if (check.warning != nullptr) {
        ++warnings;
        return;
    }
    ++patterns;
    if (check.fault != nullptr) {
        ++failing;
    } else if (check.PlaysNothing()) {
        ++warnings;
    }
}

bool CheckPatterns(const LineSource& lines,
                   const std::function<void(const PatternCheck&)>& onPattern,
                   const CheckProgress& progress, std::int64_t compileUpTo)
{
    // Lines between two reports of progress: often enough for a bar, rare enough to cost nothing.
    constexpr int kProgressLines = 4096;
    std::string buffer;
    std::string title;
    const int count = lines.Count();
    int reported = 0;
    // The index is -1 when there is no zero byte, which no i equals.
    const int zeroLine = lines.FirstZeroByteLine();
    PlaybackState compiled;  // its memory reused from pattern to pattern
    if (progress && !progress(0, count)) return false;
    for (int i = 0; i < count; ++i) {
        if (progress && i - reported >= kProgressLines) {
            reported = i;
            if (!progress(i, count)) return false;
        }
        const std::string_view line = lines.LineView(i, buffer);
        if (i == zeroLine) {
            const ErrorInfo zero = ZeroByteInfo(i);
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
            if (!CompileShort(lines, i, compileUpTo, compiled, check)) {
                PatternCount counted;
                if (CountPattern(lines, i, counted) < 0) {
                    check.hasBody = false;
                } else {
                    check.lampCount = counted.lampCount;
                    check.stepCount = counted.stepCount;
                }
            }
        } catch (const PatternError& e) {
            // The fault points into the caught exception, so the callback has to run inside this
            // handler.
            check.fault = &e.Info();
            onPattern(check);
            continue;
        }
        // Kept outside the try, so a PatternError thrown by the callback is not mistaken for this
        // pattern's fault.
        onPattern(check);
    }
    // All lines are done by now, so the answer to this last report is ignored.
    if (progress) progress(count, count);
    return true;
}

void CheckPatternFile(std::string bytes, const std::function<void(const PatternCheck&)>& onPattern,
                      std::int64_t compileUpTo)
{
    // The temporary ByteLines lives until the call returns, which covers every callback that uses
    // check.lines.
    CheckPatterns(ByteLines(std::move(bytes)), onPattern, {}, compileUpTo);
}

}  // namespace blinkcheck
