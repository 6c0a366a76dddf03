/*
 * Checks the reader that tells what a pattern line is and where its number stands, along with the
 * code that compiles, counts, maps, finds and rewrites on the same lines. Fixed tables pin down
 * single lines. After them, random texts are compiled both by the program and by a simple
 * reference kept here, which copies each processed line and reads from the copy, and the two must
 * agree on steps, lines and errors. The random lines come from seeded generators, so a failing
 * round can be met again by running the test once more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "LiteralText.h"
#include "NumberReader.h"
#include "PatternCompiler.h"
#include "PatternLine.h"
#include "ShiftJis.h"
#include "StepMap.h"

namespace blinkcheck {
namespace {

// The commentBegin of a line that has no comment.
constexpr std::size_t kNone = std::string_view::npos;

// Offsets count bytes in the raw line, and each end is one past the last byte. For "  0eh ; c" the
// code is 2 to 5 and the comment starts at 6. The defaults let rows without a number stop after
// commentBegin.
struct LineCase {
    const char* name;
    std::string raw;
    LineKind kind;
    std::size_t codeBegin;
    std::size_t codeEnd;
    std::size_t commentBegin;
    NumberRead read = NumberRead::None;
    std::size_t numberBegin = 0;
    std::size_t numberEnd = 0;
    Notation notation = Notation::Decimal;
    std::int32_t value = 0;
};

// The rows show where position matters. As a step 0b11 ends at its B and is binary 0, while after
// LOOP and a space it is a prefix literal with the value 3. LOOP10B is binary 2, but LOOP 10B is
// decimal 10 and its number ends before the B. A LOOP without a readable count is still a Loop
// line, whereas a step without a number becomes Nothing.
TEST(ReadPatternLine, SaysWhatALineIsAndWhereItsNumberStands)
{
    using K = LineKind;
    using N = Notation;
    constexpr NumberRead kRead = NumberRead::Read;
    constexpr NumberRead kNo = NumberRead::None;
    constexpr NumberRead kLarge = NumberRead::TooLarge;
    // The row with a zero byte passes its length, since a string made from a plain literal would
    // stop at that byte.
    const LineCase cases[] = {
        {"title", "*4 name ; note", K::Title, 0, 7, 8},
        {"title after blanks still ends a body", "  *3x", K::Title, 2, 5, kNone},
        {"binary suffix step", "1110B", K::Step, 0, 5, kNone, kRead, 0, 5, N::BinarySuffix, 14},
        {"hex suffix step, indented, with a comment", "  0eh ; c", K::Step, 2, 5, 6, kRead, 2, 5,
         N::HexSuffix, 14},
        {"dollar step", "$0E", K::Step, 0, 3, kNone, kRead, 0, 3, N::Dollar, 14},
        {"0x step", "\t0x0e", K::Step, 1, 5, kNone, kRead, 1, 5, N::HexPrefix, 14},
        {"decimal step", "14", K::Step, 0, 2, kNone, kRead, 0, 2, N::Decimal, 14},
        {"0b11 as a step is the zero of 0B", "0b11", K::Step, 0, 4, kNone, kRead, 0, 2,
         N::BinarySuffix, 0},
        {"text after a number is not read", "12X", K::Step, 0, 3, kNone, kRead, 0, 2, N::Decimal,
         12},
        {"control bytes around the code are blanks", "\x01 7\x1f", K::Step, 2, 3, kNone, kRead, 2, 3,
         N::Decimal, 7},
        {"a zero byte inside ends the number", std::string("7\0x", 3), K::Step, 0, 3, kNone, kRead,
         0, 1, N::Decimal, 7},
        {"suffix H over 32 bits", "123456789h ; x", K::Step, 0, 10, 11, kLarge, 0, 10,
         N::HexSuffix, 0},
        {"LOOP count after a space", "LOOP 3", K::Loop, 0, 6, kNone, kRead, 5, 6, N::Decimal, 3},
        {"LOOP count in 0b notation", "loop 0b11 ; x", K::Loop, 0, 9, 10, kRead, 5, 9,
         N::BinaryPrefix, 3},
        {"LOOP count after spaces", "LOOP   $1f", K::Loop, 0, 10, kNone, kRead, 7, 10, N::Dollar,
         31},
        {"LOOP 10B after a space is decimal ten", "LOOP 10B", K::Loop, 0, 8, kNone, kRead, 5, 7,
         N::Decimal, 10},
        {"LOOP10B without a space is binary", "LOOP10B", K::Loop, 0, 7, kNone, kRead, 4, 7,
         N::BinarySuffix, 2},
        {"LOOP with a TAB reads no count", "LOOP\t3", K::Loop, 0, 6, kNone},
        {"bare LOOP", "  LOOP", K::Loop, 2, 6, kNone},
        {"LOOP count over 32 bits", "LOOP123456789H", K::Loop, 0, 14, kNone, kLarge, 4, 14,
         N::HexSuffix, 0},
        {"END", "END", K::End, 0, 3, kNone},
        {"any text after END", "endless ; x", K::End, 0, 7, 8},
        {"empty", "", K::Blank, 0, 0, kNone},
        {"blanks", " \t ", K::Blank, 3, 3, kNone},
        {"comment only", "  ; LOOP 3", K::Blank, 2, 2, 2},
        {"a word", "hello", K::Nothing, 0, 5, kNone},
        {"hex suffix starting with a letter", "FFH", K::Nothing, 0, 3, kNone},
        {"full-width digit", "\x82\x50", K::Nothing, 0, 2, kNone},
        {"minus sign", "-5", K::Nothing, 0, 2, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PatternLine line = ReadPatternLine(c.raw);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.codeBegin, c.codeBegin);
        EXPECT_EQ(line.codeEnd, c.codeEnd);
        EXPECT_EQ(line.commentBegin, c.commentBegin);
        EXPECT_EQ(line.read, c.read);
        // Without a number the number fields mean nothing and are not compared.
        if (c.read == kNo) continue;
        EXPECT_EQ(line.number.begin, c.numberBegin);
        EXPECT_EQ(line.number.end, c.numberEnd);
        EXPECT_EQ(line.number.notation, c.notation);
        // A number over 32 bits still has its place and notation, but no value to compare.
        if (c.read == kRead) {
            EXPECT_EQ(line.number.value, c.value);
        }
    }
}

// The text must be one literal with nothing but blanks around it, so 12X and 1110B; give no value.
// Unlike in a step, 0b1110 is read here as a prefix literal, 14, and not as the zero of 0B; a bare
// 0b still gives 0.
TEST(ReadWholeNumber, TakesOneLiteralOfEveryNotation)
{
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"1110B", 14},   {"0EH", 14},      {"11B", 3},         {"$0E", 14},   {"0x0E", 14},
        {"0b1110", 14},  {"14", 14},       {"  0eh ", 14},     {"255", 255},  {"300", 300},
        {"0", 0},        {"12X", {}},      {"0b", 0},         {"1110B;", {}}, {"", {}},
        {"1 2", {}},     {"FFH", {}},      {"123456789H", {}}, {"-1", {}},    {"0x", {}},
        {"LOOP 3", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadWholeNumber(c.text), c.value);
    }
}

// The reading as the compiler made it before the line reader: each line processed into a
// copy and read from it. Compiling, counting, the step map and the literal finder must
// agree with it on any text.
struct ReferenceCompile {
    // Stays -1 when no title is found, or when the title is the last line.
    int title = -1;
    int lampCount = 0;
    std::vector<std::uint8_t> steps;
    // Runs parallel to steps: entry s is the line that gave step s, repeated along with it by
    // loops.
    std::vector<int> stepLines;
    // Index of the line that ended the body, or the line count if the text ran out.
    int bodyEnd = 0;
    bool failed = false;
    // Has a meaning only when failed is set, like the two fields after it.
    ErrorKind kind = ErrorKind::FileRead;
    int errorLine = -1;
    std::string errorText;
};

// Small counts only: the random texts stay far below the step limit.
ReferenceCompile CompileAsBefore(const std::vector<std::string>& lines)
{
    ReferenceCompile out;
    const int count = static_cast<int>(lines.size());
    int title = 0;
    while (title < count && !(lines[static_cast<std::size_t>(title)].starts_with("*"))) ++title;
    // A title with no line after it counts as no pattern. The check also covers an empty text,
    // where count - 1 is -1.
    if (title >= count - 1) return out;
    out.title = title;
    const std::string head = ProcessLine(lines[static_cast<std::size_t>(title)]);
    // The circuit digit has to stand directly after the asterisk, so "*x" and a lone "*" both fail
    // here, before the body is looked at.
    if (head.size() < 2 || head[1] < '0' || head[1] > '9') {
        out.failed = true;
        out.kind = ErrorKind::LampDigit;
        out.errorLine = title;
        return out;
    }
    out.lampCount = head[1] - '0';
    struct Block {
        std::size_t start;
        std::int32_t count;
        bool discard;
    };
    // The first block stands for the body itself and is never closed. It lets open.back() work
    // outside loops, and a stack of size 1 means that no LOOP is open.
    std::vector<Block> open{{0, 1, false}};
    // Closes the innermost loop, at its END or, for loops still open, at the end of the body.
    auto closeInner = [&] {
        const Block inner = open.back();
        open.pop_back();
        if (inner.discard) return;
        // The steps are copied first because a vector must not be given a range of itself to
        // insert; growing it would invalidate the iterators.
        const std::vector<std::uint8_t> steps(out.steps.begin() + static_cast<long>(inner.start),
                                              out.steps.end());
        const std::vector<int> at(out.stepLines.begin() + static_cast<long>(inner.start),
                                  out.stepLines.end());
        // Starts at 1 because the first pass is already in the list.
        for (std::int32_t i = 1; i < inner.count; ++i) {
            out.steps.insert(out.steps.end(), steps.begin(), steps.end());
            out.stepLines.insert(out.stepLines.end(), at.begin(), at.end());
        }
    };
    // Lives outside the try block because the handler needs the failing line, and the normal way
    // out stores it as the body's end.
    int index = title + 1;
    try {
        for (; index < count; ++index) {
            const std::string p = ProcessLine(lines[static_cast<std::size_t>(index)]);
            // Tests the processed line, so an indented title ends the body here, although the
            // search above, which looks at raw lines, would not start a pattern at it.
            if (p.starts_with("*")) break;
            if (p.starts_with("END")) {
                // An END with no loop open ends the whole pattern; the lines behind it are not
                // read.
                if (open.size() == 1) break;
                closeInner();
            } else if (p.starts_with("LOOP")) {
                std::int32_t passes = 1;
                // Positions count from 1, so 5 is the character right after LOOP.
                std::int32_t pos = 5;
                ReadNumber(p, pos, passes);
                // A count of zero or less drops the body of the loop, and loops inside it inherit
                // this, whatever count they have themselves.
                open.push_back({out.steps.size(), passes, open.back().discard || passes <= 0});
            } else {
                std::int32_t value = 0;
                std::int32_t pos = 1;
                // The number is read before discard is looked at, so a literal that is too large
                // is an error even inside a LOOP 0.
                if (ReadNumber(p, pos, value) && !open.back().discard) {
                    // The cast keeps the low eight bits: 1111111111B is 1023 and is stored as 255.
                    out.steps.push_back(static_cast<std::uint8_t>(value));
                    out.stepLines.push_back(index);
                }
            }
        }
    } catch (const ConvertError& e) {
        out.failed = true;
        out.kind = e.Kind();
        out.errorLine = index;
        out.errorText = e.Info().text;
        return out;
    }
    while (open.size() > 1) closeInner();
    out.bodyEnd = index;
    return out;
}

// The list must not be empty, since its size is the divisor.
std::string Pick(std::mt19937& random, const std::vector<std::string>& from)
{
    return from[random() % from.size()];
}

// A line of any kind: keywords in either case, every notation, literals that do not read,
// blanks, comments and CP932 text.
std::string RandomLine(std::mt19937& random, int depth)
{
    // The empty string stands here twice, which makes a line without padding twice as likely as
    // one with any given blank.
    static const std::vector<std::string> kPads = {"", "", " ", "  ", "\t", "\x01"};
    static const std::vector<std::string> kSteps = {
        "1110B", "0eh", "$0E", "0x0e", "0b11", "0B2", "14", "007", "0", "FFH", "1BH", "10B",
        "12X", "$", "0x", "99999999999", "123456789H", "1111111111B", "\x82\x50", "hello", "-5",
        "255", "$FF", "0FFh", "10 B", "1e"};
    static const std::vector<std::string> kCounts = {
        " 2", " 3", " 0", " -1", " 0b11", " 0B10", " $2", " 0x3", "10B", " 1H", "", "\t2", "X",
        "  2", "123456789H", " 0b", "1"};
    static const std::vector<std::string> kComments = {"", "", " ; c", ";", " ; LOOP 3", ";1B"};
    const std::string pad = Pick(random, kPads);
    const std::string comment = Pick(random, kComments);
    switch (random() % 10) {
        case 0:
            // From three open loops on, the count is 1. The largest count in the list is 3, so a
            // step is repeated at most 3 x 3 x 3 = 27 times and the texts stay small.
            return pad + (random() % 2 != 0 ? "LOOP" : "loop") +
                   (depth < 3 ? Pick(random, kCounts) : " 1") + comment;
        case 1:
            return pad + (random() % 2 != 0 ? "END" : "end") + comment;
        case 2:
            return pad + comment;
        case 3:
            // One line in forty is a further title, which ends the pattern early; the rest of this
            // case goes on to become steps.
            if (random() % 4 == 0) return pad + "*" + std::to_string(random() % 10) + " t";
            [[fallthrough]];
        default:
            return pad + Pick(random, kSteps) + Pick(random, kPads) + comment;
    }
}

std::vector<std::string> RandomText(std::mt19937& random)
{
    static const std::vector<std::string> kTitles = {"*4 a", "*8b", "*1", "*x", "*", "*0 z"};
    std::vector<std::string> lines;
    if (random() % 4 == 0) lines.push_back(RandomLine(random, 0));
    lines.push_back(Pick(random, kTitles));
    // From 0 to 13 lines. With none, the title is usually the last line and no pattern is found.
    const int body = static_cast<int>(random() % 14);
    int depth = 0;
    for (int i = 0; i < body; ++i) {
        lines.push_back(RandomLine(random, depth));
        // The depth follows the processed line, the way the compiler sees it, because padding and
        // lower case also make a LOOP or END. An END too many leaves it at 0.
        const std::string p = ProcessLine(lines.back());
        if (p.starts_with("LOOP")) ++depth;
        if (p.starts_with("END") && depth > 0) --depth;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

TEST(PatternReading, AgreesWithTheReadingBeforeOnRandomTexts)
{
    std::mt19937 random(20261218);
    int stepped = 0;  // rounds that compiled to steps, and that failed: both kinds are met
    int failed = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::vector<std::string> text = RandomText(random);
        const std::string bytes = Joined(text);
        SCOPED_TRACE(Cp932ToUtf8(bytes));
        const ByteLines lines(bytes);
        const ReferenceCompile want = CompileAsBefore(text);

        PlaybackState state;
        // Declared outside the try block, since the handler counts the same text once more.
        PatternCount counted;
        try {
            const int title = CompilePattern(lines, 0, state);
            ASSERT_FALSE(want.failed);
            ASSERT_EQ(title, want.title);
            // Neither side found a pattern, so there is nothing further to compare.
            if (title < 0) continue;
            EXPECT_EQ(state.lampCount, want.lampCount);
            ASSERT_EQ(state.pattern, want.steps);
            stepped += state.pattern.empty() ? 0 : 1;
            ASSERT_EQ(CountPattern(lines, 0, counted), want.title);
            EXPECT_EQ(counted.stepCount, static_cast<std::int64_t>(want.steps.size()));
            const auto map = StepMap::Build(lines, 0);
            ASSERT_TRUE(map.has_value());
            EXPECT_EQ(map->BodyEnd(), want.bodyEnd);
            EXPECT_EQ(map->Steps(), want.steps);
            for (std::size_t s = 0; s < want.steps.size(); ++s) {
                ASSERT_EQ(map->LineOfStep(static_cast<std::int64_t>(s)), want.stepLines[s]);
            }
        } catch (const PatternError& e) {
            // Must stop the test on a mismatch: without a failure in the reference, errorLine is
            // -1 and would index outside the text below.
            ASSERT_TRUE(want.failed) << e.what();
            ++failed;
            EXPECT_EQ(e.Kind(), want.kind);
            EXPECT_EQ(e.Info().line, want.errorLine);
            EXPECT_EQ(e.Info().text, want.errorText);
            EXPECT_EQ(e.Info().lineText,
                      Cp932ToUtf8(text[static_cast<std::size_t>(want.errorLine)]));
            // Counting and the step map read the lines on their own, so they have to refuse the
            // same text too.
            EXPECT_THROW(CountPattern(lines, 0, counted), PatternError);
            EXPECT_THROW(StepMap::Build(lines, 0), PatternError);
        }
    }
    // Guards against an empty success: if the generator drifted to texts that nearly always fail,
    // or never do, the comparisons above would say little.
    EXPECT_GT(stepped, 5000);
    EXPECT_GT(failed, 1000);
}

// What a line is, its number and where the number ends, as the processed line and the
// number reader say.
TEST(PatternReading, EachLineAgreesWithTheProcessedLineAndTheNumberReader)
{
    std::mt19937 random(7);
    for (int round = 0; round < 50000; ++round) {
        // A depth of 3 limits LOOP lines to the count 1, so the other depths are needed to meet
        // the full list of counts.
        const std::string raw = RandomLine(random, static_cast<int>(random() % 4));
        SCOPED_TRACE(Cp932ToUtf8(raw));
        const std::string p = ProcessLine(raw);
        const PatternLine line = ReadPatternLine(raw);
        // The part of the raw line taken as code must give the same processed line as the whole,
        // so neither code nor comment was cut in the wrong place.
        EXPECT_EQ(ProcessLine(line.Code(raw)), p);
        LineKind kind = LineKind::Nothing;
        std::int32_t pos = 1;
        if (p.empty()) {
            kind = LineKind::Blank;
        } else if (p.starts_with("*")) {
            kind = LineKind::Title;
        } else if (p.starts_with("END")) {
            kind = LineKind::End;
        } else if (p.starts_with("LOOP")) {
            kind = LineKind::Loop;
            pos = 5;
        } else {
            // Provisional: it becomes Nothing further down if no number can be read.
            kind = LineKind::Step;
        }
        if (kind == LineKind::Blank || kind == LineKind::Title || kind == LineKind::End) {
            EXPECT_EQ(line.kind, kind);
            EXPECT_EQ(line.read, NumberRead::None);
            continue;
        }
        std::int32_t value = 0;
        bool read = false;
        try {
            read = ReadNumber(p, pos, value);
        } catch (const ConvertError& e) {
            // For a number that is too large, the error text built from the raw line and the place
            // of the number must match the one the number reader throws.
            EXPECT_EQ(line.read, NumberRead::TooLarge);
            EXPECT_EQ(NumberTooLargeInfo(raw, line.number).text, e.Info().text);
            continue;
        }
        if (kind == LineKind::Step && !read) kind = LineKind::Nothing;
        EXPECT_EQ(line.kind, kind);
        ASSERT_EQ(line.read, read ? NumberRead::Read : NumberRead::None);
        if (!read) continue;
        EXPECT_EQ(line.number.value, value);
        // The reader stops on a suffix, or on the first character after any other literal.
        const bool suffix = line.number.notation == Notation::BinarySuffix ||
                            line.number.notation == Notation::HexSuffix;
        // pos counts from 1 in the processed line, which begins at codeBegin. For "  0eh ; c" the
        // reader stops on the h with pos 3; 3 - 1 plus 1 for the suffix is 3, the same as 5 - 2.
        // For "14" it stops at pos 3 with no suffix, which gives 2.
        EXPECT_EQ(line.number.end - line.codeBegin, static_cast<std::size_t>(pos - 1) + suffix);
        // Takes the raw line with a position that counts from the start of its code, and answers
        // in raw offsets.
        const auto literal = FindLiteral(raw, kind == LineKind::Loop ? 5 : 1);
        ASSERT_TRUE(literal.has_value());
        EXPECT_EQ(literal->begin, line.number.begin);
        EXPECT_EQ(literal->end, line.number.end);
        EXPECT_EQ(literal->notation, line.number.notation);
    }
}

// Any literal rewritten keeps its notation and every other byte of its line.
TEST(RewriteLiteral, KeepsTheNotationAndTheRestOfTheLine)
{
    std::mt19937 random(11);
    int rewritten = 0;
    for (int round = 0; round < 50000; ++round) {
        const std::string raw = RandomLine(random, static_cast<int>(random() % 4));
        const PatternLine line = ReadPatternLine(raw);
        if (line.read != NumberRead::Read) continue;
        const std::int32_t pos = line.kind == LineKind::Loop ? 5 : 1;
        // Goes up to 299, so values that need more digits than the old literal had, and values
        // over one byte, are tried as well.
        const auto value = static_cast<std::uint32_t>(random() % 300);
        SCOPED_TRACE(Cp932ToUtf8(raw) + " to " + std::to_string(value));
        const auto out = RewriteLiteral(raw, pos, value);
        // Not every rewrite succeeds. Such rounds are skipped, and the count at the end makes sure
        // that enough are left.
        if (!out) continue;
        ++rewritten;
        const PatternLine after = ReadPatternLine(*out);
        EXPECT_EQ(after.kind, line.kind);
        ASSERT_EQ(after.read, NumberRead::Read);
        EXPECT_EQ(static_cast<std::uint32_t>(after.number.value), value);
        EXPECT_EQ(after.number.notation, line.number.notation);
        // Comparing both prefixes up to their own begin also shows that the number did not move.
        EXPECT_EQ(out->substr(0, after.number.begin), raw.substr(0, line.number.begin));
        const std::string_view tail = std::string_view(*out).substr(after.number.end);
        const std::string_view was = std::string_view(raw).substr(line.number.end);
        // The text behind the number may gain a single character in front, but must otherwise be
        // unchanged.
        EXPECT_TRUE(tail == was || (tail.size() == was.size() + 1 && tail.substr(1) == was));
    }
    EXPECT_GT(rewritten, 10000);
}

// The digit count is kept where the value fits: 0B0011 set to 5 becomes 0B0101, while 0b1 set to 6
// has to grow to 0b110. The hex suffix row keeps its leading zero, because FFH starts with a
// letter and would not be read as a number.
TEST(RewriteLiteral, WritesEachNotationAsItWasWritten)
{
    const struct {
        const char* name;
        std::string raw;
        std::int32_t pos;
        std::uint32_t value;
        std::string expected;
    } cases[] = {
        {"binary prefix count", "LOOP 0b11", 5, 2, "LOOP 0b10"},
        {"binary prefix keeps its digit count", "loop 0B0011 ; x", 5, 5, "loop 0B0101 ; x"},
        {"binary prefix grows", "LOOP 0b1", 5, 6, "LOOP 0b110"},
        {"binary suffix", "  1110B ; c", 1, 15, "  1111B ; c"},
        {"hex suffix", "0eh", 1, 255, "0ffh"},
        {"dollar", "$0E", 1, 15, "$0F"},
        {"0x", "0x0e", 1, 14, "0x0e"},
        {"decimal", "LOOP 3", 5, 12, "LOOP 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RewriteLiteral(c.raw, c.pos, c.value), c.expected);
    }
}

}  // namespace
}  // namespace blinkcheck
