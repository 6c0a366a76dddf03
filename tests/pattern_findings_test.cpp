#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "AnimationRenderer.h"
#include "CheckFindings.h"
#include "EnglishMessages.h"
#include "JapaneseMessages.h"
#include "LampTick.h"
#include "default_text.h"

namespace blinkcheck {
namespace {

class VectorLines : public LineSource {
public:
    explicit VectorLines(std::vector<std::string> lines) : l_(std::move(lines)) {}
    int Count() const override { return static_cast<int>(l_.size()); }
    std::string Line(int index) const override { return l_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::string> l_;
};

// Full-width digits one and zero in CP932.
const std::string kWideOne = "\x82\x50";
const std::string kWideZero = "\x82\x4F";

struct FindingCase {
    const char* name;
    std::vector<std::string> lines;
    int speed;
    std::string code;  // the one finding expected
    int line;          // its 0-based line
    const char* fix;   // its fix, nullptr for none
};

const std::vector<FindingCase>& FindingCases()
{
    static const std::vector<FindingCase> kCases = {
        {"indented title", {"*4a", "1B", "  *3b", "1B"}, 300, "indented-title", 2, "*3b"},
        {"full-width digits",
         {"*4a", "  " + kWideOne + kWideOne + kWideOne + kWideZero + "B ;c"},
         300,
         "fullwidth",
         1,
         "  1110B ;c"},
        {"full-width circuit digit",
         {"*\x82\x53"
          "a",
          "1B"},
         300,
         "fullwidth",
         0,
         "*4a"},
        {"full-width asterisk title",
         {"*4a",
          "\x81\x96"
          "2b"},
         300,
         "fullwidth",
         1,
         "*2b"},
        {"B suffix on decimal digits", {"*8a", "1112B"}, 300, "suffix-mismatch", 1, nullptr},
        {"text after a number", {"*4a", "12X"}, 300, "suffix-mismatch", 1, nullptr},
        {"0B prefix at the start", {"*4a", "0b101"}, 300, "suffix-mismatch", 1, "101B"},
        {"B suffix on a LOOP count after a space",
         {"*4a", "LOOP 11B", "1B", "END"},
         300,
         "suffix-mismatch",
         1,
         "LOOP 3"},
        {"H literal starting with a letter", {"*8a", "FFH"}, 300, "hex-leading-letter", 1, "0FFH"},
        {"circuits beyond the title", {"*2a", "1111B"}, 300, "circuit-beyond-title", 1, nullptr},
        {"END without LOOP", {"*4a", "1B", "END", "10B"}, 300, "end-without-loop", 2, nullptr},
        {"LOOP without END", {"*4a", "LOOP 2", "1B"}, 300, "loop-without-end", 1, nullptr},
        {"LOOP 0", {"*4a", "LOOP 0", "1B", "END"}, 300, "loop-count", 1, nullptr},
        {"LOOP count after a TAB", {"*4a", "LOOP\t3", "1B", "END"}, 300, "loop-count", 1, "LOOP 3"},
        {"0 circuits", {"*0a", "1B"}, 300, "zero-circuits", 0, nullptr},
        {"9 circuits", {"*9a", "1B"}, 300, "nine-circuits", 0, nullptr},
        {"a line read as nothing", {"*4a", "1B", "hello"}, 300, "ignored-line", 2, nullptr},
        {"flashing 23 times a second", {"*1a", "1B", "0B"}, 0, "flash-rate", 0, nullptr},
    };
    return kCases;
}

std::vector<Finding> AllFindings(const LineSource& lines, int speed)
{
    std::vector<Finding> all;
    for (PatternFindings& group : FindPatternFindings(lines, speed, kAfterglowDefault)) {
        for (Finding& f : group.findings) all.push_back(std::move(f));
    }
    return all;
}

TEST(PatternFindingsTest, EachFindingNamesItsLineAndCode)
{
    for (const FindingCase& c : FindingCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<Finding> found = AllFindings(VectorLines(c.lines), c.speed);
        ASSERT_EQ(found.size(), 1U) << (found.empty() ? "none" : EnglishFindingMessage(found[0]));
        EXPECT_EQ(FindingCode(found[0].kind), c.code);
        EXPECT_EQ(found[0].line, c.line);
        EXPECT_EQ(found[0].hasFix, c.fix != nullptr);
        if (c.fix != nullptr) {
            EXPECT_EQ(found[0].fix, c.fix);
        }
        EXPECT_FALSE(EnglishFindingMessage(found[0]).empty());
        EXPECT_FALSE(ja::FindingMessage(found[0]).empty());
    }
}

// The steps of every pattern of lines, by title line; an error as no steps.
std::vector<std::pair<int, StepBytes>> AllSteps(const LineSource& lines)
{
    std::vector<std::pair<int, StepBytes>> out;
    for (const PatternTitle& t : ListPatterns(lines)) {
        PlaybackState state;
        try {
            CompilePattern(lines, t.line, state);
        } catch (const PatternError&) {
            state.pattern.clear();
        }
        out.emplace_back(t.line, state.pattern);
    }
    return out;
}

TEST(PatternFindingsTest, AFixRemovesItsFindingAndNoOtherPatternChanges)
{
    for (const FindingCase& c : FindingCases()) {
        if (c.fix == nullptr) continue;
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {"*2before", "01B", "10B"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.insert(lines.end(), {"*3after", "011B", "LOOP 2", "110B", "END"});
        const int offset = 3;
        const VectorLines before(lines);
        const auto stepsBefore = AllSteps(before);
        lines[static_cast<std::size_t>(c.line + offset)] = c.fix;
        const VectorLines after(lines);
        for (const Finding& f : AllFindings(after, c.speed)) {
            EXPECT_FALSE(f.line == c.line + offset && FindingCode(f.kind) == c.code)
                << EnglishFindingMessage(f);
        }
        const auto stepsAfter = AllSteps(after);
        // The first and the last pattern are the others.
        ASSERT_GE(stepsAfter.size(), 2U);
        EXPECT_EQ(stepsAfter.front(), stepsBefore.front());
        EXPECT_EQ(stepsAfter.back(), stepsBefore.back());
    }
}

TEST(PatternFindingsTest, TheDefaultTextFlashesTooFastOnlyInItsTwoCircuitPattern)
{
    const VectorLines lines(std::vector<std::string>(testdata::kDefaultTextLines.begin(),
                                                     testdata::kDefaultTextLines.end()));
    const auto groups = FindPatternFindings(lines, kSpeedDefault, kAfterglowDefault);
    ASSERT_EQ(groups.size(), 5U);
    // The chases put each circuit out one step in four (440 ms): 3 flashes in a second.
    EXPECT_EQ(groups[1].flash.changesPerSecond, 6);
    EXPECT_EQ(groups[1].flash.cycleMilliseconds, 34 * 110);
    const std::vector<Finding> found = AllFindings(lines, kSpeedDefault);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].kind, FindingKind::FlashRate);
    EXPECT_EQ(found[0].line, 47);
    EXPECT_EQ(found[0].value, 10);
    EXPECT_TRUE(AllFindings(lines, static_cast<int>(found[0].limit)).empty());
}

TEST(PatternFindingsTest, IndentedTitleSaysWhichPatternItEndsAndWhatIsLost)
{
    const VectorLines lines({"", "*4a", "1B", "   *3b", "1B", "10B", "*2c", "1B"});
    const auto groups = FindPatternFindings(lines, kSpeedDefault, kAfterglowDefault);
    ASSERT_EQ(groups.size(), 3U);
    EXPECT_EQ(groups[0].titleLine, -1);
    ASSERT_EQ(groups[1].findings.size(), 1U);
    EXPECT_EQ(groups[1].findings[0].value, 1) << "the pattern of line 2 ends";
    EXPECT_EQ(groups[1].findings[0].detail, 2) << "two step lines are never played";
    EXPECT_TRUE(groups[2].findings.empty());
}

TEST(PatternFindingsTest, FindingsBeforeTheFirstTitleAreTheirOwnGroup)
{
    const VectorLines lines({" *3b", "1B", "*4a", "1B"});
    const auto groups = FindPatternFindings(lines, kSpeedDefault, kAfterglowDefault);
    ASSERT_EQ(groups.size(), 2U);
    ASSERT_EQ(groups[0].findings.size(), 1U);
    EXPECT_EQ(groups[0].findings[0].kind, FindingKind::IndentedTitle);
    EXPECT_EQ(groups[0].findings[0].value, -1) << "it ends no pattern";
    EXPECT_TRUE(groups[1].findings.empty());
}

TEST(PatternFindingsTest, CircuitsBeyondTheTitleAreNamedFromOne)
{
    const VectorLines lines({"*4a", "01110011B"});
    const auto found = AllFindings(lines, kSpeedDefault);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].value, 0b01110000);
    EXPECT_NE(EnglishFindingMessage(found[0]).find("circuits 5, 6 and 7"), std::string::npos)
        << EnglishFindingMessage(found[0]);
}

