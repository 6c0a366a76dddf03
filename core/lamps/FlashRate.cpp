#include "FlashRate.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "AnimationRenderer.h"
#include "LampTick.h"

namespace blinkcheck {

namespace {

// The most frames apart two changes can be and still fall in one second.
constexpr int kSecondFrames = 999 / kFrameMilliseconds;

// The frames a lit circuit must stay unlit before its dimming counts toward a flash, with
// the levels the tick itself sets frame by frame; 0 when it never counts.
int FramesUntilDimmingCounts(int afterglow)
{
    PlaybackState s;
    s.lampCount = 1;
    s.stepValue = 1;
    const std::int32_t decay = Decay(afterglow);
    UpdateLampLevels(s, decay);
    const std::int32_t lit = s.lampLevel[0];
    s.stepValue = 0;
    for (int frames = 1;; ++frames) {
        const std::int32_t before = s.lampLevel[0];
        UpdateLampLevels(s, decay);
        if (CountsTowardFlash(lit, s.lampLevel[0])) return frames;
        if (s.lampLevel[0] == before) return 0;  // faded out without counting
    }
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

// Slots [from, to] after a window's first slot; empty when to < from.
struct SlotRange {
    int from = 0;
    int to = -1;
};

// The most events of one circuit in a window over the looping cycle of n slots, counted for
// all eight circuits at once, a byte each (a window spans at most 46 frames, one event a frame
// and circuit, so a count never reaches 128). A window starting at slot s holds first's
// slots s + inFirst and second's slots s + inSecond; both hold the cycle's events and after
// them its first slots again, as far as the ranges reach.
int MostInWindow(const std::uint8_t* first, SlotRange inFirst, const std::uint8_t* second,
                 SlotRange inSecond, std::size_t n)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::uint64_t counts = 0;
    for (int k = inFirst.from; k <= inFirst.to; ++k) counts += kSpreadBits[first[k]];
    for (int k = inSecond.from; k <= inSecond.to; ++k) counts += kSpreadBits[second[k]];
    // A byte of counts reaches best + 1 when its high bit shows in (counts | high) - next, next
    // holding best + 1 in every byte.
    std::uint64_t next = kOnes;
    int best = 0;
    const auto keepMost = [&] {
        while ((((counts | kHigh) - next) & kHigh) != 0) {
            ++best;
            next += kOnes;
        }
    };
    keepMost();
    const bool withFirst = inFirst.to >= inFirst.from;
    const bool withSecond = inSecond.to >= inSecond.from;
    for (std::size_t s = 1; s < n; ++s) {
        // Every byte stays 0..127 after both sums, so the words add and take away exactly.
        if (withFirst) {
            counts += kSpreadBits[first[s + static_cast<std::size_t>(inFirst.to)]] -
                      kSpreadBits[first[s - 1 + static_cast<std::size_t>(inFirst.from)]];
        }
        if (withSecond) {
            counts += kSpreadBits[second[s + static_cast<std::size_t>(inSecond.to)]] -
                      kSpreadBits[second[s - 1 + static_cast<std::size_t>(inSecond.from)]];
        }
        keepMost();
    }
    return best;
}

// Slots of one cycle and after them its first slots again, up to size.
void RepeatCycle(std::uint8_t* slots, std::size_t n, std::size_t size)
{
    for (std::size_t i = n; i < size; i += n) std::memcpy(slots + i, slots, std::min(n, size - i));
}

// The most changes that count of one circuit in any second of the looping steps, each step
// framesPerStep frames long, a dimming counting dimFrames frames after the circuit goes out.
//
// A lit circuit is at 100 in every frame of its step; an unlit one fades frame by frame from
// the lit level, never rising. So each run of unlit steps after a lit one makes one dimming
// and, at the next lit step, one brightening, and both count exactly when the run lasts
// dimFrames frames or more (the level only falls, so the darkest it reaches is the run's
// last). The brightening falls on the first frame of the lit step; the dimming on the frame
// its fall first counts, dimFrames - 1 frames into the run.
int MostChanges(const StepBytes& steps, std::uint8_t mask, std::int64_t framesPerStep,
                int dimFrames, StepBytes& scratch)
{
    const std::size_t n = steps.size();
    const auto frames = static_cast<int>(framesPerStep);
    // The unlit steps a run needs, and where its dimming falls: Shift steps and Offset frames
    // after the run's first frame.
    const int runSteps = (dimFrames + frames - 1) / frames;
    const std::size_t shift = static_cast<std::size_t>((dimFrames - 1) / frames) % n;
    const int offset = (dimFrames - 1) % frames;
    const int reach = kSecondFrames / frames + 2;
    const std::size_t size = n + static_cast<std::size_t>(reach);
    scratch.resize(3 * size);
    std::uint8_t* const brighten = scratch.data();
    std::uint8_t* const dim = brighten + size;
    std::uint8_t* const longRun = dim + size;
    const std::uint8_t* const step = steps.data();
    // LongRun[i]: the circuits unlit from step i on for RunSteps steps, the steps looping.
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t unlit = mask;
        std::size_t at = i;
        for (int k = 0; k < runSteps && unlit != 0; ++k) {
            unlit &= static_cast<std::uint8_t>(~step[at]);
            if (++at == n) at = 0;
        }
        longRun[i] = unlit;
    }
    std::uint8_t any = 0;
    const std::size_t back = static_cast<std::size_t>(runSteps) % n;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t before = step[i == 0 ? n - 1 : i - 1];
        const std::uint8_t dims = before & longRun[i];
        std::size_t dimAt = i + shift;
        if (dimAt >= n) dimAt -= n;
        dim[dimAt] = dims;
        brighten[i] = step[i] & longRun[i >= back ? i - back : i + n - back];
        any |= dims;
    }
    if (any == 0) return 0;
    RepeatCycle(brighten, n, size);
    RepeatCycle(dim, n, size);
    // Slot s of Brighten is frame s * frames of the cycle, slot s of Dim frame s * frames +
    // offset. A window of one second starts at a change: at a brightening, or at a dimming.
    const int wholeSteps = kSecondFrames / frames;
    const SlotRange dimsAfterBrightening{
        0, offset <= kSecondFrames ? (kSecondFrames - offset) / frames : -1};
    const SlotRange brighteningsAfterDim{1, (kSecondFrames + offset) / frames};
    return std::max(MostInWindow(brighten, {0, wholeSteps}, dim, dimsAfterBrightening, n),
                    MostInWindow(dim, {0, wholeSteps}, brighten, brighteningsAfterDim, n));
}

}  // namespace

