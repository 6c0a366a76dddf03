#include "PatternCompiler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "PatternWalk.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// Makes room for size steps, growing by a factor so that many small appends cost linear
// time. A sequence within the step limit is given no room past it; past it only step
// lines still add before a certain refusal, so a little room at a time suffices there.
void ReserveSteps(StepBytes& seq, std::size_t size)
{
    const std::size_t capacity = seq.capacity();
    if (size <= capacity) return;
    const auto limit = static_cast<std::size_t>(kMaxPatternSteps);
    const std::size_t grown =
        size <= limit ? std::min(2 * capacity, limit) : capacity + capacity / 8;
    seq.reserve(std::max(size, grown));
}

// Repeats seq[start, end) in place until it stands there count times (count >= 1), by
// doubling copies; the caller reserves the memory and keeps the result within its bounds.
void RepeatTail(StepBytes& seq, std::size_t start, std::int64_t count)
{
    const std::size_t total = (seq.size() - start) * static_cast<std::size_t>(count);
    while (seq.size() - start < total) {
        const std::size_t done = seq.size() - start;
        const std::size_t chunk = std::min(done, total - done);
        seq.resize(seq.size() + chunk);
        std::memcpy(seq.data() + start + done, seq.data() + start, chunk);
    }
}

}  // namespace

int LineSource::FirstZeroByteLine() const
{
    std::string buffer;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (LineView(i, buffer).find('\0') != std::string_view::npos) return i;
    }
    return -1;
}

ByteLines::ByteLines(std::string bytes) : owned_(std::move(bytes))
{
    // A larger text is never loaded (MaxPatternFileSize), so offsets fit 32 bits.
    if (owned_.size() > UINT32_MAX) owned_.resize(UINT32_MAX);
    lines_.reserve(static_cast<std::size_t>(std::count(owned_.begin(), owned_.end(), '\n')) + 1);
    ForEachLine(owned_, [this](std::string_view line) {
        lines_.push_back({static_cast<std::uint32_t>(line.data() - owned_.data()),
                          static_cast<std::uint32_t>(line.size())});
    });
}

int ByteLines::Count() const
{
    return static_cast<int>(lines_.size());
}

std::string_view ByteLines::At(int index) const
{
    const Span& span = lines_.at(static_cast<std::size_t>(index));
    // Every span lies within Owned: no second check of its bounds.
    return {owned_.data() + span.start, span.length};
}

std::string ByteLines::Line(int index) const
{
    return std::string(At(index));
}

std::string_view ByteLines::LineView(int index, std::string& /*Buffer*/) const
{
    return At(index);
}

int ByteLines::FirstZeroByteLine() const
{
    const std::size_t zero = owned_.find('\0');
    if (zero == std::string::npos) return -1;
    // The last line starting at or before the byte holds it (a zero is never a line break).
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), zero,
                                        [](std::size_t at, const Span& span) {
                                            return at < span.start;
                                        });
    if (after == lines_.begin()) return -1;
    return static_cast<int>(after - lines_.begin()) - 1;
}

std::string PatternName(std::string_view titleLine)
{
    std::string_view name = titleLine;
    if (!name.empty() && name[0] == '*') name.remove_prefix(1);
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') name.remove_prefix(1);
    // CP932 full-width space, hyphen-minus, low line and colon.
    static constexpr std::string_view kWideSeparators[] = {"\x81\x40", "\x81\x7C", "\x81\x51",
                                                           "\x81\x46"};
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        if (!name.empty() && (name[0] == ' ' || name[0] == '\t' || name[0] == '-' ||
                              name[0] == '_' || name[0] == ':')) {
            name.remove_prefix(1);
            trimmed = true;
        }
        for (const std::string_view wide : kWideSeparators) {
            if (name.substr(0, 2) == wide) {
                name.remove_prefix(2);
                trimmed = true;
            }
        }
    }
    // Blanks at the end; a CP932 trail byte is never a blank or a control byte.
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 0x20) name.remove_suffix(1);
    return std::string(name);
}

