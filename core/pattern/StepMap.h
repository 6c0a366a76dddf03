#pragma once
// The source map of one compiled pattern: for each step, the line it comes from and the
// pass of each LOOP around it. It is a tree of the pattern's lines (steps, LOOP blocks
// and the other lines), so it takes memory in proportion to the lines, not to the steps:
// a pattern of 16 Mi steps is mapped like one of 16, and a step is found by descending the
// tree (a binary search per level).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PatternCompiler.h"

namespace blinkcheck {

// The most circuits a step holds: a step is 8 bits.
inline constexpr int kMaxStepCircuits = 8;

// One line item of a pattern's body.
struct StepItem {
    enum class Kind : std::uint8_t { Body, Step, Loop, Other };
    Kind kind = Kind::Other;
    int line = 0;               // its line (0-based, in the whole text); the title for the body
    int endLine = -1;           // a LOOP's END line; -1 when the pattern's end closes it
    int lastLine = 0;           // the last line it spans (a LOOP's END or the end of its body)
    int parent = -1;            // the block it stands in; -1 for the body
    std::int32_t count = 1;     // a LOOP's passes as written (0 or less keeps nothing)
    std::uint32_t value = 0;    // a step's number as written (the step is the low 8 bits)
    int stepLines = 0;          // step lines inside it, itself included
    std::int64_t length = 0;    // steps of one pass (a block), 1 for a step, 0 for other lines
    std::int64_t total = 0;     // steps it adds to its block: length x passes (saturated)
    std::vector<int> children;  // its items, in line order (a block)
    std::vector<std::int64_t> childStarts;  // where each child's steps start in one pass
};

// The LOOP around a step and the pass it belongs to (0-based), outermost first.
struct LoopPass {
    int item = 0;  // the LOOP's item index
    std::int32_t pass = 0;
    std::int32_t count = 0;
};

// Where a step comes from.
struct StepSource {
    int item = 0;  // the step's item index
    int line = 0;  // its line (0-based, in the whole text)
    std::vector<LoopPass> loops;
};

class StepMap {
public:
    // Maps the first pattern whose title line is at or after startLine, as CompilePattern
    // finds it; nullopt when CompilePattern compiles nothing there. Throws PatternError as
    // CompilePattern does.
    static std::optional<StepMap> Build(const LineSource& lines, int startLine);

    int TitleLine() const { return items_[0].line; }
    // The lamp digit of the title, and the circuits a step holds of them (at most 8).
    int LampCount() const { return lampCount_; }
    int Circuits() const { return std::min(lampCount_, kMaxStepCircuits); }
    std::int64_t StepCount() const { return items_[0].total; }
    // The lines the body may span: from the line after the title to BodyEnd (exclusive:
    // the next title, an END that closes no LOOP, or the end of the text).
    int BodyBegin() const { return TitleLine() + 1; }
    int BodyEnd() const { return bodyEnd_; }
    // Whether the body runs to the end of the text (no line stands at BodyEnd()).
    bool EndsText() const { return endsText_; }

    // The raw text (CP932, without its line end) of a line of the pattern,
    // TitleLine() <= line < BodyEnd().
    const std::string& Line(int line) const
    {
        return text_[static_cast<std::size_t>(line - TitleLine())];
    }
    // The item on a body line, -1 for the END of a LOOP and for lines outside the body.
    int ItemAtLine(int line) const;
    const StepItem& Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
    int ItemCount() const { return static_cast<int>(items_.size()); }

    // The line step (0-based, < StepCount()) comes from; cheap enough to ask for every
    // step drawn. Cells whose steps share a line change together.
    int LineOfStep(std::int64_t step) const;
    // The value of step (0-based, < StepCount()) without expanding the pattern: a front end
    // draws any window of a long pattern with this and LineOfStep.
    std::uint8_t StepAt(std::int64_t step) const;
    // The step's line and the pass of each LOOP around it.
    StepSource Source(std::int64_t step) const;
    // The steps, expanded (as CompilePattern gives them).
    StepBytes Steps() const;

private:
    class Builder;
    StepMap() = default;
    std::int64_t Descend(int& item, std::int64_t offset, std::vector<LoopPass>* loops) const;

    int lampCount_ = 0;
    int bodyEnd_ = 0;
    bool endsText_ = false;
    std::vector<std::string> text_;  // the lines from the title to BodyEnd
    std::vector<int> itemAtLine_;    // per line from the title on
    std::vector<StepItem> items_;    // item 0 is the body
};

}  // namespace blinkcheck
