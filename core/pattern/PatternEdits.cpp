#include "PatternEdits.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "LiteralText.h"
#include "ShiftJis.h"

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

// The line of a step or LOOP with its number rewritten as value.
std::string Rewritten(const StepMap& map, int line, std::string_view raw, std::int32_t pos,
                      std::uint32_t value)
{
    auto text = RewriteLiteral(raw, pos, value);
    if (!text) FailAtLine(map, ErrorKind::LiteralUnwritable, line, value);
    return std::move(*text);
}

// The END that closes a LOOP whose END the pattern's end stood for, in its keyword's case.
std::string MadeEnd(std::string_view loopLine)
{
    const std::string_view indent = Indentation(loopLine);
    const bool lower = loopLine.size() > indent.size() && loopLine[indent.size()] == 'l';
    return std::string(indent) + (lower ? "end" : "END");
}

// The last line of a LOOP's body.
int BodyLast(const StepItem& loop)
{
    return loop.endLine >= 0 ? loop.endLine - 1 : loop.lastLine;
}

// Writes lines from..to as they are, then an END for each LOOP among them that only the
// pattern's end closed, so the run stands on its own.
void EmitRaw(const StepMap& map, int from, int to, std::vector<std::string>& out)
{
    std::vector<int> unclosed;
    for (int line = from; line <= to; ++line) {
        out.push_back(map.Line(line));
        const int item = map.ItemAtLine(line);
        if (item >= 0 && At(map, item).kind == Kind::Loop && At(map, item).endLine < 0) {
            unclosed.push_back(line);
        }
    }
    for (auto it = unclosed.rbegin(); it != unclosed.rend(); ++it) {
        out.push_back(MadeEnd(map.Line(*it)));
    }
}

// Passes of a LOOP as a block of their own: "LOOP passes", the body, "END"; one pass is the
// body written out.
void EmitPasses(const StepMap& map, const StepItem& loop, std::int32_t passes, bool keepComment,
                std::vector<std::string>& out)
{
    if (passes == 1) {
        EmitRaw(map, loop.line + 1, BodyLast(loop), out);
        return;
    }
    const std::string& loopLine = map.Line(loop.line);
    out.push_back(Rewritten(map, loop.line, keepComment ? loopLine : WithoutComment(loopLine), 5,
                            static_cast<std::uint32_t>(passes)));
    EmitRaw(map, loop.line + 1, BodyLast(loop), out);
    out.push_back(loop.endLine >= 0 ? map.Line(loop.endLine) : MadeEnd(loopLine));
}

struct Split {
    const StepMap& map;
    const std::vector<LoopPass>& chain;  // the LOOPs to split, outermost first
    int stepLine;
    std::string stepText;  // the step's line as the one pass shows it

    // The LOOP chain[k] split around its pass.
    void Loop(std::size_t k, std::vector<std::string>& out) const
    {
        const StepItem& loop = At(map, chain[k].item);
        const std::int32_t before = chain[k].pass;
        const std::int32_t after = chain[k].count - chain[k].pass - 1;
        if (before > 0) EmitPasses(map, loop, before, true, out);
        Pass(loop.line + 1, BodyLast(loop), k + 1, out);
        if (after > 0) EmitPasses(map, loop, after, before == 0, out);
    }

