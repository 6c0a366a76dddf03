#include "LampTick.h"

#include <algorithm>

namespace blinkcheck {

std::uint32_t StepInterval(int speed)
{
    const auto s = static_cast<std::uint32_t>(std::clamp(speed, kSpeedMin, kSpeedMax));
    return s * s / 1000 + 10;
}

std::int32_t Decay(int afterglow)
{
    return std::clamp(afterglow, kAfterglowMin, kAfterglowMax) - 100;
}

bool AdvanceSequencer(PlaybackState& s, std::uint32_t interval, std::uint32_t now)
{
    const std::uint32_t elapsed = now - s.lastStepTick;
    if (elapsed <= interval) {
        return false;
    }
    const auto length = static_cast<std::int64_t>(s.pattern.size());
    // A shorter pattern compiled since the last step can leave PatternPos past its end;
    // that step keeps the value shown and the next one starts the new pattern.
    if (s.patternPos >= 0 && s.patternPos < length) {
        s.stepValue = s.pattern[static_cast<std::size_t>(s.patternPos)];
    }
    if (s.patternPos < 0 || static_cast<std::int64_t>(s.patternPos) + 1 >= length) {
        s.patternPos = 0;
    } else {
        ++s.patternPos;
    }
    s.lastStepTick = now;
    return true;
}

std::int64_t ShownStep(const PlaybackState& s)
{
    const auto length = static_cast<std::int64_t>(s.pattern.size());
    if (s.patternPos < 0 || s.patternPos >= length) return -1;
    return s.patternPos == 0 ? length - 1 : s.patternPos - 1;
}

void UpdateLampLevels(PlaybackState& s, std::int32_t decay)
{
    // Levels exist for circuits 0..100 only; a step has 8 bits, so circuits from 8 up never
    // light and just fade.
    const std::int32_t circuits =
        std::clamp<std::int32_t>(s.lampCount, 0, static_cast<std::int32_t>(s.lampLevel.size()));
    for (std::int32_t i = 0; i < circuits; ++i) {
        std::int32_t& level = s.lampLevel[static_cast<std::size_t>(i)];
        const bool lit = i < 32 && ((static_cast<std::uint32_t>(s.stepValue) >> i) & 1U) != 0;
        level = lit ? 100 : std::max(0, level + decay);
    }
}

bool LampTick(PlaybackState& s, int speed, int afterglow, std::uint32_t now, bool displayShowing)
{
    const bool stepped = AdvanceSequencer(s, StepInterval(speed), now);
    if (displayShowing) {
        UpdateLampLevels(s, Decay(afterglow));
    }
    return stepped;
}

}  // namespace blinkcheck
