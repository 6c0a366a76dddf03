#pragma once
// How fast a pattern flashes when played at a speed and an afterglow, frame by frame as the
// window's 22 ms tick plays it, by WCAG 2.3.1's definition of a flash: a pair of opposing
// changes of luminance (a brightening and a dimming), each large enough to count.

#include <cstdint>
#include <string>

#include "Playback.h"

namespace blinkcheck {

// The most flashes a circuit may make in any one second before it is a warning: WCAG
// 2.3.1's general flash threshold.
inline constexpr int kMaxFlashesPerSecond = 3;
// The same in changes of brightness: a flash is a brightening and a dimming.
inline constexpr int kMaxChangesPerSecond = 2 * kMaxFlashesPerSecond;

// Whether a change of a lamp's level between lighter and darker (0..100) counts toward a
// flash by WCAG's rule: it is at least a tenth of the lighter, and the darker is below 0.80.
// Relative luminance is read as level / 100: the row draws a lamp at level L as the unlit
// bulb's picture blended L % of the way to the lit one (BlendToBitmap), so level 100 is the
// lamp's full luminance and level 0 its darkest. Taking the unlit bulb as black makes every
// change as large as it can be, so the measure errs toward a warning.
bool CountsTowardFlash(int lighter, int darker);

// Changes in flashes, a decimal number: "3" for 6 changes, "3.5" for 7.
std::string FlashCountText(int changes);

// How a pattern flashes at a speed and an afterglow.
struct FlashSummary {
    bool known = false;                  // false: no steps or no circuits, nothing flashes
    int speed = 0;                       // the speed slider's setting it was measured at
    int afterglow = 0;                   // the afterglow slider's setting it was measured at
    std::int64_t cycleMilliseconds = 0;  // one cycle of the steps
    int changesPerSecond = 0;            // most changes of one circuit's brightness that count
                                         // (CountsTowardFlash) in any second of the loop
    int calmSpeed = 0;  // lowest speed at which that is kMaxChangesPerSecond or fewer, at
                        // that speed and every slower one (the current one when it already is)
};

// The flashing of steps on lampCount circuits (circuits past 8 never light) at speed
// (0..1000) and afterglow (0..90): each circuit's level frame by frame, as the tick sets it
// with the steps looping, and its changes that count in any one-second window of the cycle,
// the windows that wrap from the end to the start included. Linear in the number of steps.
FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed, int afterglow);
// The same, working in Scratch (its contents replaced) so that many patterns share memory.
FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed, int afterglow,
                            StepBytes& scratch);

}  // namespace blinkcheck