TEST(PatternFindingsTest, ChecksComeWithTheirOwnPatternsFindingsAndFlashing)
{
    const VectorLines lines({" *3x", "*1a", "1B", "0B", "*X bad", "1B", "hello", "*2c", "11B"});
    std::vector<std::pair<int, std::vector<int>>> handed;  // title line (-1 none), finding lines
    CheckLinesFindings(
        lines, 0, kAfterglowDefault, [&](const PatternCheck* c, const PatternFindings& f) {
            std::vector<int> found;
            for (const Finding& finding : f.findings) found.push_back(finding.line);
            handed.emplace_back(c != nullptr ? c->titleLine : -1, found);
            if (c != nullptr && c->titleLine == 1) {
                EXPECT_EQ(f.flash.changesPerSecond, 46) << "measured at the speed given";
            }
            if (c != nullptr && c->fault != nullptr) {
                EXPECT_FALSE(f.flash.known);
            }
        });
    const std::vector<std::pair<int, std::vector<int>>> expected = {
        {-1, {0}}, {1, {1}}, {4, {6}}, {7, {}}};
    EXPECT_EQ(handed, expected);

    // Without a title the lines are still looked at, as the window lists them.
    handed.clear();
    CheckLinesFindings(VectorLines({"  *4 a", "1B"}), kSpeedDefault, kAfterglowDefault,
                       [&](const PatternCheck* c, const PatternFindings& f) {
                           handed.emplace_back(c != nullptr ? c->titleLine : -1,
                                               std::vector<int>(f.findings.size()));
                       });
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0].first, -1);
}

