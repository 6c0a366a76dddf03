#include "FlashRate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "AnimationRenderer.h"
#include "LampTick.h"

namespace blinkcheck {

namespace {

// The most index steps apart two turn-ons can be and still fall in one second.
std::int64_t StepsInSecond(std::int64_t stepMilliseconds)
{
    return 999 / stepMilliseconds;
}

// The eight bits of b spread to the eight bytes of a word: byte c is 1 where bit c is set.
constexpr std::array<std::uint64_t, 256> kSpreadBits = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        for (unsigned c = 0; c < 8; ++c) {
            if ((b >> c) & 1U) table[b] |= std::uint64_t{1} << (8 * c);
        }
    }
    return table;
}();

// The most turn-ons of one circuit in the windows of window + 1 steps of a looping cycle of
// n steps, counted for all eight circuits at once, a byte each (a count never reaches 128).
// laidOut holds the cycle's turn-ons and, after them, its first window steps again.
int MostInWindow(const std::uint8_t* laidOut, std::size_t n, std::size_t window)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::size_t width = window + 1;
    const std::size_t size = n + window;
    // A byte of counts reaches best + 1 when its high bit shows in (counts | high) - next,
    // next holding best + 1 in every byte; a count grows by one at most a step.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::uint64_t counts = 0;
    std::uint64_t next = kOnes;
    int best = 0;
    const auto keepMost = [&] {
        if ((((counts | kHigh) - next) & kHigh) != 0) {
            ++best;
            next += kOnes;
        }
    };
    // The windows [i - window, i] that start before the first step are windows of an earlier
    // cycle counted in part, never more than in whole.
    const std::size_t first = std::min(width, size);
    for (std::size_t i = 0; i < first; ++i) {
        counts += kSpreadBits[laidOut[i]];
        keepMost();
    }
    for (std::size_t i = first; i < size; ++i) {
        counts += kSpreadBits[laidOut[i]] - kSpreadBits[laidOut[i - width]];
        keepMost();
    }
    return best;
}

}  // namespace

FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed)
{
    StepBytes scratch;
    return MeasureFlashes(steps, lampCount, speed, scratch);
}

FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed, StepBytes& scratch)
{
    FlashSummary f;
    f.speed = speed;
    f.calmSpeed = speed;
    if (steps.empty() || lampCount <= 0) return f;
    f.known = true;
    const CycleTiming timing = TimeCycle(steps.size(), speed);
    f.cycleMilliseconds = timing.milliseconds;
    const auto mask = static_cast<std::uint8_t>(
        lampCount >= 8 ? 0xFF : (1U << static_cast<unsigned>(lampCount)) - 1);
    // The circuits turning on at each step of the looping sequence, and the first window's
    // steps once more after them.
    const std::int64_t window = StepsInSecond(timing.framesPerStep * kFrameMilliseconds);
    const std::size_t n = steps.size();
    StepBytes& turnOn = scratch;
    turnOn.resize(n + static_cast<std::size_t>(window));
    std::uint8_t* const on = turnOn.data();
    const std::uint8_t* const step = steps.data();
    on[0] = static_cast<std::uint8_t>(step[0] & ~step[n - 1] & mask);
    std::uint8_t any = on[0];
    for (std::size_t i = 1; i < n; ++i) {
        on[i] = static_cast<std::uint8_t>(step[i] & ~step[i - 1] & mask);
        any |= on[i];
    }
    if (any == 0) return f;
    // The cycle's turn-ons again after it, as far as the longest window reaches.
    for (std::size_t i = n; i < turnOn.size(); i += n) {
        std::memcpy(on + i, on, std::min(n, turnOn.size() - i));
    }
    f.flashesPerSecond = MostInWindow(turnOn.data(), n, static_cast<std::size_t>(window));
    if (f.flashesPerSecond > kMaxFlashesPerSecond) {
        // Slower speeds hold fewer steps in a second: the first number of frames a step
        // at which few enough turn-ons fit, and the first speed that gives it.
        std::int64_t frames = timing.framesPerStep;
        for (std::int64_t shorter = window; shorter > 0;) {
            ++frames;
            const std::int64_t fewer = StepsInSecond(frames * kFrameMilliseconds);
            if (fewer == shorter) continue;
            shorter = fewer;
            if (MostInWindow(turnOn.data(), n, static_cast<std::size_t>(shorter)) <=
                kMaxFlashesPerSecond) {
                break;
            }
        }
        // The step interval, speed * speed div 1000 + 10, must reach (frames - 1) frames.
        const std::int64_t interval = (frames - 1) * kFrameMilliseconds;
        auto calm = static_cast<std::int64_t>(
            std::sqrt(static_cast<double>(std::max<std::int64_t>(0, interval - 10) * 1000)));
        while (calm > 0 && StepInterval(static_cast<int>(calm - 1)) >= interval) --calm;
        while (calm < kSpeedMax && StepInterval(static_cast<int>(calm)) < interval) ++calm;
        f.calmSpeed = static_cast<int>(std::max<std::int64_t>(calm, speed));
    }
    return f;
}

}  // namespace blinkcheck
