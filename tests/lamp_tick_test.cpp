/*
 * Checks the playback behind the lamps: how speed and afterglow become a step interval and a
 * decay, how the sequencer walks the pattern, and how levels rise and fade. AdvanceSequencer moves
 * a pattern byte into stepValue once enough time has passed, and UpdateLampLevels turns its bits
 * into levels. LampTick joins both for one frame and returns whether a step was taken. The state
 * sits in a PlaybackState and the time is an argument, so apart from the GetTickCount test nothing
 * depends on a real clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "LampTick.h"
#include "TickCount.h"

namespace blinkcheck {
namespace {

constexpr std::uint32_t kFrameMs = 22;

// The given time becomes lastStepTick, from which the first interval is measured. Tests rely on
// stepValue and patternPos starting at 0.
PlaybackState StartState(std::uint32_t now = 0)
{
    PlaybackState s;
    ResetPlayback(s, now);
    return s;
}

// The division drops the fraction: 31 * 31 = 961 adds 0, while 32 * 32 = 1024 adds 1. Speeds are
// held to 0..1000 first, so 5000 gives the same 1010 as 1000.
TEST(StepInterval, IsSpeedSquaredOverAThousandPlusTen)
{
    const struct {
        const char* name;
        int speed;
        std::uint32_t interval;
    } cases[] = {
        {"fastest", 0, 10},
        {"default", 300, 100},
        {"truncates", 31, 10},
        {"just above", 32, 11},
        {"slowest", 1000, 1010},
        {"below range clamps", -5, 10},
        {"above range clamps", 5000, 1010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StepInterval(c.speed), c.interval);
    }
}

// The result is a negative amount added to a fading level each frame. Afterglow is held to 0..90;
// without that, 150 would give +50 and unlit lamps would brighten.
TEST(Decay, IsAfterglowMinusAHundred)
{
    const struct {
        const char* name;
        int afterglow;
        std::int32_t decay;
    } cases[] = {
        {"no afterglow", 0, -100},
        {"default", 50, -50},
        {"longest", 90, -10},
        {"above range clamps so levels never grow", 150, -10},
        {"below range clamps", -20, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decay(c.afterglow), c.decay);
    }
}

// The subtraction is done in 32 unsigned bits, so it survives the counter's wrap: 0x50 -
// 0xFFFFFFF0 is 96, too short for 100, and 0x60 - 0xFFFFFFF0 is 112, enough.
TEST(AdvanceSequencer, StepsOnlyWhenTheUnsignedElapsedTimeExceedsTheInterval)
{
    const struct {
        const char* name;
        std::uint32_t last, now, interval;
        bool steps;
    } cases[] = {
        {"elapsed equal to the interval waits", 1000, 1100, 100, false},
        {"one past the interval steps", 1000, 1101, 100, true},
        {"wrap of the counter gives a small elapsed time", 0xFFFFFFF0u, 0x50, 100, false},
        {"wrap with enough time steps", 0xFFFFFFF0u, 0x60, 100, true},
        {"counter exactly at the wrap", 0xFFFFFF00u, 0, 255, true},
        {"no time at all", 500, 500, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState s = StartState(c.last);
        s.pattern = {5, 6};
        EXPECT_EQ(AdvanceSequencer(s, c.interval, c.now), c.steps);
        // A step restarts the interval at the current time, and a refused call must leave the old
        // time, or frequent calls would keep putting the step off.
        EXPECT_EQ(s.lastStepTick, c.steps ? c.now : c.last);
        EXPECT_EQ(s.stepValue, c.steps ? 5 : 0);
        EXPECT_EQ(s.patternPos, c.steps ? 1 : 0);
    }
}

TEST(AdvanceSequencer, WalksThePatternAndWrapsToItsStart)
{
    PlaybackState s = StartState();
    s.pattern = {1, 2, 3};
    std::vector<std::int32_t> values, positions;
    std::vector<std::int64_t> shown;
    for (std::uint32_t now = 100; now <= 500; now += 100) {
        ASSERT_TRUE(AdvanceSequencer(s, 10, now));
        values.push_back(s.stepValue);
        // patternPos names the step to take next, so it is already back at 0 once the third value
        // is taken. ShownStep looks one place back, round the end, and gives 2 there.
        positions.push_back(s.patternPos);
        shown.push_back(ShownStep(s));
    }
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 2, 3, 1, 2}));
    EXPECT_EQ(positions, (std::vector<std::int32_t>{1, 2, 0, 1, 2}));
    // The step shown is the one whose value was taken, whatever comes next.
    EXPECT_EQ(shown, (std::vector<std::int64_t>{0, 1, 2, 0, 1}));
    // A position outside the pattern shows none of its steps.
    for (const std::int32_t outside : {3, 7, -1}) {
        s.patternPos = outside;
        EXPECT_EQ(ShownStep(s), -1) << outside;
    }
    // With steps present, position 0 stands for the last one. An empty pattern has no last step,
    // so it must give -1.
    s.pattern.clear();
    s.patternPos = 0;
    EXPECT_EQ(ShownStep(s), -1) << "no steps";
}

TEST(AdvanceSequencer, TakesOneStepAfterALongPause)
{
    PlaybackState s = StartState();
    s.pattern = {1, 2, 3};
    // The 10,000 intervals that have passed yield one step, and the rest of the time is dropped.
    // The next call, 100 ms later, therefore has to wait.
    ASSERT_TRUE(AdvanceSequencer(s, 100, 1'000'000));
    EXPECT_EQ(s.patternPos, 1);
    EXPECT_EQ(s.stepValue, 1);
    EXPECT_FALSE(AdvanceSequencer(s, 100, 1'000'000 + 100)) << "no time was carried over";
}

TEST(AdvanceSequencer, PositionsOutsideThePatternReadNothing)
{
    const struct {
        const char* name;
        StepBytes pattern;
        std::int32_t pos;
        std::int32_t valueAfter;  // StepValue after the step (was 9)
        std::int32_t nextValue;   // StepValue after the following step
    } cases[] = {
        {"empty pattern keeps the value", {}, 0, 9, 9},
        {"shorter pattern compiled, position past its end", {7, 8}, 5, 9, 7},
        {"position exactly at the end", {7, 8}, 2, 9, 7},
        {"negative position", {7, 8}, -3, 9, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState s = StartState();
        s.pattern = c.pattern;
        s.patternPos = c.pos;
        s.stepValue = 9;
        // The step still counts as taken and returns true, but it reads no byte and only brings
        // the position back to 0. The following step then reads the pattern's first byte, 7, if
        // there is one.
        ASSERT_TRUE(AdvanceSequencer(s, 10, 100));
        EXPECT_EQ(s.stepValue, c.valueAfter);
        EXPECT_EQ(s.patternPos, 0);
        ASSERT_TRUE(AdvanceSequencer(s, 10, 200));
        EXPECT_EQ(s.stepValue, c.nextValue);
    }
}

// Frames 22 ms apart: the step period is the first whole number of frames longer than the
// interval.
TEST(LampTick, StepPeriodInFramesFollowsTheSpeed)
{
    const struct {
        const char* name;
        int speed;
        // At speed 300 the interval is 100 ms: four frames make 88, five make 110. At speed 1000
        // it is 1010 ms, and 46 frames make 1012.
        int framesPerStep;
    } cases[] = {
        {"fastest steps every frame", 0, 1},
        {"default (100 ms) every fifth frame", 300, 5},
        {"interval of exactly two frames needs three", 185, 3},  // 185*185/1000+10 = 44
        {"slowest (1010 ms) every 46th frame", 1000, 46},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState s = StartState(0);
        s.pattern = {1, 2};
        std::vector<std::uint32_t> stepFrames;
        // 200 frames are enough for the slowest case, which steps at frames 46, 92, 138 and 184.
        for (std::uint32_t frame = 1; frame <= 200; ++frame) {
            if (LampTick(s, c.speed, 50, frame * kFrameMs, true)) {
                stepFrames.push_back(frame);
            }
        }
        ASSERT_GE(stepFrames.size(), 3u);
        for (std::size_t i = 0; i < stepFrames.size(); ++i) {
            EXPECT_EQ(stepFrames[i], (i + 1) * static_cast<std::uint32_t>(c.framesPerStep));
        }
    }
}

// A lamp lit by one step and turned off by the next: it is lit at once and then loses the
// decay each frame, counting the frame of the step that turns it off as the first.
TEST(LampTick, LitAtOnceThenFadesByTheAfterglow)
{
    const struct {
        const char* name;
        int afterglow;
        std::vector<std::int32_t> levels;  // from the frame of the "off" step on
    } cases[] = {
        {"no afterglow: dark at once", 0, {0, 0}},
        {"default: half, then dark", 50, {50, 0, 0}},
        {"longest: dark from the tenth frame", 90, {90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState s = StartState(0);
        // With a single step the position returns to 0 every time, so swapping the pattern below
        // decides what the next frame reads. Speed 0 makes every 22 ms frame a step.
        s.pattern = {1};
        std::uint32_t now = 0;
        LampTick(s, 0, c.afterglow, now += kFrameMs, true);
        EXPECT_EQ(s.lampLevel[0], 100) << "lit in the frame of the step";
        s.pattern = {0};
        std::vector<std::int32_t> levels;
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            LampTick(s, 0, c.afterglow, now += kFrameMs, true);
            levels.push_back(s.lampLevel[0]);
        }
        // Afterglow 90 takes 10 off per frame, from 100 to 90 in the first and to 0 in the tenth.
        // The extra zero at the end shows that a level does not fall below 0.
        EXPECT_EQ(levels, c.levels);
    }
}

TEST(LampTick, LevelsRestWhileTheDisplayIsHidden)
{
    PlaybackState s = StartState(0);
    s.pattern = {1, 0, 0, 0, 0};
    LampTick(s, 0, 90, 1 * kFrameMs, true);
    LampTick(s, 0, 90, 2 * kFrameMs, true);
    ASSERT_EQ(s.lampLevel[0], 90);
    // The last argument says whether the display is shown. While it is false the pattern moves on,
    // here to position 4, but the levels are not touched: 90 stays 90 for two frames and then
    // drops to 80.
    EXPECT_TRUE(LampTick(s, 0, 90, 3 * kFrameMs, false)) << "steps keep coming";
    EXPECT_TRUE(LampTick(s, 0, 90, 4 * kFrameMs, false));
    EXPECT_EQ(s.lampLevel[0], 90);
    EXPECT_EQ(s.patternPos, 4);
    LampTick(s, 0, 90, 5 * kFrameMs, true);
    EXPECT_EQ(s.lampLevel[0], 80) << "fading resumes where it was";
}

TEST(UpdateLampLevels, SetsTheCircuitsOfTheLampCountOnly)
{
    const struct {
        const char* name;
        std::int32_t lampCount;
        std::int32_t stepValue;
        std::vector<std::pair<int, std::int32_t>> levels;  // circuit, level after
    } cases[] = {
        {"4 circuits, step 14 leaves circuit 0 dark",
         4,
         14,
         {{0, 50}, {1, 100}, {3, 100}, {4, 60}}},
        {"9 circuits: circuit 8 has no bit and fades", 9, 0xFF, {{7, 100}, {8, 50}, {9, 60}}},
        {"no circuits changes nothing", 0, 0xFF, {{0, 60}, {1, 60}}},
        {"a negative count changes nothing", -4, 0xFF, {{0, 60}}},
        {"all 101 circuits", 101, 1, {{0, 100}, {1, 50}, {100, 50}}},
        {"more circuits than levels stop at the last level", 1000, 1, {{0, 100}, {100, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState s = StartState();
        // Starting at 60 with a decay of -10 keeps the three outcomes apart: 100 is lit, 50 has
        // faded, 60 was not touched. Step value 14 is binary 1110, so circuit 0 fades, 1 to 3
        // light up, and circuit 4 lies beyond the count.
        s.lampLevel.fill(60);
        s.lampCount = c.lampCount;
        s.stepValue = c.stepValue;
        UpdateLampLevels(s, -10);
        for (const auto& [circuit, level] : c.levels) {
            EXPECT_EQ(s.lampLevel[static_cast<std::size_t>(circuit)], level)
                << "circuit " << circuit;
        }
    }
}

TEST(GetTickCount, CountsMillisecondsForward)
{
    const std::uint32_t first = GetTickCount();
    const std::uint32_t second = GetTickCount();
    // If the second reading were lower, the unsigned difference would be close to 2^32 and fail,
    // while a wrap between the two readings still gives a small number.
    EXPECT_LT(second - first, 1000u) << "unsigned difference of two close readings is small";
}

}  // namespace
}  // namespace blinkcheck
