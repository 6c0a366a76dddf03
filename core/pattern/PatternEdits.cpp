#include "PatternEdits.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "LiteralText.h"
#include "ShiftJis.h"
#include "TextEdit.h"

namespace blinkcheck {

namespace {

using Kind = StepItem::Kind;

[[noreturn]] void Fail(ErrorKind kind, std::int64_t value, std::int64_t limit)
{
    ErrorInfo info;
    info.kind = kind;
    info.value = value;
    info.limit = limit;
    throw EditError(std::move(info));
}

[[noreturn]] void FailAtLine(const StepMap& map, ErrorKind kind, int line, std::int64_t value)
{
    ErrorInfo info;
    info.kind = kind;
    info.line = line;
    if (line >= map.TitleLine() && line < map.BodyEnd())
        info.lineText = Cp932ToUtf8(map.Line(line));
    info.value = value;
    throw EditError(std::move(info));
}

void CheckStep(const StepMap& map, std::int64_t step)
{
    if (step < 0 || step >= map.StepCount()) {
        Fail(ErrorKind::StepOutOfRange, step + 1, map.StepCount());
    }
}

void CheckCircuit(const StepMap& map, int circuit)
{
    if (circuit < 0 || circuit >= map.Circuits()) {
        Fail(ErrorKind::CircuitOutOfRange, circuit + 1, map.Circuits());
    }
}

const StepItem& At(const StepMap& map, int item)
{
    return map.Item(item);
}

using Lines = std::vector<NewLine>;

// Where the code of a line ends: before its comment and the blanks before that.
std::size_t CodeEnd(std::string_view raw)
{
    std::size_t end = std::min(raw.find(';'), raw.size());
    while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\t')) --end;
    return end;
}

// The line as it stands.
NewLine Whole(const StepMap& map, int line)
{
    return {TextPiece::CopyOf(line, 0, map.Line(line).size())};
}

// The line without its comment.
NewLine CodeOnly(const StepMap& map, int line)
{
    return {TextPiece::CopyOf(line, 0, CodeEnd(map.Line(line)))};
}

// The line of a step or LOOP with its number (at pos) rewritten as value, the rest of the
// line copied (without its comment unless keepComment).
NewLine Rewritten(const StepMap& map, int line, std::int32_t pos, std::uint32_t value,
                  bool keepComment = true)
{
    const std::string& raw = map.Line(line);
    const auto span = FindLiteral(raw, pos);
    const auto text = span ? RewriteLiteral(raw, pos, value) : std::nullopt;
    if (!text) FailAtLine(map, ErrorKind::LiteralUnwritable, line, value);
    const std::size_t after = raw.size() - span->end;
    NewLine out{TextPiece::CopyOf(line, 0, span->begin),
                TextPiece::Text(text->substr(span->begin, text->size() - span->begin - after))};
    const std::size_t stop = keepComment ? raw.size() : CodeEnd(raw);
    if (stop > span->end) out.push_back(TextPiece::CopyOf(line, span->end, stop));
    return out;
}

// The comment of a line on a line of its own, at the line's indentation; nothing when the
// line has none.
void EmitComment(const StepMap& map, int line, Lines& out)
{
    const std::string& raw = map.Line(line);
    const std::size_t semicolon = raw.find(';');
    if (semicolon == std::string::npos) return;
    out.push_back({TextPiece::CopyOf(line, 0, Indentation(raw).size()),
                   TextPiece::CopyOf(line, semicolon, raw.size())});
}

// The END that closes a LOOP whose END the pattern's end stood for, in its keyword's case.
NewLine MadeEnd(const StepMap& map, int loopLine)
{
    const std::string& raw = map.Line(loopLine);
    const std::size_t indent = Indentation(raw).size();
    const bool lower = raw.size() > indent && raw[indent] == 'l';
    return {TextPiece::CopyOf(loopLine, 0, indent), TextPiece::Text(lower ? "end" : "END")};
}

// The last line of a LOOP's body.
int BodyLast(const StepItem& loop)
{
    return loop.endLine >= 0 ? loop.endLine - 1 : loop.lastLine;
}

// Writes lines from..to as they are, then an END for each LOOP among them that only the
// pattern's end closed, so the run stands on its own.
void EmitRaw(const StepMap& map, int from, int to, Lines& out)
{
    std::vector<int> unclosed;
    for (int line = from; line <= to; ++line) {
        out.push_back(Whole(map, line));
        const int item = map.ItemAtLine(line);
        if (item >= 0 && At(map, item).kind == Kind::Loop && At(map, item).endLine < 0) {
            unclosed.push_back(line);
        }
    }
    for (auto it = unclosed.rbegin(); it != unclosed.rend(); ++it) out.push_back(MadeEnd(map, *it));
}

// Passes of a LOOP as a block of their own: "LOOP passes", the body, "END"; one pass is the
// body written out. LoopComment and endComment: whether this part keeps the comments of the
// LOOP's line and of its END (one pass: each on a line of its own).
void EmitPasses(const StepMap& map, const StepItem& loop, std::int32_t passes, bool loopComment,
                bool endComment, Lines& out)
{
    if (passes == 1) {
        if (loopComment) EmitComment(map, loop.line, out);
        EmitRaw(map, loop.line + 1, BodyLast(loop), out);
        if (endComment && loop.endLine >= 0) EmitComment(map, loop.endLine, out);
        return;
    }
    out.push_back(Rewritten(map, loop.line, 5, static_cast<std::uint32_t>(passes), loopComment));
    EmitRaw(map, loop.line + 1, BodyLast(loop), out);
    if (loop.endLine < 0) {
        out.push_back(MadeEnd(map, loop.line));
    } else {
        out.push_back(endComment ? Whole(map, loop.endLine) : CodeOnly(map, loop.endLine));
    }
}

struct Split {
    const StepMap& map;
    const std::vector<LoopPass>& chain;  // the LOOPs to split, outermost first
    int stepLine;
    NewLine stepText;  // the step's line as the one pass shows it