    // Lines from..to of the pass written out, the next LOOP of the chain split in them.
    void Pass(int from, int to, std::size_t k, std::vector<std::string>& out) const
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
            out.push_back(map.Line(line));
            const int item = map.ItemAtLine(line);
            if (item >= 0 && At(map, item).kind == Kind::Loop && At(map, item).endLine < 0) {
                unclosed.push_back(line);
            }
        }
        for (auto it = unclosed.rbegin(); it != unclosed.rend(); ++it) {
            out.push_back(MadeEnd(map.Line(*it)));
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
LineEdit RewriteSteps(const StepMap& map, std::optional<LineRange> range,
                      const std::function<std::uint32_t(std::uint32_t)>& transform)
{
    const LineRange lines = CheckedRange(map, range);
    LineEdit edit;
    edit.first = lines.first;
    std::vector<std::string> all;
    int lastChanged = -1;
    for (int line = lines.first; line <= lines.last; ++line) {
        const int item = map.ItemAtLine(line);
        if (item >= 0 && At(map, item).kind == Kind::Step) {
            const std::uint32_t value = At(map, item).value;
            const std::uint32_t changed = transform(value);
            if (changed != value) {
                if (lastChanged < 0) edit.first = line;
                lastChanged = line;
                all.push_back(Rewritten(map, line, map.Line(line), 1, changed));
                continue;
            }
        }
        all.push_back(map.Line(line));
    }
    if (lastChanged < 0) return LineEdit{lines.first, 0, {}};
    edit.count = lastChanged - edit.first + 1;
    const auto skip = static_cast<std::ptrdiff_t>(edit.first - lines.first);
    edit.lines.assign(std::make_move_iterator(all.begin() + skip),
                      std::make_move_iterator(all.begin() + skip + edit.count));
    return edit;
}

std::uint32_t CircuitMask(const StepMap& map)
{
    return (1u << map.Circuits()) - 1;
}

// The items children[from..to] of a block in reverse order, each LOOP's own items too. An
// explicit stack of what is still to write, so deep nesting costs heap, not C++ stack.
void EmitReversed(const StepMap& map, const std::vector<int>& children, std::size_t from,
                  std::size_t to, std::vector<std::string>& out)
{
    struct Pending {
        const std::vector<int>* block;  // items to reverse; null: Text is a line
        std::size_t from;
        std::size_t to;
        std::string text;
    };
    std::vector<Pending> stack;
    stack.push_back({&children, from, to, {}});
    auto line = [&](std::string text) { stack.push_back({nullptr, 0, 0, std::move(text)}); };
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
        // Pushed in the reverse of the order they are written: the last group comes first.
        for (std::size_t i = next.to + 1; i-- > groupStart;) line(map.Line(At(map, items[i]).line));
        for (const auto& [first, item] : groups) {
            const StepItem& it = At(map, items[item]);
            if (it.kind == Kind::Loop) {
                line(it.endLine >= 0 ? map.Line(it.endLine) : MadeEnd(map.Line(it.line)));
                if (!it.children.empty()) {
                    stack.push_back({&it.children, 0, it.children.size() - 1, {}});
                }
            }
            line(map.Line(it.line));
            for (std::size_t i = item; i-- > first;) line(map.Line(At(map, items[i]).line));
        }
    }
}

}  // namespace

LineEdit ToggleCircuit(const StepMap& map, std::int64_t step, int circuit)
{
    CheckStep(map, step);
    CheckCircuit(map, circuit);
    const StepSource source = map.Source(step);
    const std::uint32_t value = At(map, source.item).value ^ (1u << circuit);
    return {source.line, 1, {Rewritten(map, source.line, map.Line(source.line), 1, value)}};
}

LineEdit ToggleCircuitOnce(const StepMap& map, std::int64_t step, int circuit)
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
    const Split split{map, chain, source.line,
                      Rewritten(map, source.line, map.Line(source.line), 1, value)};
    const StepItem& outer = At(map, chain.front().item);
    LineEdit edit{outer.line, outer.lastLine - outer.line + 1, {}};
    split.Loop(0, edit.lines);
    return edit;
}

LineEdit SetStep(const StepMap& map, std::int64_t step, std::uint8_t value)
{
    CheckStep(map, step);
    const int line = map.LineOfStep(step);
    return {line, 1, {Rewritten(map, line, map.Line(line), 1, value)}};
}

LineEdit InsertStepAfter(const StepMap& map, std::int64_t step)
{
    CheckStep(map, step);
    const int line = map.LineOfStep(step);
    return {line + 1, 0, {WithoutComment(map.Line(line))}};
}

LineEdit DeleteStep(const StepMap& map, std::int64_t step)
{
    CheckStep(map, step);
    const StepSource source = map.Source(step);
    // The LOOPs around the step that hold no other step line, innermost first.
    std::vector<int> emptied;
    for (int parent = At(map, source.item).parent; parent > 0 && At(map, parent).stepLines == 1;
         parent = At(map, parent).parent) {
        emptied.push_back(parent);
    }
    if (emptied.empty()) return {source.line, 1, {}};
    const StepItem& outer = At(map, emptied.back());
    LineEdit edit{outer.line, outer.lastLine - outer.line + 1, {}};
    std::vector<bool> dropped(static_cast<std::size_t>(edit.count), false);
    auto drop = [&](int line) {
        if (line >= 0) dropped[static_cast<std::size_t>(line - outer.line)] = true;
    };
    drop(source.line);
    for (const int loop : emptied) {
        drop(At(map, loop).line);
        drop(At(map, loop).endLine);
    }
    for (int line = outer.line; line <= outer.lastLine; ++line) {
        if (!dropped[static_cast<std::size_t>(line - outer.line)]) {
            edit.lines.push_back(map.Line(line));
        }
    }
    return edit;
}

