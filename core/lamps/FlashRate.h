#pragma once
// How fast a pattern flashes when played at a speed, with the window's 22 ms frames.

#include <cstdint>

#include "Playback.h"

namespace blinkcheck {

// The most times a second a circuit may turn on before it is a warning: WCAG 2.3.1's
// general flash threshold.
inline constexpr int kMaxFlashesPerSecond = 3;

// How a pattern flashes when played at a speed, with the window's 22 ms frames.
struct FlashSummary {
    bool known = false;                  // false: no steps or no circuits, nothing flashes
    int speed = 0;                       // the speed slider's setting it was measured at
    std::int64_t cycleMilliseconds = 0;  // one cycle of the steps
    int flashesPerSecond = 0;            // most times one circuit turns on in any second
    int calmSpeed = 0;                   // lowest speed at which that is kMaxFlashesPerSecond
                                         // or fewer (the current one when it already is)
};

// The flashing of steps on lampCount circuits (circuits past 8 never light) at speed
// (0..1000): a circuit turns on at a step that lights it after one that does not, the
// steps looping. Linear in the number of steps.
FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed);
// The same, working in Scratch (its contents replaced) so that many patterns share memory.
FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed, StepBytes& scratch);

}  // namespace blinkcheck
