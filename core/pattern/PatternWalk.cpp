#include "PatternWalk.h"

#include <algorithm>
#include <utility>

#include "ShiftJis.h"

namespace blinkcheck {

void FailOnLine(const LineSource& lines, int index, ErrorInfo info)
{
    info.line = index;
    info.lineText = Cp932ToUtf8(lines.Line(index));
    throw PatternError(std::move(info));
}

void PassCap(const LineSource& lines, int index, std::int64_t cap)
{
    // Beyond the step limit the pattern is refused; beyond a caller's lower cap it is only
    // given up, before any memory past the cap is taken.
    if (cap < kMaxPatternSteps) throw StepCapReached();
    ErrorInfo info;
    info.kind = ErrorKind::TooManySteps;
    info.value = kMaxPatternSteps;
    info.limit = kMaxPatternSteps;
    FailOnLine(lines, index, std::move(info));
}

std::optional<PatternHead> OpenPattern(const LineSource& lines, int startIndex)
{
    const int count = lines.Count();
    int titleIndex = std::max(startIndex, 0);
    std::string buffer;
    while (titleIndex < count && !IsTitleLine(lines.LineView(titleIndex, buffer))) ++titleIndex;
    // A title on the last line has no body: the pattern playing now stays.
    if (titleIndex >= count - 1) return std::nullopt;

    const std::string_view raw = lines.LineView(titleIndex, buffer);
    const int lampCount = TitleLampDigit(raw, ReadPatternLine(raw));
    if (lampCount < 0) {
        ErrorInfo info;
        info.kind = ErrorKind::LampDigit;
        FailOnLine(lines, titleIndex, std::move(info));
    }
    return PatternHead{titleIndex, lampCount};
}

}  // namespace blinkcheck