LineEdit MirrorCircuits(const StepMap& map, std::optional<LineRange> range)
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

LineEdit RotateCircuits(const StepMap& map, int by, std::optional<LineRange> range)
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

LineEdit InvertCircuits(const StepMap& map, std::optional<LineRange> range)
{
    const std::uint32_t mask = CircuitMask(map);
    return RewriteSteps(map, range, [mask](std::uint32_t value) { return value ^ mask; });
}

LineEdit ReverseTime(const StepMap& map, std::optional<LineRange> range)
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
        return LineEdit{lines.first, 0, {}};
    }
    LineEdit edit{At(map, At(map, parent).children[from]).line, 0, {}};
    const int last = At(map, At(map, parent).children[to]).lastLine;
    edit.count = last - edit.first + 1;
    EmitReversed(map, At(map, parent).children, from, to, edit.lines);
    return edit;
}

std::string ApplyLineEdit(std::string_view bytes, const LineEdit& edit)
{
    // Each line's text and its end, as ByteLines splits them.
    struct Span {
        std::size_t start;
        std::size_t length;
        std::size_t endLength;
    };
    std::vector<Span> spans;
    spans.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    ForEachLine(bytes, [&](std::string_view line) {
        const auto start = static_cast<std::size_t>(line.data() - bytes.data());
        std::size_t end = start + line.size();
        std::size_t endLength = 0;
        if (end < bytes.size() && bytes[end] == '\r') ++endLength;
        if (end + endLength < bytes.size() && bytes[end + endLength] == '\n') ++endLength;
        spans.push_back({start, line.size(), endLength});
    });
    const auto lineCount = static_cast<int>(spans.size());
    const int first = std::clamp(edit.first, 0, lineCount);
    const int stop = std::clamp(edit.first + edit.count, first, lineCount);
    auto endOf = [&](int line) {
        const Span& s = spans[static_cast<std::size_t>(line)];
        return bytes.substr(s.start + s.length, s.endLength);
    };
    // The line end new lines take where the one they stand for has none: the nearest one.
    std::string_view fallback = "\r\n";
    for (int line = std::max(first - 1, 0); line < lineCount; ++line) {
        if (!endOf(line).empty()) {
            fallback = endOf(line);
            break;
        }
    }
    const std::size_t textEnd =
        lineCount == 0 ? 0 : spans.back().start + spans.back().length + spans.back().endLength;
    auto startOf = [&](int line) {
        return line < lineCount ? spans[static_cast<std::size_t>(line)].start : textEnd;
    };
    std::string out(bytes.substr(0, startOf(first)));
    const int replaced = stop - first;
    const bool lastUnended = lineCount > 0 && endOf(lineCount - 1).empty();
    // Appending after a last line without an end: that line gets one first.
    const bool appending = first == lineCount && lineCount > 0;
    if (appending && lastUnended && !edit.lines.empty()) out += fallback;
    const std::size_t n = edit.lines.size();
    std::vector<std::string_view> ends(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view end = fallback;
        if (replaced > 0) end = endOf(first + std::min(static_cast<int>(i), replaced - 1));
        if (i + 1 == n && stop == lineCount) {
            // The new last line of the text ends as the old last line did.
            end = lastUnended ? std::string_view() : (replaced > 0 ? end : fallback);
        } else if (end.empty()) {
            end = fallback;
        }
        ends[i] = end;
    }
    const std::size_t tail = startOf(stop);
    // A lone CR before an empty line that ends in LF would read as one CR LF, the two lines
    // as one: that CR gets its LF.
    auto append = [&out](std::string_view chunk) {
        if (!chunk.empty() && chunk.front() == '\n' && !out.empty() && out.back() == '\r') {
            out += '\n';
        }
        out += chunk;
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (edit.lines[i].empty()) {
            append(ends[i]);
        } else {
            out += edit.lines[i];
            out += ends[i];
        }
    }
    append(bytes.substr(tail));
    return out;
}

std::string JoinLines(const LineEdit& edit, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < edit.lines.size(); ++i) {
        if (i > 0) out += separator;
        out += edit.lines[i];
    }
    return out;
}

}  // namespace blinkcheck
