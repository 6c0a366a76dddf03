/*
 * Tests the compiler that turns pattern text into step bytes. CompilePattern looks from a start
 * line for the next title, takes the lamp count from the digit after the star, then reads steps,
 * LOOPs and ENDs into state.pattern and returns the title's line, or -1 when there is nothing to
 * compile. Errors come as a PatternError that names the line. Texts reach it through VectorLines,
 * or ByteLines for raw file bytes, and a MarkedState shows which fields a compile wrote.
 * ListPatterns, ProcessLine, AppendRepeated and PatternName are also tested on their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PatternCompiler.h"
#include "ShiftJis.h"
#include "default_text.h"

namespace blinkcheck {
namespace {

using Steps = std::vector<std::uint8_t>;

// Holds lines without their breaks. Line goes through at(), so a compiler that reads past the last
// line gets an exception and fails the test instead of reading stray memory.
class VectorLines : public LineSource {
public:
    VectorLines(std::vector<std::string> lines) : l_(std::move(lines)) {}
    int Count() const override { return static_cast<int>(l_.size()); }
    std::string Line(int index) const override { return l_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::string> l_;
};

VectorLines DefaultLines()
{
    return VectorLines(std::vector<std::string>(testdata::kDefaultTextLines.begin(),
                                                testdata::kDefaultTextLines.end()));
}

// Builds expected values with a plain loop, independent of AppendRepeated, which is itself checked
// against it.
Steps Repeat(const Steps& block, int times)
{
    Steps out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

Steps Concat(Steps a, const Steps& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// depth levels of a step 2 each followed by "LOOP 1", around innerLoop over the step 1,
// then the ENDs of all levels and a step 3.
std::vector<std::string> DeepChain(int depth, const std::string& innerLoop)
{
    std::vector<std::string> body;
    for (int i = 0; i < depth; ++i) {
        body.push_back("2");
        body.push_back("LOOP 1");
    }
    body.insert(body.end(), {innerLoop, "1", "END"});
    body.insert(body.end(), static_cast<std::size_t>(depth), "END");
    body.push_back("3");
    return body;
}

std::vector<std::string> WithTitle(const std::string& title, std::vector<std::string> body)
{
    body.insert(body.begin(), title);
    return body;
}

// A state whose every field differs from what a compile would write.
PlaybackState MarkedState()
{
    PlaybackState s;
    s.pattern = {0xEE, 0xEE, 0xEE};
    s.lampCount = 77;
    s.patternPos = 5;
    s.stepValue = 9;
    s.lastStepTick = 1234;
    s.lampLevel.fill(42);
    return s;
}

TEST(CompilePattern, CompilesTheFourDefaultPatterns)
{
    const VectorLines lines = DefaultLines();
    struct Case {
        const char* name;
        int start;
        int title;
        int lamps;
        Steps expected;
    };
    // Starting at 5, inside the first pattern, moves on to the title at 17, because lines before a
    // title are skipped. In {14, 13, 11, 7} one clear bit moves up through four bits: 1110, 1101,
    // 1011, 0111.
    const Case cases[] = {
        {"first, from the top", 0, 1, 4,
         Concat(Repeat({14, 13, 11, 7}, 4), Repeat({0, 0, 0, 15, 15, 15}, 3))},
        {"second", 17, 17, 4, Concat(Repeat({6, 12, 9, 3}, 4), Repeat({0, 0, 15, 15}, 3))},
        {"third", 31, 31, 6,
         Concat(Repeat({30, 60, 57, 51, 39, 15}, 4), Repeat({0, 0, 63, 63}, 3))},
        {"fourth", 47, 47, 2, {1, 2, 1, 2, 1, 2, 1, 2, 0, 3, 0, 3, 0, 3, 0, 0}},
        {"a negative start counts from the top", -5, 1, 4,
         Concat(Repeat({14, 13, 11, 7}, 4), Repeat({0, 0, 0, 15, 15, 15}, 3))},
        {"from inside the first, the second", 5, 17, 4,
         Concat(Repeat({6, 12, 9, 3}, 4), Repeat({0, 0, 15, 15}, 3))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState state = MarkedState();
        EXPECT_EQ(CompilePattern(lines, c.start, state), c.title);
        EXPECT_EQ(state.lampCount, c.lamps);
        EXPECT_EQ(state.pattern, c.expected);
        // Only Pattern and LampCount are the compiler's to write.
        EXPECT_EQ(state.patternPos, 5);
        EXPECT_EQ(state.stepValue, 9);
        EXPECT_EQ(state.lastStepTick, 1234u);
        EXPECT_EQ(state.lampLevel[0], 42);
        EXPECT_EQ(state.lampLevel[100], 42);
    }
}

TEST(ListPatterns, ListsRawTitlesOfTheDefaultText)
{
    const auto titles = ListPatterns(DefaultLines());
    ASSERT_EQ(titles.size(), 4u);
    const int lines[] = {1, 17, 31, 47};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(titles[i].line, lines[i]);
        EXPECT_EQ(titles[i].title, std::string(testdata::kDefaultTextLines[lines[i]]).substr(1));
    }
    // The literal is split because a hex escape takes in the hex digits that follow it, and the d
    // would become part of \x83.
    EXPECT_EQ(titles[0].title,
              "4\x83~\x83"
              "d\x83\x8C\x83J\x95W\x8F\x80");  // 4ミヅレカ標準
}

// Lines that are not titles still count, so the two titles found sit at 1 and 3. A bare star is
// listed with an empty title, though compiling it can raise an error.
TEST(ListPatterns, TakesOnlyAStarInTheFirstColumnAndKeepsTheLineRaw)
{
    const VectorLines lines({" *4 indented", "*2 name ; with comment ", "1B", "*", "x*"});
    const auto titles = ListPatterns(lines);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].title, "2 name ; with comment ");
    EXPECT_EQ(titles[0].line, 1);
    EXPECT_EQ(titles[1].title, "");
    EXPECT_EQ(titles[1].line, 3);
}

struct BodyCase {
    const char* name;
    std::vector<std::string> body;  // the lines after the title "*4"
    Steps expected;
};

// An open block is closed by the next title or the end of the text, and an END without a LOOP ends
// the pattern. An indented star ends a pattern too, though it can't start one. Text that holds no
// number adds no step.
TEST(CompilePattern, CompilesBodies)
{
    // In the nested case "2B" is no binary number, so it reads as decimal 2 with the B ignored. A
    // step keeps its low 8 bits: 300 is 256 + 44 and gives 44. A count of 0 or less drops the
    // block with the blocks inside it; a LOOP without a readable count runs its block once. An
    // empty block adds nothing however large its count, so it must not trip the step limit.
    const BodyCase cases[] = {
        {"nested blocks", {"LOOP 2", "LOOP 3", "1B", "END", "2B", "END"}, {1, 1, 1, 2, 1, 1, 1, 2}},
        {"an unclosed block ends at the next title",
         {"LOOP 2", "1B", "2B", "*3 next", "4"},
         {1, 2, 1, 2}},
        {"unclosed nested blocks end at the end of the text",
         {"LOOP 2", "3", "LOOP 2", "1"},
         {3, 1, 1, 3, 1, 1}},
        {"an indented title ends the pattern", {"1", "  *3 next", "2"}, {1}},
        {"an END closing no LOOP ends the pattern", {"1", "END", "2", "LOOP 2", "3"}, {1}},
        {"ENDS and END 2 close a block",
         {"LOOP 2", "1", "ENDS", "LOOP 2", "2", "END 2", "3"},
         {1, 1, 2, 2, 3}},
        {"LOOP 0 contributes nothing", {"1", "LOOP 0", "2", "END", "3"}, {1, 3}},
        {"negative count contributes nothing", {"LOOP $FFFFFFFF", "2", "END", "3"}, {3}},
        {"bare LOOP repeats once", {"LOOP", "2", "END"}, {2}},
        {"LOOP followed by a letter repeats once", {"LOOP X", "2", "END"}, {2}},
        {"LOOPS 3 repeats once", {"LOOPS 3", "2", "END"}, {2}},
        {"TAB before the count repeats once", {"LOOP\t3", "2", "END"}, {2}},
        {"LOOP 0AH after a space repeats no times", {"LOOP 0AH", "2", "END", "3"}, {3}},
        {"LOOP 11B after a space is decimal 11", {"LOOP 11B", "2", "END"}, Steps(11, 2)},
        {"LOOP11B without a space is binary 3", {"LOOP11B", "2", "END"}, {2, 2, 2}},
        {"LOOP $A hex count", {"LOOP $A", "2", "END"}, Steps(10, 2)},
        {"a lone 0 is a step", {"0"}, {0}},
        {"steps keep the low 8 bits", {"300", "256", "$FFFFFFFF", "0x1FF"}, {44, 0, 255, 255}},
        {"every notation of 14", {"1110B", "0EH", "$0E", "0x0e", "14"}, {14, 14, 14, 14, 14}},
        {"0b at the start of a step line reads 0", {"0B1110"}, {0}},
        {"lower case", {"loop 2", "1110b", "end"}, {14, 14}},
        {"comment after the count is cut", {"LOOP 4\t; four times", "1", "END"}, {1, 1, 1, 1}},
        {"comment lines, blank lines and text add nothing",
         {"; note", "", "   ", "hello", "1 ; one", "-5"},
         {1}},
        {"a comment can hide a step", {";1", "2"}, {2}},
        {"indentation and control characters are trimmed",
         {"\t\x01 LOOP 2\x1F", "  3\t", "\tEND\t"},
         {3, 3}},
        {"trailing text after a number is ignored", {"12X", "5 apples"}, {12, 5}},
        {"a LOOP inside LOOP 0 keeps nothing",
         {"LOOP 0", "LOOP 2147483647", "LOOP 2147483647", "1"},
         {}},
        {"an empty block repeated 2147483647 times",
         {"LOOP 2147483647", "LOOP 2147483647", "END", "END", "7"},
         {7}},
        {"an empty pattern", {""}, {}},
        {"steps around an inner block repeat with it",
         {"LOOP 2", "1", "LOOP 3", "2", "END", "3", "END"},
         {1, 2, 2, 2, 3, 1, 2, 2, 2, 3}},
        {"sibling blocks repeat only their own steps",
         {"1", "LOOP 2", "2", "END", "LOOP 3", "3", "END"},
         {1, 2, 2, 3, 3, 3}},
        {"a LOOP 0 inside a repeated block drops only its own steps",
         {"LOOP 2", "1", "LOOP 0", "2", "LOOP 3", "4", "END", "END", "3", "END"},
         {1, 3, 1, 3}},
        {"a deep chain of LOOP 1 levels around a big LOOP", DeepChain(2000, "LOOP 1048576"),
         Concat(Concat(Steps(2000, 2), Steps(1048576, 1)), {3})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> text{"*4 test"};
        text.insert(text.end(), c.body.begin(), c.body.end());
        PlaybackState state = MarkedState();
        EXPECT_EQ(CompilePattern(VectorLines(text), 0, state), 0);
        // The marks of MarkedState must be gone even where no steps are expected: an empty pattern
        // still clears the old one.
        EXPECT_EQ(state.pattern, c.expected);
        EXPECT_EQ(state.lampCount, 4);
    }
}

// One digit is taken, so *12 means 1 lamp and the 2 is not part of the count. 0 is accepted as
// well.
TEST(CompilePattern, TakesOneDigitAfterTheStarAsTheLampCount)
{
    struct Case {
        const char* name;
        std::string title;
        int lamps;
    };
    const Case cases[] = {
        {"digit then more digits", "*12", 1},
        {"zero", "*0", 0},
        {"nine, lower-case name", "*9abc", 9},
        {"digit then a comment", "*3;x", 3},
        {"digit then a double-byte name",
         "*6-4\x93\x94"
         "2\x96\xC5",
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState state = MarkedState();
        // The step line is needed: a title on the last line counts as nothing to compile and gives
        // -1.
        EXPECT_EQ(CompilePattern(VectorLines({c.title, "1"}), 0, state), 0);
        EXPECT_EQ(state.lampCount, c.lamps);
        EXPECT_EQ(state.pattern, Steps{1});
    }
}

// The result -1 goes with an untouched state. A bare star on the last line belongs here too: it
// gives -1, while the same star with a line after it raises an error for the missing digit.
TEST(CompilePattern, ChangesNothingWhenThereIsNothingToCompile)
{
    struct Case {
        const char* name;
        std::vector<std::string> text;
        int start;
    };
    const Case cases[] = {
        {"no title at all", {"LOOP 2", "1", "END"}, 0},
        {"no title after the start", {"*4", "1", "2"}, 1},
        {"start past the end", {"*4", "1"}, 2},
        {"title on the last line", {"1", "*4"}, 0},
        {"title without a digit on the last line", {"1", "*"}, 0},
        {"an indented title is not a title", {"  *4", "1"}, 0},
        {"empty text", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState state = MarkedState();
        EXPECT_EQ(CompilePattern(VectorLines(c.text), c.start, state), -1);
        EXPECT_EQ(state.pattern, (Steps{0xEE, 0xEE, 0xEE}));
        EXPECT_EQ(state.lampCount, 77);
    }
}

TEST(CompilePattern, ExpandsExactlyTheLargestAllowedPattern)
{
    PlaybackState state;
    // 4096 * 2048 * 2 steps = 16777216, exactly kMaxPatternSteps, so one step more would be
    // refused.
    const VectorLines lines({"*1", "LOOP 4096", "LOOP 2048", "1", "0", "END", "END"});
    ASSERT_EQ(CompilePattern(lines, 0, state), 0);
    ASSERT_EQ(state.pattern.size(), static_cast<std::size_t>(kMaxPatternSteps));
    EXPECT_EQ(state.pattern[0], 1);
    EXPECT_EQ(state.pattern[1], 0);
    EXPECT_EQ(state.pattern[kMaxPatternSteps - 2], 1);
    EXPECT_EQ(state.pattern[kMaxPatternSteps - 1], 0);
}

TEST(CompilePattern, RecompilingIntoOneStateReplacesTheSteps)
{
    const VectorLines lines({"*1 big", "LOOP 8388608", "1", "2", "END", "*2 small", "3", "4"});
    PlaybackState state;
    ASSERT_EQ(CompilePattern(lines, 0, state), 0);
    ASSERT_EQ(state.pattern.size(), 16777216u);
    ASSERT_EQ(CompilePattern(lines, 1, state), 5);
    EXPECT_EQ(state.pattern, (Steps{3, 4}));
    // Clearing a vector keeps its capacity, so the compiler has to release the 16 MiB by other
    // means. 1 MiB is a loose bound for two steps.
    EXPECT_LT(state.pattern.capacity(), 1u << 20) << "the big sequence's memory is kept";
    ASSERT_EQ(CompilePattern(lines, 0, state), 0);
    EXPECT_EQ(state.pattern.size(), 16777216u);
    EXPECT_EQ(state.pattern[16777215], 2);
}

// A compiler that called itself for each level would need 100000 nested calls and could run out of
// stack.
TEST(CompilePattern, CompilesDeepNestingWithoutRecursion)
{
    constexpr int kDepth = 100000;
    std::vector<std::string> text{"*2 deep"};
    // A bare "loop" runs its block once, like "LOOP 1", so the step 3 comes out once whatever the
    // depth.
    for (int i = 0; i < kDepth; ++i) text.push_back(i % 2 ? "loop" : "LOOP 1");
    text.push_back("3");
    for (int i = 0; i < kDepth; ++i) text.push_back("END");
    text.push_back("1");
    PlaybackState state;
    ASSERT_EQ(CompilePattern(VectorLines(text), 0, state), 0);
    EXPECT_EQ(state.pattern, (Steps{3, 1}));
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> text;
    int line;           // 1-based line the error must name
    bool stateChanged;  // LampCount stored and Pattern emptied before the error
};

// The lamp digit is checked before anything is stored, so a bad title leaves the state as it was.
// By the time a body line can fail, the lamp count is in place and the old pattern is gone, and no
// partly built steps stay behind.
TEST(CompilePatternErrors, NameTheLineAndLeaveTheStateAsDocumented)
{
    const std::string big = "LOOP 2147483647";
    const ErrorCase cases[] = {
        {"star alone", {"1", "*", "1"}, 2, false},
        {"letter after the star", {"1", "*A pattern", "1"}, 2, false},
        {"space after the star", {"* 4", "1"}, 1, false},
        {"comment right after the star", {"*;4", "1"}, 1, false},
        {"double-byte character after the star", {"*\x83~", "1"}, 1, false},
        {"oversize H step", {"*3", "1", "  123456789H ; big"}, 3, true},
        {"oversize H count right after LOOP", {"*3", "LOOP123456789H", "1", "END"}, 2, true},
        {"oversize H step inside LOOP 0", {"*3", "LOOP 0", "100000000H", "END"}, 3, true},
        {"two huge nested LOOPs name the inner one", {"*3", big, big, "1", "END", "END"}, 3, true},
        {"a count that overflows the limit", {"*3", "LOOP 16777216", "1", "2", "END"}, 2, true},
        {"limit crossed by the outer LOOP",
         {"*3", "LOOP 4097", "LOOP 4096", "1", "END", "END"},
         2,
         true},
        {"limit crossed by steps after a full block",
         {"*3", "LOOP 16777216", "1", "END", "LOOP 1", "2", "END"},
         5,
         true},
        {"unclosed huge LOOPs at the end of the text",
         {"*3", "LOOP 65536", "LOOP 65536", "1"},
         2,
         true},
        // Each LOOP 1 block would hold nearly 16 Mi steps of its own; the second expansion
        // must be refused where it is made, not after every level has taken its memory.
        {"the limit counts the steps held by every open block",
         {"*3", "LOOP 1", "LOOP 16777215", "1", "END", "LOOP 1", "LOOP 16777215", "1", "END", "END",
          "END"},
         7,
         true},
        {"a step before a nested block counts toward the limit",
         {"*3", "1", "LOOP 1", "LOOP 16777216", "1", "END", "END"},
         4,
         true},
        {"a LOOP 1 closing over a full sequence is refused at its own line",
         {"*3", "LOOP 16777216", "1", "END", "LOOP 1", "LOOP 1", "2", "END", "END"},
         6,
         true},
        {"a deep chain of LOOP 1 levels names the LOOP that passes the limit",
         WithTitle("*3", DeepChain(2000, "LOOP 16777216")), 4002, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlaybackState state = MarkedState();
        try {
            CompilePattern(VectorLines(c.text), 0, state);
            ADD_FAILURE() << "no PatternError";
        } catch (const PatternError& e) {
            // c.line is 1-based like LineNumber(), while the text vector and Info().line count
            // from 0.
            const std::string& raw = c.text[static_cast<std::size_t>(c.line - 1)];
            EXPECT_EQ(e.LineNumber(), c.line);
            EXPECT_EQ(e.Info().line, c.line - 1);
            // The line text is UTF-8: the CP932 line is converted for display.
            EXPECT_EQ(e.Info().lineText, Cp932ToUtf8(raw));
        }
        if (c.stateChanged) {
            EXPECT_EQ(state.lampCount, 3);
            EXPECT_TRUE(state.pattern.empty());
        } else {
            EXPECT_EQ(state.lampCount, 77);
            EXPECT_EQ(state.pattern, (Steps{0xEE, 0xEE, 0xEE}));
        }
    }
}

TEST(CompilePatternErrors, RefusesAnExpansionThatDoublesPastTheLimitDeepInside)
{
    // Each level doubles the innermost step; the 25th level from the inside would pass 16 Mi.
    constexpr int kDepth = 100000;
    std::vector<std::string> text{"*1"};
    for (int i = 0; i < kDepth; ++i) text.push_back("LOOP 2");
    // No ENDs follow, so the end of the text has to close the blocks, from the inside out.
    text.push_back("1");
    PlaybackState state;
    try {
        CompilePattern(VectorLines(text), 0, state);
        ADD_FAILURE() << "no PatternError";
    } catch (const PatternError& e) {
        EXPECT_EQ(e.LineNumber(), kDepth + 1 - 24);
        EXPECT_EQ(e.Kind(), ErrorKind::TooManySteps);
        EXPECT_EQ(e.Info().limit, 16777216);
    }
}

TEST(PatternError, CarriesKindLineAndText)
{
    PlaybackState state;
    try {
        // The search skips the line "x" but still counts it, so the title is at index 1.
        CompilePattern(VectorLines({"x", "*A...", "1"}), 0, state);
        FAIL() << "no PatternError";
    } catch (const PatternError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::LampDigit);
        EXPECT_EQ(e.Info().line, 1);
        EXPECT_EQ(e.Info().lineText, "*A...");
    }
}

// The comment is cut before the trim, so the blank in front of the semicolon goes too. The work is
// done on bytes: a double-byte character whose second byte is a to z is changed as well, so the
// result suits parsing, not display. Error texts hold the raw line instead.
TEST(ProcessLine, CutsTheCommentTrimsAndUpperCasesAsciiBytes)
{
    const struct {
        const char* name;
        std::string raw;
        std::string processed;
    } cases[] = {
        {"comment cut at the first semicolon", "loop 2 ; a;b", "LOOP 2"},
        {"control characters and spaces trimmed", "\x01\t x \x1F\r", "X"},
        {"inner blanks kept", "a \tb", "A \tB"},
        {"trail bytes a-z are upper-cased too",
         "\x83"
         "a\x83~",
         "\x83"
         "A\x83~"},
        {"high bytes kept", "\x80\xFF", "\x80\xFF"},
        {"only a comment", ";x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessLine(c.raw), c.processed);
    }
}

// A break ends a line, so text that ends in one has no empty line after it. CR LF counts as one
// break, LF CR as two.
TEST(ByteLines, SplitsAFileIntoLines)
{
    using namespace std::string_literals;
    // The s suffix keeps zero bytes that a conversion from a plain literal would cut off. In the
    // last case the second byte of a double-byte character is a backslash, right before CR LF, and
    // must stay in the line.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "a\r\nb", {"a", "b"}},
        {"lone CR and lone LF", "a\rb\nc", {"a", "b", "c"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"a final break adds no line", "a\r\n", {"a"}},
        {"two final breaks give one empty line", "a\r\n\r\n", {"a", ""}},
        {"a lone break is one empty line", "\r\n", {""}},
        {"empty text has no lines", "", {}},
        {"a zero byte is a byte of its line", "a\r\nb\0c\r\nd"s, {"a", "b\0c"s, "d"}},
        {"a zero byte after a break", "a\n\0b"s, {"a", "\0b"s}},
        {"double-byte characters kept", "*4\x83~\x95\\\r\n1", {"*4\x83~\x95\\", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteLines lines(c.bytes);
        std::vector<std::string> got;
        for (int i = 0; i < lines.Count(); ++i) got.push_back(lines.Line(i));
        EXPECT_EQ(got, c.lines);
    }
}

TEST(ByteLines, CompilesTheDefaultTextAsAFile)
{
    const ByteLines lines(testdata::DefaultText() + "\r\n");
    ASSERT_EQ(lines.Count(), 64);
    PlaybackState state;
    EXPECT_EQ(CompilePattern(lines, 32, state), 47);
    EXPECT_EQ(state.pattern.size(), 16u);
}

TEST(AppendRepeated, CopiesTheBlockCountTimesAfterWhatIsThere)
{
    // An empty block with a count of 10^12 has to return at once; a loop over the count would seem
    // to hang. Counts of 5 and 7 next to 8 would expose a copy by doubling that mishandled the
    // remainder.
    const struct {
        const char* name;
        Steps start;
        Steps block;
        std::int64_t count;
        Steps expected;
    } cases[] = {
        {"zero times", {9}, {1, 2}, 0, {9}},
        {"negative count", {9}, {1, 2}, -3, {9}},
        {"empty block", {9}, {}, 1000000000000, {9}},
        {"odd count after existing steps", {9}, {1, 2}, 5, {9, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}},
        {"power of two", {}, {7}, 8, Steps(8, 7)},
        {"three-step block seven times", {}, {1, 2, 3}, 7, Repeat({1, 2, 3}, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Steps seq = c.start;
        AppendRepeated(seq, c.block, c.count);
        EXPECT_EQ(seq, c.expected);
    }
}

// The blanks and hyphens dropped in front of the name include the full-width ones, \x81\x40 and
// \x81\x7C. Just one digit goes, so "*6 4-2" leaves "4-2", and the hyphen inside it stays.
TEST(PatternNameTest, DropsStarDigitAndTheSeparatorsAfterIt)
{
    const struct {
        const char* name;
        std::string titleLine;  // CP932
        std::string expected;
    } cases[] = {
        {"digit then name", "*4\x83~\x83" "d\x83\x8C\x83J", "\x83~\x83" "d\x83\x8C\x83J"},
        {"hyphen after the digit", "*4-\x82Q\x93\x94", "\x82Q\x93\x94"},
        {"full-width hyphen and space", "*4\x81\x7C\x81\x40name", "name"},
        {"blanks around", "*2   chase \t ", "chase"},
        {"no digit", "*Xbad", "Xbad"},
        {"a hyphen inside stays", "*6 4-2", "4-2"},
        {"only the title mark", "*", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PatternName(c.titleLine), c.expected);
    }
}

}  // namespace
}  // namespace blinkcheck
