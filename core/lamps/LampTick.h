#pragma once
// One frame of the lamp animation without the drawing: the sequencer that takes the next step
// when the step period has passed, and the brightness of each circuit (lit at once, fading
// out by the afterglow). LampRow draws the levels this leaves in the playback state.

#include <cstdint>

#include "Playback.h"

namespace blinkcheck {

// Slider ranges and defaults of the speed and afterglow controls.
inline constexpr int kSpeedMin = 0;
inline constexpr int kSpeedMax = 1000;
inline constexpr int kSpeedDefault = 300;
inline constexpr int kAfterglowMin = 0;
inline constexpr int kAfterglowMax = 90;
inline constexpr int kAfterglowDefault = 50;

// Milliseconds a step must be exceeded by before the next is taken: speed * speed div 1000 + 10
// (10..1010). `speed` is clamped to 0..1000 first.
std::uint32_t StepInterval(int speed);

// Level lost per frame by an unlit circuit, as a negative number: afterglow - 100 (-100..-10).
// `afterglow` is clamped to 0..90 first, so a level never grows by fading.
std::int32_t Decay(int afterglow);

// The sequencer: when now - s.LastStepTick (unsigned 32-bit, so a wrap of the counter is
// harmless) exceeds `interval`, takes one step: StepValue := Pattern[PatternPos] (kept when
// PatternPos is outside Pattern, e.g. after a shorter pattern was compiled), PatternPos moves on
// and wraps to 0 at the end, LastStepTick := now. Returns whether a step was taken.
bool AdvanceSequencer(PlaybackState& s, std::uint32_t interval, std::uint32_t now);

// The step (0-based) whose value the sequencer took last: the one before PatternPos, the
// last one when PatternPos wrapped to 0. -1 for no steps, or for a PatternPos outside
// Pattern (a shorter pattern compiled since: the value shown is none of its steps).
std::int64_t ShownStep(const PlaybackState& s);

// Sets the level of each circuit 0..LampCount-1: 100 when its bit in StepValue is set, else
// the larger of 0 and level + decay. Only circuits 0..100 exist; a LampCount above 101 updates
// those and a LampCount of 0 or below updates none.
void UpdateLampLevels(PlaybackState& s, std::int32_t decay);

// One frame: the sequencer with StepInterval(speed), then, while the lamp display is showing,
// UpdateLampLevels with Decay(afterglow). `now` is GetTickCount(). Returns whether a step was
// taken. The caller draws the row (LampRow) afterwards when the display is showing.
bool LampTick(PlaybackState& s, int speed, int afterglow, std::uint32_t now, bool displayShowing);

}  // namespace blinkcheck
