#include "PatternCheck.h"

#include <string>
#include <utility>

#include "ShiftJis.h"

namespace blinkcheck {

void CheckPatterns(const LineSource& lines,
                   const std::function<void(const PatternCheck&)>& onPattern)
{
    // One playback state for all, so each compile reuses the memory of the one before.
    PlaybackState state;
    std::string buffer;
    std::string title;
    const int count = lines.Count();
    for (int i = 0; i < count; ++i) {
        const std::string_view line = lines.LineView(i, buffer);
        if (!IsTitleLine(line)) continue;
        title.assign(line.substr(1));
        PatternCheck check;
        check.title = title;
        check.titleLine = i;
        check.lines = &lines;
        try {
            if (CompilePattern(lines, i, state) < 0) {
                check.hasBody = false;
            } else {
                check.lampCount = state.lampCount;
                check.stepCount = static_cast<std::int64_t>(state.pattern.size());
                check.steps = &state.pattern;
            }
        } catch (const PatternError& e) {
            check.fault = &e.Info();
            onPattern(check);
            continue;
        }
        onPattern(check);
    }
}

void CheckPatternFile(std::string bytes,
                      const std::function<void(const PatternCheck&)>& onPattern)
{
    const int zeroLine = ZeroByteLine(bytes);
    CheckPatterns(ByteLines(std::move(bytes)), onPattern);
    if (zeroLine >= 0) {
        ErrorInfo zero;
        zero.kind = ErrorKind::ZeroByte;
        zero.line = zeroLine;
        PatternCheck check;
        check.titleLine = zeroLine;
        check.fault = &zero;
        onPattern(check);
    }
}

}  // namespace blinkcheck