struct FlashCase {
    const char* name;
    StepBytes steps;
    int lamps;
    int speed;
    int afterglow;
    std::int64_t cycleMs;
    int changes;  // of brightness in the busiest second; a flash is two
    int calmSpeed;
};

// Steps of one circuit: Count steps lit (1) or unlit (0), one after another as written.
StepBytes Runs(std::initializer_list<std::pair<int, std::uint8_t>> runs)
{
    StepBytes steps;
    for (const auto& [count, value] : runs) steps.insert(steps.end(), count, value);
    return steps;
}

TEST(PatternFindingsTest, FlashesAreCountedAsWcagCountsThemInAnySecondOfTheLoopingCycle)
{
    // At speed 300 a step lasts 5 frames (110 ms), at 190 three (66 ms), at 0 one (22 ms); a
    // second holds 46 frames. At afterglow 50 an unlit bulb falls to 50 in one frame, at 90 it
    // falls by 10 a frame and a dimming counts only from the third (level 70, below 80).
    const StepBytes flicker =
        Runs({{20, 1}, {1, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 0}, {1, 1}, {20, 0}});
    const StepBytes inverted =
        Runs({{20, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 0}, {20, 1}});
    const std::vector<FlashCase> cases = {
        {"default chase: each circuit out one step in four",
         {14, 13, 11, 7},
         4,
         300,
         50,
         440,
         6,
         300},
        {"on and off every step", {1, 0}, 1, 300, 50, 220, 10, 380},
        {"on and off at speed 0", {1, 0}, 1, 0, 50, 44, 46, 380},
        {"always lit never changes", {1}, 1, 0, 50, 22, 0, 0},
        {"only circuits the title has count", {2, 0}, 1, 0, 50, 44, 0, 0},
        {"a circuit past 8 never lights", {255, 0}, 9, 300, 50, 220, 10, 380},
        {"the loop joins the end to the start",
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         1,
         0,
         50,
         220,
         10,
         110},
        // Lit 20 steps, off and on three times, out 20 steps: seven changes in 660 ms, where
        // only three turn-ons fall in a second.
        {"a flicker between long runs", flicker, 1, 300, 50, 46 * 110, 7, 380},
        {"the flicker inverted has the same changes", inverted, 1, 300, 50, 46 * 110, 7, 380},
        // The bulb only dims to 90 between steps: no change counts.
        {"afterglow 90 at speed 0 never dims enough", {1, 0}, 1, 0, 90, 44, 0, 0},
        {"afterglow 90 at speed 190 dims to 70 each step", {1, 0}, 1, 190, 90, 132, 16, 380},
        // Four changes at the end and four at the start: eight only in the second that runs
        // from the end of the cycle into its start.
        {"a second wraps from the end to the start",
         Runs({{1, 1}, {1, 0}, {1, 1}, {1, 0}, {42, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 0}}), 1, 300,
         50, 50 * 110, 8, 380},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FlashSummary f = MeasureFlashes(c.steps, c.lamps, c.speed, c.afterglow);
        EXPECT_TRUE(f.known);
        EXPECT_EQ(f.cycleMilliseconds, c.cycleMs);
        EXPECT_EQ(f.changesPerSecond, c.changes);
        EXPECT_EQ(f.calmSpeed, c.calmSpeed);
        if (c.changes > kMaxChangesPerSecond) {
            // Calm at the speed advised and at every slower one, not just below it.
            for (int speed = f.calmSpeed; speed <= kSpeedMax; speed += 10) {
                EXPECT_LE(MeasureFlashes(c.steps, c.lamps, speed, c.afterglow).changesPerSecond,
                          kMaxChangesPerSecond)
                    << "at speed " << speed;
            }
            EXPECT_GT(
                MeasureFlashes(c.steps, c.lamps, f.calmSpeed - 1, c.afterglow).changesPerSecond,
                kMaxChangesPerSecond);
        }
    }
    EXPECT_FALSE(MeasureFlashes({}, 4, 300, 50).known);
    EXPECT_FALSE(MeasureFlashes({1}, 0, 300, 50).known);
}

