#pragma once
// The playback state: the compiled step sequence and where the animation stands in it.
// The compiler writes Pattern and LampCount; the tick reads all and writes the rest.

#include <array>
#include <cstdint>
#include <vector>

namespace blinkcheck {

// A compiled step sequence: one byte per step, bit i lights circuit i.
using StepBytes = std::vector<std::uint8_t>;

struct PlaybackState {
    StepBytes Pattern;                              // compiled step sequence
    std::int32_t LampCount = 2;                 // circuits of the pattern (the title's digit)
    std::int32_t PatternPos = 0;                // index of the next step to play
    std::int32_t StepValue = 0;                 // the step being shown
    std::uint32_t LastStepTick = 0;             // tick count (ms, wrapping) of the last step
    std::array<std::int32_t, 101> LampLevel{};  // brightness per circuit, 0 dark .. 100 lit
};

// Start values, as when the main window is created: position 0, step 0, 2 circuits,
// all lamps dark, last step at `now`. Pattern is left as it is.
inline void ResetPlayback(PlaybackState& s, std::uint32_t now)
{
    s.PatternPos = 0;
    s.StepValue = 0;
    s.LampCount = 2;
    s.LampLevel.fill(0);
    s.LastStepTick = now;
}

}  // namespace blinkcheck
