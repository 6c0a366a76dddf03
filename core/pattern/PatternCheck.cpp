#include "PatternCheck.h"

#include <string>

namespace blinkcheck {

void CheckPatterns(const LineSource& Lines,
                   const std::function<void(const PatternCheck&)>& OnPattern)
{
    // One playback state for all, so each compile reuses the memory of the one before.
    PlaybackState state;
    std::string buffer;
    std::string title;
    const int count = Lines.Count();
    for (int i = 0; i < count; ++i) {
        const std::string_view line = Lines.LineView(i, buffer);
        if (!IsTitleLine(line)) continue;
        title.assign(line.substr(1));
        PatternCheck check;
        check.Title = title;
        check.TitleLine = i;
        try {
            if (CompilePattern(Lines, i, state) < 0) {
                check.HasBody = false;
            } else {
                check.LampCount = state.LampCount;
                check.StepCount = static_cast<std::int64_t>(state.Pattern.size());
            }
        } catch (const PatternError& e) {
            check.Fault = &e.Info();
            OnPattern(check);
            continue;
        }
        OnPattern(check);
    }
}

}  // namespace blinkcheck