std::vector<PatternTitle> ListPatterns(const LineSource& lines)
{
    std::vector<PatternTitle> titles;
    const int count = lines.Count();
    std::string buffer;
    for (int i = 0; i < count; ++i) {
        const std::string_view line = lines.LineView(i, buffer);
        if (IsTitleLine(line)) titles.push_back({std::string(line.substr(1)), i});
    }
    return titles;
}

void ClearPattern(StepBytes& seq)
{
    seq.clear();
}

void AppendStep(StepBytes& seq, std::uint8_t b)
{
    seq.push_back(b);
}

void AppendSteps(StepBytes& seq, const StepBytes& other)
{
    seq.insert(seq.end(), other.begin(), other.end());
}

void AppendRepeated(StepBytes& seq, const StepBytes& other, std::int64_t count)
{
    if (count <= 0 || other.empty()) return;
    const std::size_t start = seq.size();
    seq.reserve(start + other.size() * static_cast<std::size_t>(count));
    AppendSteps(seq, other);
    RepeatTail(seq, start, count);
}

namespace {

// The compile's sink: all open blocks write into one sequence, each from its Start on, so
// closing a block only repeats its own steps where they stand: a LOOP 1 costs nothing at
// any depth. Blocks that are not kept write nothing, so they cost nothing.
class StepWriter {
public:
    explicit StepWriter(StepBytes& steps) : steps_(steps) {}

    void Step(const BodyLine& body, bool kept)
    {
        if (!kept) return;
        ReserveSteps(steps_, steps_.size() + 1);
        AppendStep(steps_, static_cast<std::uint8_t>(body.line.number.value));
    }
    void Open(const BodyLine& /*Body*/, const OpenBlock& /*Block*/) {}
    // The walk has checked the repeated steps against the cap before memory is taken.
    void Close(const OpenBlock& block, std::int64_t held, const BodyLine* /*End*/,
               int /*LastLine*/)
    {
        const auto start = static_cast<std::size_t>(block.start);
        if (!block.kept || steps_.size() == start) return;
        ReserveSteps(steps_, static_cast<std::size_t>(held));
        RepeatTail(steps_, start, block.count);
    }
    void Other(const BodyLine& /*Body*/) {}

private:
    StepBytes& steps_;
};

// The count's sink: the walk counts the steps itself.
struct NoSink {
    void Step(const BodyLine& /*Body*/, bool /*Kept*/) {}
    void Open(const BodyLine& /*Body*/, const OpenBlock& /*Block*/) {}
    void Close(const OpenBlock& /*Block*/, std::int64_t /*Held*/, const BodyLine* /*End*/,
               int /*LastLine*/)
    {
    }
    void Other(const BodyLine& /*Body*/) {}
};

}  // namespace

int CountPattern(const LineSource& lines, int startIndex, PatternCount& count)
{
    const auto head = OpenPattern(lines, startIndex);
    if (!head) return -1;
    count.lampCount = head->lampCount;
    NoSink counter;
    count.stepCount = WalkBody(lines, head->titleLine + 1, kMaxPatternSteps, counter).steps;
    return head->titleLine;
}

int CompilePattern(const LineSource& lines, int startIndex, PlaybackState& state)
{
    return CompilePatternWithin(lines, startIndex, state, kMaxPatternSteps);
}

int CompilePatternWithin(const LineSource& lines, int startIndex, PlaybackState& state,
                         std::int64_t cap)
{
    const auto head = OpenPattern(lines, startIndex);
    if (!head) return -1;
    state.lampCount = head->lampCount;
    ClearPattern(state.pattern);
    // Recompiling reuses the memory of the sequence compiled before, unless it was far
    // larger than the new one.
    StepBytes steps = std::move(state.pattern);
    state.pattern.clear();
    StepWriter writer(steps);
    WalkBody(lines, head->titleLine + 1, std::min(cap, kMaxPatternSteps), writer);
    state.pattern = std::move(steps);
    if (state.pattern.capacity() > 4 * state.pattern.size() + 65536) state.pattern.shrink_to_fit();
    return head->titleLine;
}

}  // namespace blinkcheck