    // The LOOP chain[k] split around its pass: the passes before, this pass written out and
    // the passes after. The LOOP's comment goes with the first part that is a LOOP, its
    // END's with the last; with none, each stands on a line of its own.
    void Loop(std::size_t k, Lines& out) const
    {
        const StepItem& loop = At(map, chain[k].item);
        const std::int32_t before = chain[k].pass;
        const std::int32_t after = chain[k].count - chain[k].pass - 1;
        const bool loopOnBefore = before >= 2 || (before == 1 && after < 2);
        const bool loopOnAfter = !loopOnBefore && after >= 2;
        const bool endOnAfter = after >= 2 || (after == 1 && before < 2);
        const bool endOnBefore = !endOnAfter && before >= 2;
        if (before > 0) EmitPasses(map, loop, before, loopOnBefore, endOnBefore, out);
        if (!loopOnBefore && !loopOnAfter) EmitComment(map, loop.line, out);
        Pass(loop.line + 1, BodyLast(loop), k + 1, out);
        if (!endOnBefore && !endOnAfter && loop.endLine >= 0) EmitComment(map, loop.endLine, out);
        if (after > 0) EmitPasses(map, loop, after, loopOnAfter, endOnAfter, out);
    }

    // Lines from..to of the pass written out, the next LOOP of the chain split in them.
    void Pass(int from, int to, std::size_t k, Lines& out) const
    {
        std::vector<int> unclosed;
        for (int line = from; line <= to; ++line) {
            if (k < chain.size() && line == At(map, chain[k].item).line) {
                Loop(k, out);
                line = At(map, chain[k].item).lastLine;
                continue;
            }
            if (line == stepLine) {
                out.push_back(stepText);
                continue;
            }
            out.push_back(Whole(map, line));
            const int item = map.ItemAtLine(line);
            if (item >= 0 && At(map, item).kind == Kind::Loop && At(map, item).endLine < 0) {
                unclosed.push_back(line);
            }
        }
        for (auto it = unclosed.rbegin(); it != unclosed.rend(); ++it) {
            out.push_back(MadeEnd(map, *it));
        }
    }
};

LineRange CheckedRange(const StepMap& map, std::optional<LineRange> range)
{
    const LineRange whole{map.BodyBegin(), map.BodyEnd() - 1};
    if (!range) return whole;
    if (range->first < whole.first || range->last > whole.last || range->first > range->last) {
        FailAtLine(map, ErrorKind::NotWholeItems,
                   std::clamp(range->first, map.TitleLine(), map.BodyEnd() - 1), 0);
    }
    return *range;
}

// Rewrites every step literal of range by transform (a function of the value's low bits).
TextEdit RewriteSteps(const StepMap& map, std::optional<LineRange> range,
                      const std::function<std::uint32_t(std::uint32_t)>& transform)
{
    const LineRange lines = CheckedRange(map, range);
    const OldText old = TextOf(map);
    TextEdit edit;
    for (int line = lines.first; line <= lines.last; ++line) {
        const int item = map.ItemAtLine(line);
        if (item < 0 || At(map, item).kind != Kind::Step) continue;
        const std::uint32_t value = At(map, item).value;
        const std::uint32_t changed = transform(value);
        if (changed != value) ReplaceLines(old, line, 1, {Rewritten(map, line, 1, changed)}, edit);
    }
    return edit;
}

std::uint32_t CircuitMask(const StepMap& map)
{
    return (1u << map.Circuits()) - 1;
}

// The items children[from..to] of a block in reverse order, each LOOP's own items too. An
// explicit stack of what is still to write, so deep nesting costs heap, not C++ stack.
void EmitReversed(const StepMap& map, const std::vector<int>& children, std::size_t from,
                  std::size_t to, Lines& out)
{
    struct Pending {
        const std::vector<int>* block;  // items to reverse; null: Text is a line
        std::size_t from;
        std::size_t to;
        bool followed;  // whether lines come after the block's in what is written
        NewLine text;
    };
    std::vector<Pending> stack;
    stack.push_back({&children, from, to, false, {}});
    auto line = [&](NewLine text) { stack.push_back({nullptr, 0, 0, false, std::move(text)}); };
    while (!stack.empty()) {
        Pending next = std::move(stack.back());
        stack.pop_back();
        if (next.block == nullptr) {
            out.push_back(std::move(next.text));
            continue;
        }
        const std::vector<int>& items = *next.block;
        // Each step or LOOP with the other lines before it; the other lines at the end stay.
        std::vector<std::pair<std::size_t, std::size_t>> groups;
        std::size_t groupStart = next.from;
        for (std::size_t i = next.from; i <= next.to; ++i) {
            if (At(map, items[i]).kind != Kind::Other) {
                groups.emplace_back(groupStart, i);
                groupStart = i + 1;
            }
        }
        const bool tail = groupStart <= next.to;
        // Pushed in the reverse of the order they are written: the last group comes first.
        for (std::size_t i = next.to + 1; i-- > groupStart;) line(Whole(map, At(map, items[i]).line));
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const auto [first, item] = groups[g];
            const StepItem& it = At(map, items[item]);
            if (it.kind == Kind::Loop) {
                // A LOOP that the pattern's end closed needs an END only where lines now
                // follow it; where none do it stays without, so no line is added.
                const bool followed = g > 0 || tail || next.followed;
                const bool ended = it.endLine >= 0 || followed;
                if (it.endLine >= 0) {
                    line(Whole(map, it.endLine));
                } else if (followed) {
                    line(MadeEnd(map, it.line));
                }
                if (!it.children.empty()) {
                    stack.push_back({&it.children, 0, it.children.size() - 1, ended, {}});
                }
            }
            line(Whole(map, it.line));
            for (std::size_t i = item; i-- > first;) line(Whole(map, At(map, items[i]).line));
        }
    }
}

}  // namespace

