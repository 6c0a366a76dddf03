/*
 * Tests the step map, the pattern edits and the LOOP compaction by turning text into steps and
 * comparing. A text becomes a StepMap, an edit function turns the map into a TextEdit, Applied
 * writes that into the bytes, and CompilePattern reads the result back as steps. Expand is a
 * second, recursive reader kept apart from the map, which also tells the line each step came from;
 * the random test derives its expected steps from it with plain loops. A TextEdit holds places in
 * the text its map was built from, so a second edit needs a map of the edited text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Compaction.h"
#include "LiteralText.h"
#include "NumberReader.h"
#include "PatternCompiler.h"
#include "PatternEdits.h"
#include "ShiftJis.h"
#include "StepMap.h"
#include "TextEdit.h"

namespace blinkcheck {
namespace {

using Steps = std::vector<std::uint8_t>;

// The steps of the first pattern at or after line start of the file bytes.
Steps Compiled(const std::string& bytes, int start = 0)
{
    // A non-fatal EXPECT is used here and in MapOf because the ASSERT macros return without a
    // value and so work only in functions returning void.
    const ByteLines lines(bytes);
    PlaybackState state;
    EXPECT_GE(CompilePattern(lines, start, state), 0);
    return state.pattern;
}

StepMap MapOf(const std::string& bytes, int start = 0)
{
    const ByteLines lines(bytes);
    // Build returns an optional that is empty when no title is found, and throws PatternError for
    // a pattern it refuses; callers of MapOf must pass a text that has a pattern.
    auto map = StepMap::Build(lines, start);
    EXPECT_TRUE(map.has_value());
    return std::move(*map);
}

// The steps of a pattern read independently of the map: each step with its line.
struct Expanded {
    // The two vectors run in parallel: lines[i] is the 0-based line whose number gave steps[i]. A
    // line inside a LOOP appears once for each pass.
    Steps steps;
    std::vector<int> lines;
};

// Needs a title at or after start, since the search for it has no other stop. The recursion goes
// one call deeper for each nested LOOP, so this reader suits shallow texts; the deep nesting test
// uses Compiled instead.
Expanded Expand(const std::string& bytes, int start = 0)
{
    const ByteLines lines(bytes);
    int line = start;
    while (!IsTitleLine(lines.Line(line))) ++line;
    // The block that reads lines from `line` on, as one recursive pass per LOOP.
    std::function<Expanded(int&, bool&)> block = [&](int& at, bool& ended) {
        // `at` and `ended` are shared by all levels of the recursion. A block returns with `at` on
        // its END or on the next title, and sets `ended` for a title or the end of the text, so
        // that every enclosing block stops too instead of reading on into the next pattern.
        Expanded out;
        for (; at < lines.Count(); ++at) {
            const std::string p = ProcessLine(lines.Line(at));
            if (p.starts_with("*")) {
                ended = true;
                return out;
            }
            if (p.starts_with("END")) return out;
            if (p.starts_with("LOOP")) {
                std::int32_t count = 1;
                // Positions count from 1, so 5 is the character right after "LOOP", and a plain
                // step line is read from position 1.
                std::int32_t pos = 5;
                ReadNumber(p, pos, count);
                ++at;
                // The inner lines are read once and then repeated count times. A count of 0 adds
                // no steps but still moves `at` past the inner lines.
                const Expanded inner = block(at, ended);
                for (std::int32_t i = 0; i < count; ++i) {
                    out.steps.insert(out.steps.end(), inner.steps.begin(), inner.steps.end());
                    out.lines.insert(out.lines.end(), inner.lines.begin(), inner.lines.end());
                }
                // If the inner block stopped at its END, `at` still stands on that line, and the
                // loop's own increment steps over it.
                if (ended || at >= lines.Count()) return out;
                continue;
            }
            std::int32_t value = 0;
            std::int32_t pos = 1;
            // Blank and comment lines hold no number and add nothing. The cast keeps the low eight
            // bits, so 1FFH gives the step 0xFF.
            if (ReadNumber(p, pos, value)) {
                out.steps.push_back(static_cast<std::uint8_t>(value));
                out.lines.push_back(at);
            }
        }
        ended = true;
        return out;
    };
    // A title on the last line leaves the result empty, because the block is not entered when no
    // line follows.
    int at = line + 1;
    Expanded whole;
    for (bool ended = false; !ended && at < lines.Count();) {
        whole = block(at, ended);
        break;  // an END that closes no LOOP ends the pattern
    }
    return whole;
}

// Where line (0-based) starts in text.
std::size_t LineStart(const std::string& text, int line)
{
    std::size_t at = 0;
    for (int i = 0; i < line && at < text.size(); ++i) {
        while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
        if (at < text.size() && text[at] == '\r') {
            ++at;
            if (at < text.size() && text[at] == '\n') ++at;
        } else if (at < text.size()) {
            ++at;
        }
    }
    return at;
}

// Text with its line ends shown, for failure messages.
std::string Shown(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            // A real line break follows the visible one so that the message keeps its rows; a lone
            // CR is only made visible and does not break the row.
            out += "\\n\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Applied(const std::string& bytes, const TextEdit& edit)
{
    return ApplyTextEdit(bytes, edit);
}

// Steps with circuit c of every step from `line` flipped.
Steps FlipWhere(Steps steps, const std::vector<int>& lines, int line, int c)
{
    // A literal inside a LOOP feeds a step in every pass, so flipping it in the text must flip all
    // the steps that carry its line number.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (lines[i] == line) steps[i] ^= static_cast<std::uint8_t>(1u << c);
    }
    return steps;
}

// Reverses the lowest `circuits` bits and keeps the bits above them. With 4 circuits 0x13 becomes
// 0x1C: 0x10 stays, and 0011 turns into 1100.
std::uint8_t Mirrored(std::uint8_t v, int circuits)
{
    std::uint8_t out = static_cast<std::uint8_t>(v & ~((1u << circuits) - 1));
    for (int i = 0; i < circuits; ++i) {
        if ((v >> i) & 1) out = static_cast<std::uint8_t>(out | (1u << (circuits - 1 - i)));
    }
    return out;
}

// Moves the lowest `circuits` bits up by `by` places, or down when it is negative, and keeps the
// bits above. The remainder is taken twice because % of a negative number is not positive in C++:
// with 4 circuits, bit 0 and by -1 give -1, then 3, so 1 becomes 8.
std::uint8_t Rotated(std::uint8_t v, int circuits, int by)
{
    std::uint8_t out = static_cast<std::uint8_t>(v & ~((1u << circuits) - 1));
    for (int i = 0; i < circuits; ++i) {
        if ((v >> i) & 1) {
            out = static_cast<std::uint8_t>(out |
                                            (1u << (((i + by) % circuits + circuits) % circuits)));
        }
    }
    return out;
}

// The second pattern of these texts must come through every edit of the first untouched.
constexpr const char* kOther = "*2 other\r\nLOOP 3\r\n  01B ; keep\r\nEND\r\n";

TEST(StepMap, MapsEveryStepToItsLineAndPasses)
{
    const std::string text =
        "; head\r\n*4 nest\r\n0001B\r\nLOOP 2 ; outer\r\n  0010B\r\n  loop 3\r\n    4\r\n"
        "    ; note\r\n    $08\r\n  end\r\nEND\r\n0FH\r\n" +
        std::string(kOther);
    const StepMap map = MapOf(text);
    const Expanded expanded = Expand(text);
    EXPECT_EQ(map.TitleLine(), 1);
    EXPECT_EQ(map.Circuits(), 4);
    // The outer LOOP has 1 + 3 * 2 = 7 steps in a pass and 14 in both; the lines before and after
    // it add one each, which makes 16.
    ASSERT_EQ(map.StepCount(), 16);
    EXPECT_EQ(map.Steps(), Compiled(text));
    EXPECT_EQ(expanded.steps, Compiled(text));
    for (std::int64_t s = 0; s < map.StepCount(); ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(map.LineOfStep(s), expanded.lines[static_cast<std::size_t>(s)]);
        EXPECT_EQ(map.StepAt(s), expanded.steps[static_cast<std::size_t>(s)]);
    }
    // Step 14 (0-based) is "$08" in the second pass of the outer LOOP, third of the inner.
    const StepSource source = map.Source(14);
    EXPECT_EQ(source.line, 8);
    ASSERT_EQ(source.loops.size(), 2u);
    // Loops are listed from the outermost in, and passes count from 0. Steps 1 to 7 are the first
    // outer pass and 8 to 14 the second, so step 14 is the last step of outer pass 1 and inner
    // pass 2.
    EXPECT_EQ(source.loops[0].pass, 1);
    EXPECT_EQ(source.loops[1].pass, 2);
    EXPECT_EQ(source.loops[1].count, 3);
}

TEST(StepMap, MapsSixteenMebiStepsInMemoryOfItsLines)
{
    const std::string text = "*8 long\nLOOP 2048\nLOOP 4096\n1\n2H\nEND\nEND\n";
    const StepMap map = MapOf(text);
    EXPECT_EQ(map.StepCount(), kMaxPatternSteps);
    EXPECT_EQ(map.LineOfStep(kMaxPatternSteps - 1), 4);
    EXPECT_EQ(map.StepAt(kMaxPatternSteps - 1), 2);
    EXPECT_EQ(map.Source(kMaxPatternSteps - 2).loops[0].pass, 2047);
}

TEST(StepMap, RefusesWhatTheCompilerRefuses)
{
    const std::string text = "*8 long\nLOOP 4097\nLOOP 4096\n1\nEND\nEND\n";
    const ByteLines lines(text);
    try {
        StepMap::Build(lines, 0);
        FAIL() << "built";
    } catch (const PatternError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::TooManySteps);
        EXPECT_EQ(e.Info().line, 1);
    }
    // A text without a title is not an error: Build returns an empty optional, while a pattern
    // that is too long throws.
    const ByteLines noTitle(std::string("1\n2\n"));
    EXPECT_FALSE(StepMap::Build(noTitle, 0).has_value());
}

struct EditCase {
    const char* name;
    std::string body;  // the first pattern's lines after its title, "\r\n" ends
    std::function<TextEdit(const StepMap&)> edit;
    std::string expectedBody;
};

// Compares whole texts byte for byte, so a changed comment, indentation, digit width or line end
// fails a case even when the steps come out right. Step and circuit numbers count from 0, with
// steps counted over all LOOP passes and circuit 0 the lowest bit.
TEST(PatternEdits, RewriteTheSmallestPartOfTheText)
{
    const std::string title = "*4 t\r\n";
    // Two cases worth tracing. "14B" reads as decimal 14, as 4 is no binary digit; clearing bit 2
    // gives 10, and "10B" would read as binary 2, hence the blank. In "LOOP 4" of two lines, step
    // 5 is the second line of pass 2: two passes before it stay as LOOP 2, its own pass is written
    // out with 0010B turned to 1010B, and the single pass after it is written out without a LOOP.
    const std::vector<EditCase> cases = {
        {"binary keeps its digits, indentation, comment", "  0110B\t; a\r\n",
         [](const StepMap& m) { return ToggleCircuit(m, 0, 0); }, "  0111B\t; a\r\n"},
        {"suffix hexadecimal gains a leading zero", "7H\r\n",
         [](const StepMap& m) { return ToggleCircuit(m, 0, 3); }, "0FH\r\n"},
        {"lower-case hexadecimal stays lower-case", "0x0e ; x\r\n",
         [](const StepMap& m) { return ToggleCircuit(m, 0, 0); }, "0x0f ; x\r\n"},
        {"dollar keeps its width", "$0E\r\n",
         [](const StepMap& m) { return ToggleCircuit(m, 0, 3); }, "$06\r\n"},
        {"decimal stays decimal", "14\r\n", [](const StepMap& m) { return ToggleCircuit(m, 0, 0); },
         "15\r\n"},
        {"bits above the step are kept", "1FFH\r\n",
         [](const StepMap& m) { return ToggleCircuit(m, 0, 0); }, "1FEH\r\n"},
        {"a blank keeps a decimal from joining a B", "14B\r\n",
         [](const StepMap& m) { return ToggleCircuit(m, 0, 2); }, "10 B\r\n"},
        {"once: the LOOP splits around the pass", "LOOP 4 ; four\r\n  0001B\r\n  0010B\r\nEND\r\n",
         [](const StepMap& m) { return ToggleCircuitOnce(m, 5, 3); },
         "LOOP 2 ; four\r\n  0001B\r\n  0010B\r\nEND\r\n  0001B\r\n  1010B\r\n  0001B\r\n"
         "  0010B\r\n"},
        {"once: the first pass leaves no part before", "LOOP 3\r\n1\r\nEND\r\n",
         [](const StepMap& m) { return ToggleCircuitOnce(m, 0, 1); },
         "3\r\nLOOP 2\r\n1\r\nEND\r\n"},
        {"once: a LOOP the end closes gets its END", "LOOP 2\r\n1\r\n",
         [](const StepMap& m) { return ToggleCircuitOnce(m, 1, 1); }, "1\r\n3\r\n"},
        {"once: the comments of the LOOP and END unrolled stay on lines of their own",
         "LOOP 3 ; outer\r\n1\r\nEND ; outer end\r\n",
         [](const StepMap& m) { return ToggleCircuitOnce(m, 1, 1); },
         "; outer\r\n1\r\n3\r\n1\r\n; outer end\r\n"},
        {"once: the comments go with the part that stays a LOOP",
         "LOOP 3 ; outer\r\n1\r\nEND ; outer end\r\n",
         [](const StepMap& m) { return ToggleCircuitOnce(m, 0, 1); },
         "3\r\nLOOP 2 ; outer\r\n1\r\nEND ; outer end\r\n"},
        {"set writes the value in the notation", "  $0E ; s\r\n",
         [](const StepMap& m) { return SetStep(m, 0, 5); }, "  $05 ; s\r\n"},
        {"insert copies the line without its comment", "LOOP 2\r\n  0EH ; c\r\nEND\r\n",
         [](const StepMap& m) { return InsertStepAfter(m, 1); },
         "LOOP 2\r\n  0EH ; c\r\n  0EH\r\nEND\r\n"},
        {"delete takes the emptied LOOPs, not their comments",
         "1\r\nLOOP 2\r\n LOOP 3\r\n  ; c\r\n  2\r\n END\r\nEND\r\n",
         [](const StepMap& m) { return DeleteStep(m, 3); }, "1\r\n  ; c\r\n"},
        {"mirror", "0001B\r\n$03\r\n", [](const StepMap& m) { return MirrorCircuits(m); },
         "1000B\r\n$0C\r\n"},
        {"rotate wraps", "1000B\r\n", [](const StepMap& m) { return RotateCircuits(m, 1); },
         "0001B\r\n"},
        {"rotate back", "0001B\r\n", [](const StepMap& m) { return RotateCircuits(m, -1); },
         "1000B\r\n"},
        {"invert keeps bits past the circuits", "11110000B\r\n",
         [](const StepMap& m) { return InvertCircuits(m); }, "11111111B\r\n"},
        {"reverse: items per block, comments go with the item after them",
         "; one\r\n1\r\nLOOP 2\r\n 2\r\n 3\r\nEND\r\n; tail\r\n",
         [](const StepMap& m) { return ReverseTime(m); },
         "LOOP 2\r\n 3\r\n 2\r\nEND\r\n; one\r\n1\r\n; tail\r\n"},
        {"reverse: a LOOP the end closes stays without an END", "LOOP 2\r\n1\r\n0\r\n",
         [](const StepMap& m) { return ReverseTime(m); }, "LOOP 2\r\n0\r\n1\r\n"},
        {"reverse: an END only where items come to follow a LOOP the end closes",
         "1\r\nLOOP 2\r\n 2\r\n LOOP 3\r\n  3\r\n", [](const StepMap& m) { return ReverseTime(m); },
         "LOOP 2\r\n LOOP 3\r\n  3\r\n END\r\n 2\r\nEND\r\n1\r\n"},
        {"reverse of a range of lines", "1\r\n2\r\n3\r\n4\r\n",
         [](const StepMap& m) {
             return ReverseTime(m, LineRange{2, 3});
         },
         "1\r\n3\r\n2\r\n4\r\n"},
        {"compaction leaves a pattern without steps as it is", "; only\r\nLOOP 0\r\n1\r\nEND\r\n",
         [](const StepMap& m) { return CompactPattern(m).edit; },
         "; only\r\nLOOP 0\r\n1\r\nEND\r\n"},
        {"compaction finds the LOOPs, notation of the first literal",
         "; gone\r\n0001B\r\n1\r\n1\r\n2\r\n1\r\n1\r\n2\r\n",
         [](const StepMap& m) { return CompactPattern(m).edit; },
         "; gone\r\n0001B\r\nLOOP 2\r\n    0001B\r\n    0001B\r\n    0010B\r\nEND\r\n"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = title + c.body + kOther;
        const StepMap map = MapOf(text);
        const std::string edited = Applied(text, c.edit(map));
        EXPECT_EQ(edited, title + c.expectedBody + kOther);
    }
}

TEST(PatternEdits, KeepEachLineEnd)
{
    // One line end of each kind, and a last line with none. Edits must use the ends the text has
    // and not make them uniform.
    const std::string text = "*4 t\n0001B\r1\r\n2";
    const StepMap map = MapOf(text);
    EXPECT_EQ(Applied(text, ToggleCircuit(map, 0, 1)), "*4 t\n0011B\r1\r\n2");
    EXPECT_EQ(Applied(text, ToggleCircuit(map, 2, 0)), "*4 t\n0001B\r1\r\n3");
    // The last line has no end of its own, so the insertion has to supply one, and the new last
    // line again has none.
    EXPECT_EQ(Applied(text, InsertStepAfter(map, 2)), "*4 t\n0001B\r1\r\n2\r\n2");
    EXPECT_EQ(Applied(text, DeleteStep(map, 2)), "*4 t\n0001B\r1\r\n");
    // The line ends stay in their places while the contents swap: first CR, then CR LF, then none,
    // as before the edit.
    EXPECT_EQ(Applied(text, ReverseTime(map)), "*4 t\n2\r1\r\n0001B");
}

TEST(PatternEdits, KeepTheEditorsCharactersWhereTheCoreReadsQuestionMarks)
{
    // An editor holds Unicode; the core reads each character CP932 lacks as '?'.
    const std::vector<std::u16string> editor = {u"*4 t", u"LOOP 2 ; \U0001F389 twice",
                                                u"\t1000B ; caf\u00E9", u"END ; \u2713",
                                                u"0001B ; \u00E9\u00E9"};
    // The map is built from these lossy bytes, but the edits are applied to the Unicode lines.
    // Text that an edit moves or copies must therefore come from the editor's own lines, or its
    // comments would turn into question marks.
    std::string bytes;
    for (const auto& line : editor) bytes += EncodeCp932Lossy(line) + "\n";
    // Edits applied to the editor's lines as a front end applies them.
    const auto applied = [&](const TextEdit& edit) {
        std::u16string text;
        for (std::size_t i = 0; i < editor.size(); ++i) text += (i ? u"\n" : u"") + editor[i];
        // Offset of each line's first UTF-16 unit in the joined text, which turns a line and
        // column into an index.
        std::vector<std::size_t> starts{0};
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') starts.push_back(i + 1);
        }
        const auto changes =
            EditorChanges(edit, [&](int line) { return editor[static_cast<std::size_t>(line)]; });
        // The places refer to the text before the edit. Going from the last change to the first
        // keeps the offsets of those still to come valid; in forward order an insertion would
        // shift everything behind it.
        for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
            const std::size_t from = starts[static_cast<std::size_t>(c->fromLine)] + c->fromColumn;
            const std::size_t to = starts[static_cast<std::size_t>(c->toLine)] + c->toColumn;
            text.replace(from, to - from, c->insert);
        }
        return text;
    };
    const StepMap map = MapOf(bytes);
    // In "once", step 1 is the second pass of LOOP 2. One pass is left on its own, so no LOOP
    // remains, and the comments of LOOP and END must survive on lines of their own with their
    // characters intact.
    const struct {
        const char* name;
        TextEdit edit;
        std::u16string expected;
    } cases[] = {
        {"toggle", ToggleCircuit(map, 0, 0),
         u"*4 t\nLOOP 2 ; \U0001F389 twice\n\t1001B ; caf\u00E9\nEND ; \u2713\n0001B ; "
         u"\u00E9\u00E9"},
        {"once", ToggleCircuitOnce(map, 1, 1),
         u"*4 t\n; \U0001F389 twice\n\t1000B ; caf\u00E9\n\t1010B ; caf\u00E9\n; \u2713\n"
         u"0001B ; \u00E9\u00E9"},
        {"reverse", ReverseTime(map),
         u"*4 t\n0001B ; \u00E9\u00E9\nLOOP 2 ; \U0001F389 twice\n\t1000B ; caf\u00E9\nEND ; "
         u"\u2713"},
        {"insert", InsertStepAfter(map, 0),
         u"*4 t\nLOOP 2 ; \U0001F389 twice\n\t1000B ; caf\u00E9\n\t1000B\nEND ; \u2713\n"
         u"0001B ; \u00E9\u00E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(applied(c.edit), c.expected);
    }
    // A literal's change alone is covered: one character.
    const TextSplice& toggle = cases[0].edit.splices.at(0);
    EXPECT_EQ(toggle.from, (TextPlace{2, 4}));
    EXPECT_EQ(toggle.to, (TextPlace{2, 5}));
}

TEST(PatternEdits, RefuseWhatIsOutOfRangeNamingIt)
{
    const std::string text = std::string("*3 t\r\nLOOP 2\r\n1\r\nEND\r\n2\r\n") + kOther;
    const StepMap map = MapOf(text);
    struct ErrorCase {
        const char* name;
        std::function<void()> edit;
        ErrorKind kind;
        std::int64_t value;
        std::int64_t limit;
        int line;
    };
    const std::vector<ErrorCase> cases = {
        {"step past the end", [&] { ToggleCircuit(map, 3, 0); }, ErrorKind::StepOutOfRange, 4, 3,
         -1},
        {"step before the first", [&] { DeleteStep(map, -1); }, ErrorKind::StepOutOfRange, 0, 3,
         -1},
        {"circuit past the title's", [&] { ToggleCircuitOnce(map, 0, 3); },
         ErrorKind::CircuitOutOfRange, 4, 3, -1},
        {"reverse of half a LOOP",
         [&] {
             ReverseTime(map, LineRange{1, 2});
         },
         ErrorKind::NotWholeItems, 0, 0, 1},
        {"a range outside the body",
         [&] {
             MirrorCircuits(map, LineRange{4, 6});
         },
         ErrorKind::NotWholeItems, 0, 0, 4},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.edit();
            ADD_FAILURE() << "no error";
        } catch (const EditError& e) {
            EXPECT_EQ(e.Kind(), c.kind);
            EXPECT_EQ(e.Info().line, c.line);
            // NotWholeItems is checked by its line alone; the zeros in its table rows only fill
            // the fields.
            if (c.kind != ErrorKind::NotWholeItems) {
                EXPECT_EQ(e.Info().value, c.value);
                EXPECT_EQ(e.Info().limit, c.limit);
            }
        }
    }
}

// A random pattern text: nested LOOPs, every notation, comments, blank lines and mixed
// line ends, followed by another pattern.
std::string RandomText(std::mt19937& rng, int lamps)
{
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // CR LF is listed twice, so about half of the lines get it and a quarter each get LF and CR.
    static constexpr const char* kEnds[] = {"\r\n", "\r\n", "\n", "\r"};
    std::string text = "; file\r\n*" + std::to_string(lamps) + " random\r\n";
    auto line = [&](const std::string& s) { text += s + kEnds[pick(4)]; };
    auto literal = [&](std::uint32_t v) -> std::string {
        static constexpr const char* kHex = "0123456789ABCDEF";
        std::string hex;
        for (std::uint32_t x = v; x != 0 || hex.empty(); x >>= 4)
            hex.insert(hex.begin(), kHex[x & 15]);
        switch (pick(5)) {
            case 0: {
                std::string bin;
                // At least one digit per lamp, then the higher bits are put in front, lowest
                // first. With 4 lamps 0x105 gives 0101, then 10000 before it: 100000101.
                for (int i = std::max(lamps, 1) - 1; i >= 0; --i) bin += ((v >> i) & 1) ? '1' : '0';
                for (std::uint32_t x = v >> std::max(lamps, 1); x != 0; x >>= 1)
                    bin.insert(bin.begin(), static_cast<char>('0' + (x & 1)));
                return bin + (pick(4) == 0 ? "b" : "B");
            }
            case 1:
                // A value whose first hexadecimal digit is a letter gets a 0 in front so that the
                // number starts with a digit, as in 0FH.
                return (std::isdigit(static_cast<unsigned char>(hex[0])) ? "" : "0") + hex + "H";
            case 2:
                return "$" + hex;
            case 3:
                return "0x" + hex;
            default:
                return std::to_string(v);
        }
    };
    // A LOOP left open at the block's end is closed by the next title.
    const bool leaveOpen = pick(3) == 0;
    // Writes one to four items at the given depth. With `open` set, the last of them is a LOOP
    // that gets no END; it has to be last because an unclosed LOOP takes in all lines up to the
    // next title.
    std::function<void(int, bool)> block = [&](int depth, bool open) {
        const int items = 1 + pick(4);
        for (int i = 0; i < items; ++i) {
            const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
            if (open && i + 1 == items && depth < 3) {
                line(indent + "LOOP " + std::to_string(1 + pick(4)));
                block(depth + 1, pick(2) == 0);
                return;
            }
            const int kind = pick(10);
            // Depth 3 holds only literals. With at most 4 items in a block and 4 passes, a pattern
            // stays within 4^4 * 4^3 = 16384 steps, few enough to expand in every round.
            if (kind < 6 || depth >= 3) {
                // About one value in eight is 256 to 511. Its ninth bit lies above the step's
                // byte, so the edits have to handle literals wider than a step.
                const std::uint32_t v =
                    pick(8) == 0 ? 256 + static_cast<std::uint32_t>(pick(256))
                                 : static_cast<std::uint32_t>(pick(1 << std::min(lamps, 8)));
                line(indent + literal(v) + (pick(3) == 0 ? "\t; c" : ""));
            } else if (kind < 9) {
                // Counts run from 0 to 4. LOOP 0 is wanted: its lines give no steps, so a whole
                // pattern can come out with lines but without steps.
                line(indent + (pick(3) == 0 ? "loop " : "LOOP ") + std::to_string(pick(5)) +
                     (pick(3) == 0 ? " ; rep" : ""));
                block(depth + 1, false);
                line(indent + (pick(3) == 0 ? "end" : "END"));
            } else {
                line(pick(2) == 0 ? "" : indent + "; note");
            }
        }
    };
    block(0, leaveOpen);
    return text + kOther;
}

// The notation of each line's number from line `from` on, up to the next title (none for
// a line without one), read apart from the edits.
std::vector<std::optional<Notation>> NotationsOf(const std::string& bytes, int from)
{
    const ByteLines lines(bytes);
    std::vector<std::optional<Notation>> out;
    for (int i = from; i < lines.Count(); ++i) {
        const std::string raw = lines.Line(i);
        const std::string p = ProcessLine(raw);
        if (p.starts_with("*")) break;
        std::optional<LiteralSpan> span;
        if (p.starts_with("LOOP")) {
            // The literal is looked for in the raw line, from the same positions at which Expand
            // reads its numbers.
            span = FindLiteral(raw, 5);
        } else if (!p.starts_with("END")) {
            span = FindLiteral(raw, 1);
        }
        // A line without a number still gets an entry, so the result has one per line, and
        // comparing two results also compares the places of the numbers.
        out.push_back(span ? std::optional<Notation>(span->notation) : std::nullopt);
    }
    return out;
}

// The lines of the first pattern's body, sorted: what reverse must keep, in another order.
std::vector<std::string> SortedBody(const std::string& bytes)
{
    const ByteLines lines(bytes);
    std::vector<std::string> out;
    for (int i = 2; i < lines.Count(); ++i) {
        if (IsTitleLine(lines.Line(i))) break;
        out.push_back(lines.Line(i));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The ENDs reverse must add: those of the LOOPs left open that come to stand before other
// lines of their block, or inside such a LOOP.
int EndsReverseAdds(const StepMap& map)
{
    // Follows the chain of open LOOPs from the root item, 0. Only a block's last item can be open,
    // marked by a negative endLine. Reversing puts it first, so it needs an END if its block has
    // other items. For 1, LOOP 2 { 2, LOOP 3 { 3 } } with both left open, both blocks have two
    // items and the result is 2.
    int ends = 0;
    bool followed = false;
    for (int block = 0;;) {
        const std::vector<int>& children = map.Item(block).children;
        int last = -1;
        int items = 0;
        for (const int child : children) {
            if (map.Item(child).kind != StepItem::Kind::Other) {
                last = child;
                ++items;
            }
        }
        if (last < 0 || map.Item(last).kind != StepItem::Kind::Loop ||
            map.Item(last).endLine >= 0) {
            return ends;
        }
        // Stays set once true: when an outer LOOP needs an END, the open ones inside it must be
        // closed as well, even if they are alone in their block.
        followed = followed || items > 1;
        if (followed) ++ends;
        block = last;
    }
}

TEST(PatternEdits, RandomEditsMatchTheSameEditOfTheSteps)
{
    // A fixed seed makes the generator give the same numbers in each run, so a failing round can
    // be repeated.
    std::mt19937 rng(20261217);
    int checked = 0;
    for (int round = 0; round < 400; ++round) {
        const int lamps = 1 + static_cast<int>(rng() % 8);
        const std::string text = RandomText(rng, lamps);
        const StepMap map = MapOf(text);
        const Expanded before = Expand(text);
        SCOPED_TRACE(Shown(text));
        // The map, the compiler and Expand must agree on the unedited text first. These are fatal
        // because the expected results below are computed from before.steps.
        ASSERT_EQ(map.Steps(), Compiled(text));
        ASSERT_EQ(before.steps, Compiled(text));
        // The pattern that follows is the last four lines, so this is the line of its title.
        const int other = ByteLines(text).Count() - 4;
        const int lineCount = ByteLines(text).Count();
        const auto notations = NotationsOf(text, 2);
        // Kept: the line count and each line's notation stay (mirror, rotate, invert, a
        // toggle, set); reverse keeps every line in another order.
        enum class Keeps { Lines, LinesInOrder, Notations };
        // Applies one edit and checks the lines kept as `keeps` asks, the compiled steps, the
        // bytes before the edit, and the pattern after it. All edits of a round start from the
        // same unedited text.
        auto check = [&](const char* op, const TextEdit& edit, const Steps& expected,
                         Keeps keeps = Keeps::Notations) {
            SCOPED_TRACE(op);
            const std::string edited = Applied(text, edit);
            if (keeps == Keeps::Lines) {
                EXPECT_EQ(ByteLines(edited).Count(), lineCount) << Shown(edited);
                EXPECT_EQ(NotationsOf(edited, 2), notations) << Shown(edited);
            } else if (keeps == Keeps::LinesInOrder) {
                EXPECT_EQ(ByteLines(edited).Count(), lineCount + EndsReverseAdds(map))
                    << Shown(edited);
                // Added ENDs are lines the old body lacks, so the sorted bodies can be compared
                // only when there are none.
                if (EndsReverseAdds(map) == 0) {
                    EXPECT_EQ(SortedBody(edited), SortedBody(text));
                }
            } else {
                // Every number the edit writes or copies keeps a notation the text has.
                for (const auto& n : NotationsOf(edited, 2)) {
                    if (n) {
                        EXPECT_NE(std::find(notations.begin(), notations.end(), n),
                                  notations.end());
                    }
                }
            }
            EXPECT_EQ(Compiled(edited, 1), expected) << Shown(edited);
            // Everything before the edit and the next pattern stay byte for byte.
            const int first = edit.Empty() ? 0 : edit.splices.front().from.line;
            const std::size_t head = LineStart(text, first);
            EXPECT_EQ(edited.substr(0, head), text.substr(0, head)) << Shown(edited);
            EXPECT_TRUE(edited.ends_with(kOther));
            // Lines added or removed in the first pattern move the second one, so its start is
            // shifted by the difference before it is compiled.
            const int added = ByteLines(edited).Count() - ByteLines(text).Count();
            EXPECT_EQ(Compiled(edited, other + added), Compiled(text, other)) << Shown(edited);
            ++checked;
        };
        const int circuits = map.Circuits();
        const Steps& steps = before.steps;
        check(
            "mirror", MirrorCircuits(map),
            [&] {
                Steps s = steps;
                for (auto& v : s) v = Mirrored(v, circuits);
                return s;
            }(),
            Keeps::Lines);
        // Runs from -5 to 5. With few circuits this goes round more than once, in both directions.
        const int by = static_cast<int>(rng() % 11) - 5;
        check(
            "rotate", RotateCircuits(map, by),
            [&] {
                Steps s = steps;
                for (auto& v : s) v = Rotated(v, circuits, by);
                return s;
            }(),
            Keeps::Lines);
        check(
            "invert", InvertCircuits(map),
            [&] {
                Steps s = steps;
                for (auto& v : s) v = static_cast<std::uint8_t>(v ^ ((1u << circuits) - 1));
                return s;
            }(),
            Keeps::Lines);
        check("reverse", ReverseTime(map), Steps(steps.rbegin(), steps.rend()),
              Keeps::LinesInOrder);
        check("compact", CompactPattern(map).edit, steps);
        // Without steps there is nothing to choose from, and the remainder below would divide by
        // zero. The five edits above have already been checked for this text.
        if (steps.empty()) continue;
        const auto s = static_cast<std::int64_t>(rng() % steps.size());
        const auto at = static_cast<std::size_t>(s);
        const int line = before.lines[at];
        const int c = static_cast<int>(rng() % static_cast<unsigned>(circuits));
        check("toggle", ToggleCircuit(map, s, c), FlipWhere(steps, before.lines, line, c),
              Keeps::Lines);
        // Unlike the toggle above, only this one step may change, even when its line also feeds
        // other passes.
        check("toggle once", ToggleCircuitOnce(map, s, c), [&] {
            Steps out = steps;
            out[at] ^= static_cast<std::uint8_t>(1u << c);
            return out;
        }());
        const auto value = static_cast<std::uint8_t>(rng() % 256);
        check(
            "set", SetStep(map, s, value),
            [&] {
                Steps out = steps;
                for (std::size_t i = 0; i < out.size(); ++i) {
                    if (before.lines[i] == line) out[i] = value;
                }
                return out;
            }(),
            Keeps::Lines);
        // The copied line stands in the same LOOP, so each pass plays it: every step from this
        // line is followed by its double, not just step s.
        check("insert", InsertStepAfter(map, s), [&] {
            Steps out;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                out.push_back(steps[i]);
                if (before.lines[i] == line) out.push_back(steps[i]);
            }
            return out;
        }());
        check("delete", DeleteStep(map, s), [&] {
            Steps out;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                if (before.lines[i] != line) out.push_back(steps[i]);
            }
            return out;
        }());
        // One line changes when a cell is toggled for every pass.
        const TextEdit toggle = ToggleCircuit(map, s, c);
        // Fatal, because the next lines read the first splice.
        ASSERT_EQ(toggle.splices.size(), 1u);
        EXPECT_EQ(toggle.splices[0].from.line, line);
        EXPECT_EQ(toggle.splices[0].to.line, line);
    }
    // A round makes 5 checks without steps and 10 with them, so 400 rounds pass 3000 only if more
    // than 200 of them had steps. This guards against a generator that yields mostly empty
    // patterns.
    EXPECT_GT(checked, 3000);
}

TEST(PatternEdits, ReverseAndMirrorTwiceGiveBackTheBytes)
{
    // Mixes line ends, notations, a blank line and comments between and behind items. Both LOOPs
    // have their END, so reversing adds no lines and can be undone exactly.
    const std::string text =
        "; lib\r\n*4ミヅレカ標準\r\nLOOP 4\t; four\r\n    1110B\t;\r\n    0DH\n    $0B\r\n"
        "    7\r\nEND\r\n; between\r\nLOOP 3\r\n   LOOP 2\r\n   0000B\r\n   END\r\n   1111B ; "
        "all\r\nEND\r\n\r\n" +
        std::string(kOther);
    for (const auto& [name, transform] :
         std::vector<std::pair<const char*, std::function<TextEdit(const StepMap&)>>>{
             {"reverse", [](const StepMap& m) { return ReverseTime(m); }},
             {"mirror", [](const StepMap& m) { return MirrorCircuits(m); }},
             {"invert", [](const StepMap& m) { return InvertCircuits(m); }}}) {
        SCOPED_TRACE(name);
        const std::string once = Applied(text, transform(MapOf(text)));
        // An edit that did nothing would also give back the text after two runs, so the first run
        // must change it.
        EXPECT_NE(once, text);
        EXPECT_EQ(ByteLines(once).Count(), ByteLines(text).Count());
        // The second edit is made from a map of the once edited text, since places from the first
        // map no longer fit.
        EXPECT_EQ(Applied(once, transform(MapOf(once))), text);
    }
}

TEST(PatternEdits, DeepNestingCostsNoStack)
{
    // Far deeper than a function calling itself for each LOOP could be expected to go. Each LOOP
    // has one pass, so the pattern still has only two steps and the cost lies in the nesting
    // alone.
    constexpr int kDepth = 200000;
    std::string text = "*4 deep\n";
    for (int i = 0; i < kDepth; ++i) text += "LOOP 1\n";
    text += "0001B\n0010B\n";
    for (int i = 0; i < kDepth; ++i) text += "END\n";
    const StepMap map = MapOf(text);
    EXPECT_EQ(map.Source(1).loops.size(), static_cast<std::size_t>(kDepth));
    const std::string reversed = Applied(text, ReverseTime(map));
    EXPECT_EQ(Compiled(reversed), (Steps{2, 1}));
    EXPECT_EQ(Applied(reversed, ReverseTime(MapOf(reversed))), text);
    const std::string deleted = Applied(text, DeleteStep(map, 0));
    EXPECT_EQ(Compiled(deleted), Steps{2});
    // Deleting one step leaves the LOOPs around the other. Deleting the second as well empties all
    // of them, and only the title may remain.
    EXPECT_EQ(Applied(Applied(text, DeleteStep(map, 1)),
                      DeleteStep(MapOf(Applied(text, DeleteStep(map, 1))), 0)),
              "*4 deep\n");
}

TEST(Compaction, FindsTheFewestLinesUpTo512Steps)
{
    struct Case {
        const char* name;
        Steps steps;
        std::size_t lines;
    };
    // Six times (five times 1 2, then 3). The shortest text is LOOP 6, LOOP 5, 1, 2, END, 3, END:
    // seven lines for 66 steps.
    Steps nested;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 5; ++j) nested.insert(nested.end(), {1, 2});
        nested.push_back(3);
    }
    Steps tricky = {1, 2, 1, 2, 1, 2, 1};  // LOOP 3 {1 2} 1: 5 lines, not 7
    // A LOOP costs two lines besides its body. Two equal steps would need three lines as a LOOP,
    // so they stay as two; for three equal steps both forms take three.
    const std::vector<Case> cases = {
        {"one step", {7}, 1},
        {"no repeat", {1, 2, 3}, 3},
        {"two equal steps stay two lines", {4, 4}, 2},
        {"three equal steps", {4, 4, 4}, 3},
        {"nested LOOPs", nested, 7},
        {"a repeat and a rest", tricky, 5},
        {"512 steps of one", Steps(512, 9), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompactionMethod method{};
        const auto lines = CompactSteps(c.steps, "0000B", Notation::BinarySuffix, &method);
        EXPECT_EQ(method, CompactionMethod::Optimal);
        EXPECT_EQ(lines.size(), c.lines);
        std::string text = "*4 c\n";
        for (const auto& l : lines) text += l + "\n";
        EXPECT_EQ(Compiled(text), c.steps);
    }
}

TEST(Compaction, FoldsLongPatternsByRepeats)
{
    std::mt19937 rng(7);
    Steps body;
    for (int i = 0; i < 40; ++i) body.push_back(static_cast<std::uint8_t>(rng()));
    Steps steps;
    // A period is 40 random steps and five zeros, so there are 300 * 45 + 3 = 13503 steps.
    for (int k = 0; k < 300; ++k) {
        steps.insert(steps.end(), body.begin(), body.end());
        steps.insert(steps.end(), 5, 0);
    }
    steps.insert(steps.end(), {1, 2, 3});
    CompactionMethod method{};
    const auto lines = CompactSteps(steps, "$00", Notation::Dollar, &method);
    EXPECT_EQ(method, CompactionMethod::Repeats);
    // LOOP and END, 40 literals, the five zeros written out and the three last steps make 50
    // lines; folding the zeros as well saves two more.
    EXPECT_LE(lines.size(), 50u);
    std::string text = "*8 c\n";
    for (const auto& l : lines) text += l + "\n";
    EXPECT_EQ(Compiled(text), steps);
}

// Long patterns of many shapes: the text gives back exactly the steps, and each kind of
// repeat is found (the lines stay within what its LOOPs need).
TEST(Compaction, LongPatternsKeepTheirStepsAndFoldTheirRepeats)
{
    std::mt19937 rng(11);
    const auto randomSteps = [&](std::size_t count) {
        Steps out(count);
        for (auto& s : out) s = static_cast<std::uint8_t>(rng());
        return out;
    };
    struct Case {
        std::string name;
        Steps steps;
        // An upper bound and not an exact count, as the long method need not find the fewest
        // lines.
        std::size_t maxLines;
    };
    std::vector<Case> cases;
    for (const std::size_t period : {1u, 2u, 3u, 7u, 31u, 32u, 33u, 40u, 200u, 511u, 700u}) {
        const Steps body = randomSteps(period);
        Steps steps;
        while (steps.size() < 5000) steps.insert(steps.end(), body.begin(), body.end());
        // Cuts off the partial pass at the end, so the steps are whole repeats: period 700 leaves
        // 4900 steps, or 7 passes. The body plus LOOP and END then gives the bound of period + 2.
        steps.resize(5000 / period * period);
        cases.push_back({"one body, period " + std::to_string(period), steps, period + 2});
    }
    {
        // Blocks of 40 to 400 random steps, each three times in a row.
        Steps steps;
        std::size_t blocks = 0;
        while (steps.size() < 40000) {
            const Steps block = randomSteps(40 + rng() % 361);
            for (int k = 0; k < 3; ++k) steps.insert(steps.end(), block.begin(), block.end());
            ++blocks;
        }
        // Each block needs its steps once, a third of the total, plus a LOOP and an END.
        cases.push_back({"distinct repeated blocks", steps, steps.size() / 3 + 2 * blocks});
    }
    {
        // The same body at many places, each time a different number of passes, between
        // single steps: every place is a LOOP of that one body.
        const Steps body = randomSteps(90);
        Steps steps;
        for (int place = 0; place < 300; ++place) {
            for (int k = 0; k < 2 + place % 5; ++k) {
                steps.insert(steps.end(), body.begin(), body.end());
            }
            // The single step parts one place from the next, so their passes cannot merge into one
            // LOOP. The bound counts LOOP, 90 steps, END and this step for each of the 300 places.
            steps.push_back(static_cast<std::uint8_t>(place));
        }
        cases.push_back({"one body at many places", steps, 300 * (2 + 90 + 1)});
    }
    {
        // LOOPs inside LOOPs: short runs inside long repeats inside a whole repeat.
        Steps inner;
        for (int k = 0; k < 6; ++k) inner.insert(inner.end(), {1, 2, 4});
        Steps middle = randomSteps(50);
        for (int k = 0; k < 4; ++k) middle.insert(middle.end(), inner.begin(), inner.end());
        Steps steps;
        for (int k = 0; k < 30; ++k) steps.insert(steps.end(), middle.begin(), middle.end());
        // LOOP and END of the whole, 50 random steps, two levels of LOOP for the short runs and
        // their three steps make 59. Four times six passes may also be written as one LOOP 24,
        // which takes 57.
        cases.push_back({"nested", steps, 2 + 50 + 2 + 2 + 3});
    }
    // Random steps offer little to fold; the bound only asks that the text not grow beyond one
    // line per step.
    cases.push_back({"random", randomSteps(20000), 20000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompactionMethod method{};
        const std::string text = CompactStepsText(c.steps, "0x00", Notation::HexPrefix, &method);
        EXPECT_EQ(method, c.steps.size() <= kOptimalCompactionSteps ? CompactionMethod::Optimal
                                                                    : CompactionMethod::Repeats);
        EXPECT_EQ(Compiled("*8 c\n" + text), c.steps);
        EXPECT_LE(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), c.maxLines);
    }
}

// A body that stands at many places is written the same way at each: its text is made once.
TEST(Compaction, OneBodyIsWrittenAlikeWherever)
{
    std::mt19937 rng(12);
    Steps body(120);
    for (auto& s : body) s = static_cast<std::uint8_t>(rng() % 4);  // short runs inside
    Steps steps;
    for (int place = 0; place < 40; ++place) {
        for (int k = 0; k < 3; ++k) steps.insert(steps.end(), body.begin(), body.end());
        // The separators are 100 to 139 and the body holds only 0 to 3, so a separator cannot be
        // taken for part of the body.
        steps.push_back(static_cast<std::uint8_t>(100 + place));
    }
    const std::string text = CompactStepsText(steps, "0", Notation::Decimal);
    // Each "LOOP 3" at the start of a line opens one place; its block runs to the next
    // unindented line.
    std::vector<std::string> blocks;
    // The steps begin with three passes of the body, so the first match is the first place. Later
    // searches include the line break before LOOP, which leaves out the indented LOOPs inside a
    // body.
    for (std::size_t at = text.find("LOOP 3\n"); at != std::string::npos;) {
        // Moves on over indented lines and stops before the closing END, so a block is its LOOP
        // line and its body.
        std::size_t end = text.find('\n', at);
        while (end + 1 < text.size() && text[end + 1] == ' ') end = text.find('\n', end + 1);
        blocks.push_back(text.substr(at, end - at));
        at = text.find("\nLOOP 3\n", end);
        if (at != std::string::npos) ++at;
    }
    ASSERT_EQ(blocks.size(), 40u);
    for (const std::string& block : blocks) EXPECT_EQ(block, blocks.front());
    EXPECT_EQ(Compiled("*8 c\n" + text), steps);
}

}  // namespace
}  // namespace blinkcheck
