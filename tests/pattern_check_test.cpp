/*
 * Tests the pass that checks a whole pattern text. CheckPatternFile takes the bytes of a file and
 * CheckPatterns a LineSource; both hand PatternCheck results to a callback, and CheckTally sums
 * them up. CountPattern works out the number of steps without expanding them, so the largest test
 * runs it and the capped compile against CompilePattern on random texts and demands the same
 * title, lamp count, steps or error. The others cover the step limit, the search for zero bytes,
 * progress reports and the Japanese summary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "JapaneseMessages.h"
#include "PatternCheck.h"
#include "PatternCompiler.h"

namespace blinkcheck {
namespace {

struct Seen {
    int titleLine;
    bool failed;
    bool warning;
    ErrorKind kind;
};

// CheckPatternFile over bytes, with every result counted and kept.
CheckTally CheckBytes(const std::string& bytes, std::vector<Seen>* seen = nullptr)
{
    CheckTally tally;
    CheckPatternFile(bytes, [&](const PatternCheck& c) {
        tally.Add(c);
        if (seen != nullptr) {
            // A warning wins over a fault. With neither, kind gets FileRead as a filler, so kind
            // means something only where failed or warning is set.
            const ErrorInfo* info = c.warning != nullptr ? c.warning : c.fault;
            seen->push_back({c.titleLine, c.fault != nullptr, c.warning != nullptr,
                             info != nullptr ? info->kind : ErrorKind::FileRead});
        }
    });
    return tally;
}

TEST(CheckTally, CountsPatternsAndFailuresButNotTheZeroByte)
{
    // Texts with zero bytes are built with an explicit length, because the plain conversion from a
    // literal would stop at the first one. A title such as "*X b", with no digit after the star,
    // counts both as a pattern and as failing.
    const struct {
        const char* name;
        std::string text;
        std::int64_t patterns;
        std::int64_t failing;
        std::int64_t warnings;
    } cases[] = {
        {"empty text", "", 0, 0, 0},
        {"one good, one bad", "*4 a\r\n1\r\n*X b\r\n1\r\n", 2, 1, 0},
        {"a title on the last line is a pattern, warned of", "*4 a\r\n1\r\n*4 last", 2, 0, 1},
        {"a zero byte is a warning, and the text goes on",
         std::string("*4 a\r\n1\r\nx\0y\r\n*X b\r\n1\r\n", 23), 2, 1, 1},
        // and the first pattern, whose one line is a zero byte, has no steps
        {"only the first zero byte is warned of", std::string("*4 a\0\r\n\0\r\n*4 b\r\n1\0", 18), 2,
         0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckTally tally = CheckBytes(c.text);
        EXPECT_EQ(tally.patterns, c.patterns);
        EXPECT_EQ(tally.failing, c.failing);
        EXPECT_EQ(tally.warnings, c.warnings);
    }
}

TEST(CheckPatternFile, WarnsOfTheFirstZeroByteAtItsLineBeforeItsPattern)
{
    std::vector<Seen> seen;
    CheckBytes(std::string("*4 a\r\n1\r\n*X\0\r\n1\0\r\n", 17), &seen);
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(seen[0].titleLine, 0);
    EXPECT_FALSE(seen[0].failed);
    EXPECT_EQ(seen[1].titleLine, 2);
    EXPECT_TRUE(seen[1].warning);
    EXPECT_EQ(seen[1].kind, ErrorKind::ZeroByte);
    EXPECT_EQ(seen[2].titleLine, 2);
    EXPECT_EQ(seen[2].kind, ErrorKind::LampDigit);
}

TEST(CheckTally, JapaneseSummaryWordsTheTally)
{
    CheckTally none;
    EXPECT_EQ(ja::CheckSummary(none), "パターンがありません。");
    CheckTally clean{3, 0, 0};
    EXPECT_EQ(ja::CheckSummary(clean), "パターン 3 個、エラーはありません。");
    // The fields are patterns, failing and warnings, in that order. The wording groups large
    // numbers by ten thousand, so 12000 becomes 1万2000, and a warning adds a sentence of its own.
    CheckTally mixed{12000, 2, 1};
    EXPECT_EQ(ja::CheckSummary(mixed),
              "パターン 1万2000 個のうち、2 個にエラーがあります。警告が 1 件あります。");
}

// Lets a test fill the lines directly. It leaves FirstZeroByteLine to LineSource, and the
// zero-byte test relies on that to reach the general search.
class TextLines : public LineSource {
public:
    std::vector<std::string> lines;
    int Count() const override { return static_cast<int>(lines.size()); }
    std::string Line(int index) const override { return lines.at(static_cast<std::size_t>(index)); }
};

// A random pattern text: titles good and bad, nested and unclosed loops with counts of
// every kind (none, unreadable, 0 or less, large enough to pass the step limit alone or
// only together), stray ENDs, steps, literals too large for 32 bits, comments, blanks.
std::vector<std::string> RandomText(std::mt19937& random)
{
    static const char* const kTitles[] = {"*4 a", "*1", "*8 name ; c",   "*", "*X",
                                          "* 3",  "*9", "  *2 indented", "*0"};
    // The blank in front keeps suffixes from being read: 10H is 10, 1000B is 1000, and 123456789H
    // is decimal 123456789, which passes the step limit instead of failing as a literal. Two
    // nested 65536 pass the limit together, while 16777216 around one step just meets it.
    static const char* const kCounts[] = {
        "",       " 0",          " -1",         " 1",        " 2",      " 3",    " 255",
        " 4096",  " 4097",       " 65536",      " x",        " $10",    " 0x10", " 10H",
        " 1000B", " 2147483647", " 123456789H", " 16777216", " 8388608"};
    // Here 123456789H starts the line, so it is read as hex and raises the error for oversize
    // literals.
    static const char* const kSteps[] = {"1",    "0EH", "$FF",         "1110B",   "7 ; seven",
                                         "abc",  "",    "; a comment", " 12 ",    "123456789H",
                                         "0x1B", "2a",  "\t5",         "\x81\x40"};
    std::vector<std::string> text;
    const int length = std::uniform_int_distribution<int>(1, 28)(random);
    std::uniform_int_distribution<int> kind(0, 99);
    for (int i = 0; i < length; ++i) {
        // Of 100 values of k, 8 give titles, 30 LOOPs, 20 ENDs and 42 steps or other text. LOOPs
        // outnumber ENDs, so blocks left open are common.
        const int k = kind(random);
        auto pick = [&](const auto& table) {
            return std::string(
                table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(random)]);
        };
        if (i == 0 || k < 8) {
            text.push_back(pick(kTitles));
        } else if (k < 38) {
            text.push_back((k % 5 == 0 ? "loop" : "LOOP") + pick(kCounts));
        } else if (k < 58) {
            text.push_back(k % 7 == 0 ? "end ; closes" : "END");
        } else {
            text.push_back(pick(kSteps));
        }
    }
    return text;
}

// CompilePattern's outcome and CountPattern's, as one comparable record.
struct Outcome {
    // -1 means no pattern was found. It also stays -1 after a throw, since the assignment is then
    // skipped.
    int index = -1;
    int lampCount = 0;
    std::int64_t steps = 0;
    bool failed = false;
    ErrorInfo error;
};

// Error fields are compared when both runs failed, and counts when the compile found a pattern.
// With an index of -1 the counts may be left over from an earlier compile and mean nothing.
void ExpectSame(const Outcome& compiled, const Outcome& counted)
{
    EXPECT_EQ(counted.failed, compiled.failed);
    EXPECT_EQ(counted.index, compiled.index);
    if (compiled.failed && counted.failed) {
        EXPECT_EQ(counted.error.kind, compiled.error.kind);
        EXPECT_EQ(counted.error.line, compiled.error.line);
        EXPECT_EQ(counted.error.lineText, compiled.error.lineText);
        EXPECT_EQ(counted.error.value, compiled.error.value);
        EXPECT_EQ(counted.error.limit, compiled.error.limit);
        EXPECT_EQ(counted.error.text, compiled.error.text);
    } else if (!compiled.failed && compiled.index >= 0) {
        EXPECT_EQ(counted.lampCount, compiled.lampCount);
        EXPECT_EQ(counted.steps, compiled.steps);
    }
}

TEST(CountPattern, AgreesWithTheCompilerOnRandomTexts)
{
    // The fixed seed repeats the generator's numbers, but the standard leaves the method of
    // uniform_int_distribution to the library, so texts can differ between platforms. The totals
    // at the end guard against a mix that misses the error cases.
    std::mt19937 random(20261217);
    PlaybackState state;
    int failures = 0;
    int overLimit = 0;
    for (int round = 0; round < 4000; ++round) {
        TextLines lines;
        lines.lines = RandomText(random);
        for (int start = 0; start < lines.Count(); ++start) {
            if (start > 0 && !IsTitleLine(lines.lines[static_cast<std::size_t>(start)])) continue;
            Outcome compiled;
            try {
                compiled.index = CompilePattern(lines, start, state);
                compiled.lampCount = state.lampCount;
                compiled.steps = static_cast<std::int64_t>(state.pattern.size());
            } catch (const PatternError& e) {
                compiled.failed = true;
                compiled.error = e.Info();
            }
            // With a cap, the compile gives up on a longer pattern, before any error after it.
            constexpr std::int64_t kCap = 64;
            PlaybackState capped;
            Outcome withCap;
            bool gaveUp = false;
            try {
                withCap.index = CompilePatternWithin(lines, start, capped, kCap);
                withCap.lampCount = capped.lampCount;
                withCap.steps = static_cast<std::int64_t>(capped.pattern.size());
            } catch (const PatternError& e) {
                withCap.failed = true;
                withCap.error = e.Info();
            } catch (const StepCapReached&) {
                gaveUp = true;
            }
            Outcome counted;
            PatternCount count;
            try {
                counted.index = CountPattern(lines, start, count);
                counted.lampCount = count.lampCount;
                counted.steps = count.stepCount;
            } catch (const PatternError& e) {
                counted.failed = true;
                counted.error = e.Info();
            }
            failures += compiled.failed ? 1 : 0;
            overLimit += compiled.failed && compiled.error.kind == ErrorKind::TooManySteps;
            std::string shown;
            for (const std::string& line : lines.lines) shown += line + "\n";
            SCOPED_TRACE("from line " + std::to_string(start) + " of:\n" + shown);
            ExpectSame(compiled, counted);
            if (gaveUp) {
                // Giving up is right only if the full compile went past 64 steps or failed. The
                // steps gathered so far must be gone, so that a caller can't take a part for the
                // whole.
                EXPECT_TRUE(compiled.failed || compiled.steps > kCap);
                EXPECT_TRUE(capped.pattern.empty());
            } else {
                ExpectSame(compiled, withCap);
                EXPECT_LE(withCap.steps, kCap);
                if (!compiled.failed && compiled.index >= 0) {
                    EXPECT_EQ(capped.pattern, state.pattern);
                }
            }
            // Stops at the first difference, whose trace already shows the text; later rounds
            // would bury it.
            if (::testing::Test::HasFailure()) return;
        }
    }
    // The texts reach every outcome, the step limit included.
    EXPECT_GT(failures, 100);
    EXPECT_GT(overLimit, 20);
}

TEST(CountPattern, PassesTheLimitWhereTheCompilerDoes)
{
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int errorLine;  // -1: no error
        std::int64_t steps;
    } cases[] = {
        {"exactly the limit",
         {"*1", "LOOP 4096", "LOOP 4096", "1", "END", "END"},
         -1,
         kMaxPatternSteps},
        {"one step past it, on the step",
         {"*1", "LOOP 4096", "LOOP 4096", "1", "END", "END", "1"},
         6,
         0},
        {"past it on closing the outer loop",
         {"*1", "LOOP 4097", "LOOP 4096", "1", "END", "END"},
         1,
         0},
        {"an unclosed loop closed by the next title",
         {"*1", "LOOP 2147483647", "1", "*2", "1"},
         1,
         0},
        {"a loop of 0 keeps nothing inside",
         {"*1", "LOOP 0", "LOOP 2147483647", "1", "END", "END", "1"},
         -1,
         1},
        {"an END without LOOP ends the pattern", {"*1", "1", "END", "LOOP 2147483647", "1"}, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLines lines;
        lines.lines = c.lines;
        PatternCount count;
        try {
            EXPECT_EQ(CountPattern(lines, 0, count), 0);
            EXPECT_EQ(c.errorLine, -1);
            EXPECT_EQ(count.stepCount, c.steps);
        } catch (const PatternError& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::TooManySteps);
            EXPECT_EQ(e.Info().line, c.errorLine);
        }
    }
}

// The first pattern gives 1, 2 three times, below the cap of 1024, so its steps are handed over.
// The second has 16777216, so steps is null and the number alone arrives.
TEST(CheckPatterns, HandsTheStepsOfPatternsUpToTheCapAndCountsTheRest)
{
    TextLines lines;
    lines.lines = {"*2 short", "LOOP 3", "01B", "10B", "END",     "*2 long", "LOOP 4096",
                   "LOOP 4096", "1",     "END", "END", "*2 bad", "1",       "123456789H"};
    struct Result {
        std::int64_t steps;
        StepBytes compiled;
        bool handed;
        bool failed;
    };
    std::vector<Result> seen;
    CheckPatterns(
        lines,
        [&](const PatternCheck& c) {
            // handed tells a null steps pointer from a pattern without steps; both leave an empty
            // StepBytes.
            seen.push_back({c.stepCount, c.steps != nullptr ? *c.steps : StepBytes{},
                            c.steps != nullptr, c.fault != nullptr});
        },
        {}, 1024);
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_TRUE(seen[0].handed);
    EXPECT_EQ(seen[0].compiled, (StepBytes{1, 2, 1, 2, 1, 2}));
    EXPECT_FALSE(seen[1].handed);  // counted, never expanded
    EXPECT_EQ(seen[1].steps, kMaxPatternSteps);
    EXPECT_TRUE(seen[2].failed);
}

TEST(LineSource, FindsTheFirstLineWithAZeroByte)
{
    const struct {
        std::string bytes;
        int line;
    } cases[] = {
        {"*1\r\n1\r\n", -1},
        {std::string("*1\r\n1\0\r\n\0", 10), 1},
        {std::string("\0", 1), 0},
        {std::string("a\rb\nc\r\n\0", 8), 3},
        {std::string("a\r\n\r\n\0x", 7), 2},
    };
    for (const auto& c : cases) {
        // PrintToString escapes the zero bytes and line breaks, which would garble the trace as
        // they are.
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        const ByteLines bytes(c.bytes);
        EXPECT_EQ(bytes.FirstZeroByteLine(), c.line);
        TextLines lines;  // the same lines through the search every source has
        for (int i = 0; i < bytes.Count(); ++i) lines.lines.push_back(bytes.Line(i));
        EXPECT_EQ(lines.FirstZeroByteLine(), c.line);
    }
}

TEST(CheckPatterns, ReportsProgressAndStopsWhenTold)
{
    TextLines lines;
    for (int i = 0; i < 10000; ++i) lines.lines.push_back(i % 2 == 0 ? "*1" : "1");
    std::vector<int> done;
    int patterns = 0;
    const auto count = [&](const PatternCheck&) { ++patterns; };
    EXPECT_TRUE(CheckPatterns(lines, count, [&](int d, int total) {
        EXPECT_EQ(total, 10000);
        done.push_back(d);
        return true;
    }));
    EXPECT_EQ(patterns, 5000);
    // Asks for a report besides the first and the last, and keeps front() and back() valid.
    ASSERT_GE(done.size(), 3U);
    EXPECT_EQ(done.front(), 0);
    EXPECT_EQ(done.back(), 10000);
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));

    patterns = 0;
    // The callback agrees just to the report at 0, so the first one after that stops the check
    // before the 5000 patterns are through.
    EXPECT_FALSE(CheckPatterns(lines, count, [](int d, int) { return d == 0; }));
    EXPECT_LT(patterns, 5000);
}

}  // namespace
}  // namespace blinkcheck