OldText TextOf(const StepMap& map)
{
    return {[&map](int line) -> std::string_view { return map.Line(line); },
            map.EndsText() ? map.BodyEnd() : map.BodyEnd() + 1};
}

TextEdit ToggleCircuit(const StepMap& map, std::int64_t step, int circuit)
{
    CheckStep(map, step);
    CheckCircuit(map, circuit);
    const StepSource source = map.Source(step);
    const std::uint32_t value = At(map, source.item).value ^ (1u << circuit);
    TextEdit edit;
    ReplaceLines(TextOf(map), source.line, 1, {Rewritten(map, source.line, 1, value)}, edit);
    return edit;
}

TextEdit ToggleCircuitOnce(const StepMap& map, std::int64_t step, int circuit)
{
    CheckStep(map, step);
    CheckCircuit(map, circuit);
    const StepSource source = map.Source(step);
    std::vector<LoopPass> chain;
    for (const LoopPass& loop : source.loops) {
        if (loop.count >= 2) chain.push_back(loop);
    }
    if (chain.empty()) return ToggleCircuit(map, step, circuit);
    const std::uint32_t value = At(map, source.item).value ^ (1u << circuit);
    const Split split{map, chain, source.line, Rewritten(map, source.line, 1, value)};
    const StepItem& outer = At(map, chain.front().item);
    Lines lines;
    split.Loop(0, lines);
    TextEdit edit;
    ReplaceLines(TextOf(map), outer.line, outer.lastLine - outer.line + 1, std::move(lines), edit);
    return edit;
}

