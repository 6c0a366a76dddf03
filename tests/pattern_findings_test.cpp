/*
 * Feeds short lamp pattern texts to the findings checker and compares what comes back with
 * expected values. The texts reach it through an in-memory LineSource. One table of texts with a
 * single finding serves two tests: the first checks the report itself, the second puts the offered
 * fix into the text and compiles it again, to see that the neighbouring patterns keep their steps.
 * The later tests look at how findings are grouped by title line and at the flash count, which
 * depends on the speed because the speed sets how long a step lasts. Line numbers in findings are
 * 0-based.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CheckFindings.h"
#include "EnglishMessages.h"
#include "JapaneseMessages.h"
#include "LampTick.h"
#include "default_text.h"

namespace blinkcheck {
namespace {

class VectorLines : public LineSource {
public:
    // Takes the list by value and moves it in, so the source owns its text and a temporary list
    // may be passed.
    explicit VectorLines(std::vector<std::string> lines) : l_(std::move(lines)) {}
    int Count() const override { return static_cast<int>(l_.size()); }
    // at() throws on a bad index; a negative one becomes a huge size_t and fails the same check.
    std::string Line(int index) const override { return l_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::string> l_;
};

// Full-width digits one and zero in CP932.
const std::string kWideOne = "\x82\x50";
const std::string kWideZero = "\x82\x4F";

// The text of a row must give exactly one finding, because the first test stops at a row with more
// or fewer.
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
    // Built on the first call and kept, so the returned reference stays valid for both tests. Some
    // CP932 literals are split in two because a hex escape swallows every hex digit after it:
    // written in one piece, the a after \x53 would become part of the escape. In the LOOP 11B row
    // the count after a space is read as decimal eleven, while the fix LOOP 3 has the value of
    // binary 11.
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
    // The references are non-const so that the findings can be moved out of the returned groups,
    // which live until the loop ends. The order of the groups is kept, their title lines are
    // dropped.
    for (PatternFindings& group : FindPatternFindings(lines, speed)) {
        for (Finding& f : group.findings) all.push_back(std::move(f));
    }
    return all;
}

TEST(PatternFindingsTest, EachFindingNamesItsLineAndCode)
{
    for (const FindingCase& c : FindingCases()) {
        SCOPED_TRACE(c.name);
        // The line source is a temporary and gone after this statement, so the messages below are
        // made from the findings alone.
        const std::vector<Finding> found = AllFindings(VectorLines(c.lines), c.speed);
        // Has to be an ASSERT, since found[0] is read from here on.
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
            // Steps stored before the error must not count, or a failing pattern would be compared
            // by how far it got.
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
        // Puts the case between two patterns that compile. The one behind holds a LOOP, so its
        // steps would also show a change in how LOOP and END are paired.
        std::vector<std::string> lines = {"*2before", "01B", "10B"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.insert(lines.end(), {"*3after", "011B", "LOOP 2", "110B", "END"});
        const int offset = 3;
        const VectorLines before(lines);
        const auto stepsBefore = AllSteps(before);
        // One line replaces one line, so the title lines behind it keep their numbers and the
        // pairs before and after can be compared.
        lines[static_cast<std::size_t>(c.line + offset)] = c.fix;
        const VectorLines after(lines);
        for (const Finding& f : AllFindings(after, c.speed)) {
            // Just the same code on the same line is ruled out; the fixed line may still have a
            // finding of another kind.
            EXPECT_FALSE(f.line == c.line + offset && FindingCode(f.kind) == c.code)
                << EnglishFindingMessage(f);
        }
        const auto stepsAfter = AllSteps(after);
        // The first and the last pattern are the others.
        ASSERT_GE(stepsAfter.size(), 2U);
        // The whole lists can differ in length: once "  *3b" becomes "*3b", it is a title of its
        // own and adds a pattern in the middle.
        EXPECT_EQ(stepsAfter.front(), stepsBefore.front());
        EXPECT_EQ(stepsAfter.back(), stepsBefore.back());
    }
}

TEST(PatternFindingsTest, TheDefaultTextFlashesTooFastOnlyInItsTwoCircuitPattern)
{
    const VectorLines lines(std::vector<std::string>(testdata::kDefaultTextLines.begin(),
                                                     testdata::kDefaultTextLines.end()));
    const auto groups = FindPatternFindings(lines, kSpeedDefault);
    ASSERT_EQ(groups.size(), 5U);
    // The chases turn each circuit on once in four steps (440 ms): 3 times in a second.
    EXPECT_EQ(groups[1].flash.flashesPerSecond, 3);
    // 34 steps of 110 ms, 3740 ms for one pass.
    EXPECT_EQ(groups[1].flash.cycleMilliseconds, 34 * 110);
    const std::vector<Finding> found = AllFindings(lines, kSpeedDefault);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].kind, FindingKind::FlashRate);
    EXPECT_EQ(found[0].line, 47);
    EXPECT_EQ(found[0].value, 5);
    // The limit of a flash finding is a speed: played at it, the same lines give no finding.
    EXPECT_TRUE(AllFindings(lines, static_cast<int>(found[0].limit)).empty());
}

TEST(PatternFindingsTest, IndentedTitleSaysWhichPatternItEndsAndWhatIsLost)
{
    const VectorLines lines({"", "*4a", "1B", "   *3b", "1B", "10B", "*2c", "1B"});
    const auto groups = FindPatternFindings(lines, kSpeedDefault);
    // One group for the lines before the first title and one for each of the two real titles; the
    // indented one opens no group.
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
    const auto groups = FindPatternFindings(lines, kSpeedDefault);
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
    // 01110011B lights circuits 1, 2, 5, 6 and 7. The title has four, so the low four bits are
    // dropped and 01110000 stays, where bit 4 stands for circuit 5.
    EXPECT_EQ(found[0].value, 0b01110000);
    EXPECT_NE(EnglishFindingMessage(found[0]).find("circuits 5, 6 and 7"), std::string::npos)
        << EnglishFindingMessage(found[0]);
}

TEST(PatternFindingsTest, ChecksComeWithTheirOwnPatternsFindingsAndFlashing)
{
    const VectorLines lines({" *3x", "*1a", "1B", "0B", "*X bad", "1B", "hello", "*2c", "11B"});
    std::vector<std::pair<int, std::vector<int>>> handed;  // title line (-1 none), finding lines
    // The callback gets a null check for the lines before the first title, so the pointer has to
    // be tested before it is used.
    CheckLinesFindings(lines, 0, [&](const PatternCheck* c, const PatternFindings& f) {
        std::vector<int> found;
        for (const Finding& finding : f.findings) found.push_back(finding.line);
        handed.emplace_back(c != nullptr ? c->titleLine : -1, found);
        if (c != nullptr && c->titleLine == 1) {
            EXPECT_EQ(f.flash.flashesPerSecond, 23) << "measured at the speed given";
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
    CheckLinesFindings(VectorLines({"  *4 a", "1B"}), kSpeedDefault,
                       [&](const PatternCheck* c, const PatternFindings& f) {
                           // The vector holds one zero per finding and is not compared; the title
                           // entry is what counts here.
                           handed.emplace_back(c != nullptr ? c->titleLine : -1,
                                               std::vector<int>(f.findings.size()));
                       });
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed[0].first, -1);
}

// Bit 0 of a step is circuit 1. cycleMs is the length of one pass through the steps, and calmSpeed
// the lowest speed that stays within the flash limit, or the speed given if that is calm already.
struct FlashCase {
    const char* name;
    StepBytes steps;
    int lamps;
    int speed;
    std::int64_t cycleMs;
    int flashes;
    int calmSpeed;
};

// Turn-ons are counted in a window of one second. One every 220 ms falls at 0, 220, 440, 660 and
// 880 ms, which makes 5; one every 44 ms makes 23, the last at 968 ms. In the last row the circuit
// is lit in both the final and the first step, so it stays lit over the join and turns on once per
// pass, not twice.
TEST(PatternFindingsTest, FlashesAreCountedInAnySecondOfTheLoopingCycle)
{
    // At speed 300 a step lasts 5 frames (110 ms), at 0 one frame (22 ms).
    const std::vector<FlashCase> cases = {
        {"default chase: one turn-on every 4 steps", {14, 13, 11, 7}, 4, 300, 440, 3, 300},
        {"on and off every step", {1, 0}, 1, 300, 220, 5, 380},
        {"on and off at speed 0", {1, 0}, 1, 0, 44, 23, 380},
        {"always lit never turns on again", {1}, 1, 0, 22, 0, 0},
        {"only circuits the title has count", {2, 0}, 1, 0, 44, 0, 0},
        {"a circuit past 8 never lights", {255, 0}, 9, 300, 220, 5, 380},
        {"the loop joins the end to the start", {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1, 0, 220, 5, 110},
    };
    for (const FlashCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FlashSummary f = MeasureFlashes(c.steps, c.lamps, c.speed);
        EXPECT_TRUE(f.known);
        EXPECT_EQ(f.cycleMilliseconds, c.cycleMs);
        EXPECT_EQ(f.flashesPerSecond, c.flashes);
        EXPECT_EQ(f.calmSpeed, c.calmSpeed);
        // Checks that calmSpeed is the lowest that will do: it stays within the limit and one less
        // goes over it. Rows that are calm already are left out, because there a lower speed need
        // not break the limit.
        if (c.flashes > kMaxFlashesPerSecond) {
            EXPECT_LE(MeasureFlashes(c.steps, c.lamps, f.calmSpeed).flashesPerSecond,
                      kMaxFlashesPerSecond);
            EXPECT_GT(MeasureFlashes(c.steps, c.lamps, f.calmSpeed - 1).flashesPerSecond,
                      kMaxFlashesPerSecond);
        }
    }
    // Without steps or without circuits there is nothing to measure, so the summary is marked as
    // not known.
    EXPECT_FALSE(MeasureFlashes({}, 4, 300).known);
    EXPECT_FALSE(MeasureFlashes({1}, 0, 300).known);
}

}  // namespace
}  // namespace blinkcheck
