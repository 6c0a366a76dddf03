#pragma once
// The one walk over a pattern: where a compile starts (the title and its circuit digit) and
// how its body's lines nest into LOOP blocks, where the body ends, how many steps it holds
// and where it passes the step limit. Compiling, counting and mapping steps to lines are
// each a sink that this walk hands the body's lines to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PatternCompiler.h"
#include "PatternLine.h"

namespace blinkcheck {

// Raises Info as the PatternError of line Index of Lines (its text given in UTF-8).
[[noreturn]] void FailOnLine(const LineSource& lines, int index, ErrorInfo info);

// The title a compile starts from.
struct PatternHead {
    int titleLine = 0;  // 0-based
    int lampCount = 0;  // its circuit digit
};

// The first title at or after StartIndex, as CompilePattern takes it: nullopt when there is
// none, or it is the last line (no body). Throws PatternError LampDigit for a title without
// a circuit digit.
std::optional<PatternHead> OpenPattern(const LineSource& lines, int startIndex);

// A line of the body, as the walk hands it to its sink.
struct BodyLine {
    int index;               // 0-based, in the whole text
    std::string_view raw;    // valid during the call only
    const PatternLine& line;
};

// A LOOP block open in the walk (or the body itself, the outermost).
struct OpenBlock {
    std::int64_t start;  // steps held by the blocks around it when it opened
    std::int32_t count;  // its passes as written (a missing or unreadable count: 1)
    int line;            // its LOOP line
    bool kept;           // whether its steps are in the pattern: none are inside a LOOP of
                         // count 0 or less
};

// Where a body ended and the steps it holds.
struct WalkedBody {
    int line;             // the next title, an END that closes no LOOP, or Count()
    std::int64_t steps;
};

// Walks the body from line First: a line with "*" first (after blanks too) or an END that
// closes no LOOP ends it, and the blocks still open close there. Sink takes, in line order:
//   Step(const BodyLine&, bool kept)      a step line; kept: its step is in the pattern
//   Open(const BodyLine&, const OpenBlock&)   a LOOP line
//   Close(const OpenBlock&, std::int64_t held, const BodyLine* end, int lastLine)
//       the innermost block closes at its END line (End) or at the body's end (null), its
//       last line LastLine; Held counts the steps held with it repeated
//   Other(const BodyLine&)                a blank line, a comment or text read as nothing
// More than Cap steps held throws PatternError TooManySteps naming the step line, or the
// LOOP line whose repeats pass it (StepCapReached instead when Cap < kMaxPatternSteps),
// before the sink hears of it; so does a suffix-H literal over 32 bits (NumberTooLarge).
template <class Sink>
WalkedBody WalkBody(const LineSource& lines, int first, std::int64_t cap, Sink& sink);

// Throws what passing the cap throws (see WalkBody) for line Index.
[[noreturn]] void PassCap(const LineSource& lines, int index, std::int64_t cap);

template <class Sink>
WalkedBody WalkBody(const LineSource& lines, int first, std::int64_t cap, Sink& sink)
{
    // Held counts the steps of every open block, each block's own from its Start on; a
    // repeat is checked before anything is taken for it.
    std::vector<OpenBlock> open{{0, 1, first - 1, true}};
    std::int64_t held = 0;
    auto closeInner = [&](const BodyLine* end, int lastLine) {
        const OpenBlock inner = open.back();
        open.pop_back();
        const std::int64_t size = held - inner.start;
        if (inner.kept && size > 0) {
            // Held stays within the limit plus a step, so this fits 64 bits.
            const std::int64_t after = held + size * (inner.count - 1);
            if (after > cap) PassCap(lines, inner.line, cap);
            held = after;
        }
        sink.Close(inner, held, end, lastLine);
    };

    std::string buffer;
    const int count = lines.Count();
    int index = first;
    for (; index < count; ++index) {
        const std::string_view raw = lines.LineView(index, buffer);
        const PatternLine line = ReadPatternLine(raw);
        if (line.read == NumberRead::TooLarge) {
            FailOnLine(lines, index, NumberTooLargeInfo(raw, line.number));
        }
        const BodyLine body{index, raw, line};
        if (line.kind == LineKind::Title) break;  // the next title ends every open block
        if (line.kind == LineKind::End) {
            if (open.size() == 1) break;  // an END that closes no LOOP ends the pattern
            closeInner(&body, index);
        } else if (line.kind == LineKind::Loop) {
            // a missing or unreadable count repeats once
            const std::int32_t passes = line.read == NumberRead::Read ? line.number.value : 1;
            open.push_back({held, passes, index, open.back().kept && passes > 0});
            sink.Open(body, open.back());
        } else if (line.kind == LineKind::Step) {
            const OpenBlock& block = open.back();
            if (block.kept && held - block.start >= cap) PassCap(lines, index, cap);
            sink.Step(body, block.kept);
            if (block.kept) ++held;
        } else {
            sink.Other(body);
        }
    }
    // A title or the end of the text closes the blocks still open.
    while (open.size() > 1) closeInner(nullptr, index - 1);
    return {index, held};
}

}  // namespace blinkcheck