// The most counted changes of one circuit in any second, the slow way: the exporter's frames
// of a cycle ticked one by one, each circuit's level in each, every run of levels moving one
// way a change counted at the frame it first counts, and every window of 46 frames looked at.
int ChangesFrameByFrame(const StepBytes& steps, int lamps, int speed, int afterglow)
{
    const CycleTiming timing = TimeCycle(steps.size(), speed);
    PlaybackState s;
    ResetPlayback(s, 0);
    s.pattern = steps;
    s.lampCount = lamps;
    const auto tick = [&](std::int64_t frame) {
        LampTick(s, speed, afterglow, static_cast<std::uint32_t>(frame * kFrameMilliseconds), true);
    };
    const std::int64_t warmUp = timing.framesPerCycle + timing.framesPerStep - 1;
    for (std::int64_t f = 1; f <= warmUp; ++f) tick(f);
    const auto frames = static_cast<std::size_t>(timing.framesPerCycle);
    std::vector<std::vector<int>> levels(static_cast<std::size_t>(lamps));
    for (std::size_t f = 0; f < frames; ++f) {
        tick(warmUp + 1 + static_cast<std::int64_t>(f));
        for (int c = 0; c < lamps; ++c)
            levels[c].push_back(s.lampLevel[static_cast<std::size_t>(c)]);
    }
    int most = 0;
    for (const std::vector<int>& level : levels) {
        std::vector<int> counted(frames, 0);
        // The moves of the level frame to frame: up 1, down -1, none 0.
        const auto move = [&](std::size_t f) {
            const int before = level[(f + frames - 1) % frames];
            return level[f] > before ? 1 : level[f] < before ? -1 : 0;
        };
        // A run starts where the level turns; the cycle is walked once from such a frame.
        std::size_t turn = frames;
        for (std::size_t f = 0; f < frames && turn == frames; ++f) {
            if (move(f) == 0) continue;
            std::size_t back = (f + frames - 1) % frames;
            while (move(back) == 0) back = (back + frames - 1) % frames;
            if (move(back) != move(f)) turn = f;
        }
        if (turn == frames) continue;  // never changes
        int from = level[(turn + frames - 1) % frames];
        int direction = 0;
        bool countedYet = false;
        for (std::size_t k = 0; k < frames; ++k) {
            const std::size_t f = (turn + k) % frames;
            const int before = level[(f + frames - 1) % frames];
            const int moved = move(f);
            if (moved != 0 && moved != direction) {
                direction = moved;
                from = before;
                countedYet = false;
            }
            const int lighter = std::max(from, level[f]);
            const int darker = std::min(from, level[f]);
            if (moved != 0 && !countedYet && CountsTowardFlash(lighter, darker)) {
                counted[f] = 1;
                countedYet = true;
            }
        }
        for (std::size_t start = 0; start < frames; ++start) {
            int inSecond = 0;
            for (std::size_t k = 0; k < 46; ++k) inSecond += counted[(start + k) % frames];
            most = std::max(most, inSecond);
        }
    }
    return most;
}