std::string FlashCountText(int changes)
{
    return std::to_string(changes / 2) + (changes % 2 != 0 ? ".5" : "");
}

bool CountsTowardFlash(int lighter, int darker)
{
    return lighter > darker && (lighter - darker) * 10 >= lighter && darker < 80;
}

FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed, int afterglow)
{
    StepBytes scratch;
    return MeasureFlashes(steps, lampCount, speed, afterglow, scratch);
}

FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed, int afterglow,
                            StepBytes& scratch)
{
    FlashSummary f;
    f.speed = speed;
    f.afterglow = afterglow;
    f.calmSpeed = speed;
    if (steps.empty() || lampCount <= 0) return f;
    f.known = true;
    const CycleTiming timing = TimeCycle(steps.size(), speed);
    f.cycleMilliseconds = timing.milliseconds;
    const int dimFrames = FramesUntilDimmingCounts(afterglow);
    if (dimFrames == 0) return f;
    const auto mask = static_cast<std::uint8_t>(
        lampCount >= 8 ? 0xFF : (1U << static_cast<unsigned>(lampCount)) - 1);
    f.changesPerSecond = MostChanges(steps, mask, timing.framesPerStep, dimFrames, scratch);
    if (f.changesPerSecond <= kMaxChangesPerSecond) return f;
    // Slower speeds give longer steps. Below dimFrames frames a step, a longer step can let
    // more runs count; from there on every run counts, and a longer step only moves the
    // changes apart, so the count never grows again. The first frames a step from which
    // every longer step is calm:
    const std::int64_t slowest = TimeCycle(1, kSpeedMax).framesPerStep;
    std::int64_t loud = timing.framesPerStep;
    for (std::int64_t frames = loud + 1; frames <= slowest; ++frames) {
        if (MostChanges(steps, mask, frames, dimFrames, scratch) > kMaxChangesPerSecond) {
            loud = frames;
        } else if (frames >= dimFrames) {
            break;
        }
    }
    const std::int64_t calmFrames = loud + 1;
    // The lowest speed whose steps last that long (the frames a step grow with the speed).
    int low = speed;
    int high = kSpeedMax + 1;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (TimeCycle(1, mid).framesPerStep >= calmFrames) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    f.calmSpeed = std::min(low, kSpeedMax);
    return f;
}

}  // namespace blinkcheck
