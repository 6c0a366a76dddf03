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
    StepBytes pattern;                          // compiled step sequence
    std::int32_t lampCount = 2;                 // circuits of the pattern (the title's digit)
    std::int32_t patternPos = 0;                // index of the next step to play
    std::int32_t stepValue = 0;                 // the step being shown
    std::uint32_t lastStepTick = 0;             // tick count (ms, wrapping) of the last step
    std::array<std::int32_t, 101> lampLevel{};  // brightness per circuit, 0 dark .. 100 lit
};

// Start values, as when the main window is created: position 0, step 0, 2 circuits,
// all lamps dark, last step at `now`. Pattern is left as it is.
inline void ResetPlayback(PlaybackState& s, std::uint32_t now)
{
    s.patternPos = 0;
    s.stepValue = 0;
    s.lampCount = 2;
    s.lampLevel.fill(0);
    s.lastStepTick = now;
}

}  // namespace blinkcheck