TEST(PatternFindingsTest, TheFlashRateIsWhatTheExportersFramesShow)
{
    std::mt19937 random(20261218);
    const int speeds[] = {0, 40, 120, 190, 300, 500, 1000};
    const int afterglows[] = {0, 50, 79, 80, 81, 85, 90};
    for (int round = 0; round < 400; ++round) {
        StepBytes steps(std::uniform_int_distribution<std::size_t>(1, 40)(random));
        const int density = std::uniform_int_distribution<int>(1, 7)(random);
        for (std::uint8_t& step : steps) {
            for (int c = 0; c < 8; ++c) {
                if (std::uniform_int_distribution<int>(0, 7)(random) < density) step |= 1U << c;
            }
        }
        const int lamps = std::uniform_int_distribution<int>(1, 8)(random);
        const int speed = speeds[round % 7];
        const int afterglow = afterglows[(round / 7) % 7];
        std::string shown;
        for (const std::uint8_t step : steps) shown += std::to_string(step) + ",";
        SCOPED_TRACE("round " + std::to_string(round) + ": steps " + shown + " lamps " +
                     std::to_string(lamps) + " speed " + std::to_string(speed) + " afterglow " +
                     std::to_string(afterglow));
        const FlashSummary f = MeasureFlashes(steps, lamps, speed, afterglow);
        EXPECT_EQ(f.changesPerSecond, ChangesFrameByFrame(steps, lamps, speed, afterglow));
        // The speed advised is calm, and so is every slower one.
        for (int slower = f.calmSpeed; slower <= kSpeedMax && f.calmSpeed > speed; slower += 37) {
            EXPECT_LE(ChangesFrameByFrame(steps, lamps, slower, afterglow), kMaxChangesPerSecond)
                << "at speed " << slower;
        }
    }
}

TEST(PatternFindingsTest, AChangeCountsWhenItIsATenthOfTheLighterAndTheDarkerIsBelow80)
{
    EXPECT_TRUE(CountsTowardFlash(100, 79));
    EXPECT_FALSE(CountsTowardFlash(100, 80)) << "the darker must be below 0.80";
    EXPECT_TRUE(CountsTowardFlash(50, 45));
    EXPECT_FALSE(CountsTowardFlash(50, 46)) << "less than a tenth of the lighter";
    EXPECT_FALSE(CountsTowardFlash(0, 0));
    EXPECT_FALSE(CountsTowardFlash(40, 60)) << "lighter first";
}

}  // namespace
}  // namespace blinkcheck
