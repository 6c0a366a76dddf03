#include "PatternCheck.h"

#include <utility>

namespace blinkcheck {

std::vector<PatternCheck> CheckPatterns(const LineSource& Lines)
{
    std::vector<PatternCheck> checks;
    // One playback state for all, so each compile reuses the memory of the one before.
    PlaybackState state;
    for (PatternTitle& title : ListPatterns(Lines)) {
        PatternCheck check;
        const int line = title.Line;
        check.Title = std::move(title);
        try {
            if (CompilePattern(Lines, line, state) < 0) {
                check.HasBody = false;
            } else {
                check.LampCount = state.LampCount;
                check.StepCount = static_cast<std::int64_t>(state.Pattern.size());
            }
        } catch (const PatternError& e) {
            check.Fault = e.Info();
        }
        checks.push_back(std::move(check));
    }
    return checks;
}

}  // namespace blinkcheck