TextEdit SetStep(const StepMap& map, std::int64_t step, std::uint8_t value)
{
    CheckStep(map, step);
    const int line = map.LineOfStep(step);
    TextEdit edit;
    ReplaceLines(TextOf(map), line, 1, {Rewritten(map, line, 1, value)}, edit);
    return edit;
}

TextEdit InsertStepAfter(const StepMap& map, std::int64_t step)
{
    CheckStep(map, step);
    const int line = map.LineOfStep(step);
    TextEdit edit;
    ReplaceLines(TextOf(map), line + 1, 0, {CodeOnly(map, line)}, edit);
    return edit;
}

TextEdit DeleteStep(const StepMap& map, std::int64_t step)
{
    CheckStep(map, step);
    const StepSource source = map.Source(step);
    std::vector<int> dropped{source.line};
    // The LOOPs around the step that hold no other step line go with their ENDs.
    for (int parent = At(map, source.item).parent; parent > 0 && At(map, parent).stepLines == 1;
         parent = At(map, parent).parent) {
        dropped.push_back(At(map, parent).line);
        if (At(map, parent).endLine >= 0) dropped.push_back(At(map, parent).endLine);
    }
    std::sort(dropped.begin(), dropped.end());
    const OldText old = TextOf(map);
    TextEdit edit;
    for (std::size_t i = 0; i < dropped.size();) {
        std::size_t j = i + 1;
        while (j < dropped.size() && dropped[j] == dropped[j - 1] + 1) ++j;
        ReplaceLines(old, dropped[i], dropped[j - 1] - dropped[i] + 1, {}, edit);
        i = j;
    }
    return edit;
}

TextEdit MirrorCircuits(const StepMap& map, std::optional<LineRange> range)
{
    const int circuits = map.Circuits();
    return RewriteSteps(map, range, [circuits](std::uint32_t value) {
        std::uint32_t out = value & ~((1u << circuits) - 1);
        for (int i = 0; i < circuits; ++i) {
            if ((value >> i) & 1u) out |= 1u << (circuits - 1 - i);
        }
        return out;
    });
}

TextEdit RotateCircuits(const StepMap& map, int by, std::optional<LineRange> range)
{
    const int circuits = map.Circuits();
    if (circuits == 0) return RewriteSteps(map, range, [](std::uint32_t v) { return v; });
    const int shift = ((by % circuits) + circuits) % circuits;
    return RewriteSteps(map, range, [circuits, shift](std::uint32_t value) {
        std::uint32_t out = value & ~((1u << circuits) - 1);
        for (int i = 0; i < circuits; ++i) {
            if ((value >> i) & 1u) out |= 1u << ((i + shift) % circuits);
        }
        return out;
    });
}

TextEdit InvertCircuits(const StepMap& map, std::optional<LineRange> range)
{
    const std::uint32_t mask = CircuitMask(map);
    return RewriteSteps(map, range, [mask](std::uint32_t value) { return value ^ mask; });
}

TextEdit ReverseTime(const StepMap& map, std::optional<LineRange> range)
{
    const LineRange lines = CheckedRange(map, range);
    const StepItem& body = At(map, 0);
    int parent = 0;
    std::size_t from = 0;
    std::size_t to = body.children.empty() ? 0 : body.children.size() - 1;
    if (range) {
        // The range must start on an item and end on the last line of a sibling of it.
        const int first = map.ItemAtLine(lines.first);
        if (first < 0) FailAtLine(map, ErrorKind::NotWholeItems, lines.first, 0);
        parent = At(map, first).parent;
        const std::vector<int>& siblings = At(map, parent).children;
        from = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), first) -
                                        siblings.begin());
        to = from;
        while (to < siblings.size() && At(map, siblings[to]).lastLine < lines.last) ++to;
        if (to == siblings.size() || At(map, siblings[to]).lastLine != lines.last) {
            FailAtLine(map, ErrorKind::NotWholeItems, lines.first, 0);
        }
    } else if (body.children.empty()) {
        return {};
    }
    const int first = At(map, At(map, parent).children[from]).line;
    const int last = At(map, At(map, parent).children[to]).lastLine;
    Lines reversed;
    EmitReversed(map, At(map, parent).children, from, to, reversed);
    TextEdit edit;
    ReplaceLines(TextOf(map), first, last - first + 1, std::move(reversed), edit);
    return edit;
}

}  // namespace blinkcheck
