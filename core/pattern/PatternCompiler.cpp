#include "PatternCompiler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "NumberReader.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// Raises Info as an error about line `index` of `lines`.
[[noreturn]] void FailAt(const LineSource& lines, int index, ErrorInfo info)
{
    info.line = index;
    info.lineText = Cp932ToUtf8(lines.Line(index));
    throw PatternError(std::move(info));
}

ErrorInfo TooManyStepsInfo()
{
    ErrorInfo info;
    info.kind = ErrorKind::TooManySteps;
    info.value = kMaxPatternSteps;
    info.limit = kMaxPatternSteps;
    return info;
}

// ReadNumber on a line of the pattern, its conversion error reported with the line.
bool ReadNumberAt(const LineReader& r, std::int32_t pos, std::int32_t& value)
{
    try {
        return ReadNumber(r.current, pos, value);
    } catch (const ConvertError& e) {
        FailAt(r.lines, r.currentIndex, e.Info());
    }
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.starts_with(prefix);
}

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

std::string ProcessLine(std::string_view raw)
{
    std::string out;
    ProcessLineInto(raw, out);
    return out;
}

void ProcessLineInto(std::string_view raw, std::string& out)
{
    // ';' (0x3B) is never the second byte of a CP932 character, so a byte search is exact.
    std::string_view s = raw.substr(0, raw.find(';'));
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    out.assign(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

const std::string& ReadNextLine(LineReader& reader)
{
    if (reader.nextIndex >= reader.lines.Count()) {
        reader.atEnd = true;
        reader.current.clear();
        reader.currentIndex = reader.lines.Count();
        return reader.current;
    }
    reader.currentIndex = reader.nextIndex++;
    // Into the memory of the line before: a million lines cost no allocation each.
    ProcessLineInto(reader.lines.LineView(reader.currentIndex, reader.buffer), reader.current);
    return reader.current;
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

StepBytes CompileBlock(LineReader& reader, StepBytes storage, std::int64_t cap)
{
    // All open blocks write into one sequence, each from its Start on, so closing a block
    // only repeats its own steps where they stand: a LOOP 1 costs nothing at any depth.
    // The first entry is the pattern's body itself. Blocks inside a LOOP with a count of
    // 0 or less keep no steps (Discard), so they cost nothing.
    struct Block {
        std::size_t start;
        std::int32_t count;
        int loopIndex;
        bool discard;
    };
    StepBytes steps = std::move(storage);
    steps.clear();
    std::vector<Block> open{{0, 1, -1, false}};
    // Beyond the step limit the pattern is refused; beyond a caller's lower cap it is only
    // given up, before any memory past the cap is taken.
    auto tooMany = [&](int index) {
        if (cap < kMaxPatternSteps) throw StepCapReached();
        FailAt(reader.lines, index, TooManyStepsInfo());
    };

    // Closes the innermost block: its steps stand Count times in the block around it.
    // Every step held now ends up in the pattern at least once, so the whole sequence, not
    // the block's share, must stay within the limit, and is checked before memory is taken.
    auto closeInner = [&]() {
        const Block inner = open.back();
        open.pop_back();
        const auto size = static_cast<std::int64_t>(steps.size() - inner.start);
        if (inner.discard || size == 0) return;
        const auto after = static_cast<std::int64_t>(steps.size()) + size * (inner.count - 1);
        if (after > cap) tooMany(inner.loopIndex);
        ReserveSteps(steps, static_cast<std::size_t>(after));
        RepeatTail(steps, inner.start, inner.count);
    };

    while (!reader.atEnd) {
        const std::string& line = reader.current;
        if (StartsWith(line, "*")) break;  // the next title ends every open block
        if (StartsWith(line, "END")) {
            if (open.size() == 1) break;  // an END that closes no LOOP ends the pattern
            closeInner();
        } else if (StartsWith(line, "LOOP")) {
            std::int32_t count = 1;  // a missing or unreadable count repeats once
            ReadNumberAt(reader, 5, count);
            const bool discard = open.back().discard || count <= 0;
            open.push_back({steps.size(), count, reader.currentIndex, discard});
        } else {
            // a step line; a line that is not a number adds nothing
            std::int32_t value = 0;
            const Block& block = open.back();
            if (ReadNumberAt(reader, 1, value) && !block.discard) {
                if (static_cast<std::int64_t>(steps.size() - block.start) >= cap) {
                    tooMany(reader.currentIndex);
                }
                ReserveSteps(steps, steps.size() + 1);
                AppendStep(steps, static_cast<std::uint8_t>(value));
            }
        }
        ReadNextLine(reader);
    }
    // A title or the end of the text closes the blocks still open.
    while (open.size() > 1) closeInner();
    return steps;
}

std::int64_t CountBlock(LineReader& reader)
{
    // CompileBlock's walk with a number in place of each block's steps: Start is the count
    // before the block opened, so Total - Start is the steps the block holds.
    struct Block {
        std::int64_t start;
        std::int32_t count;
        int loopIndex;
        bool discard;
    };
    std::int64_t total = 0;
    std::vector<Block> open{{0, 1, -1, false}};
    // Total stays within the limit plus one step a line, so Size * (Count - 1) fits 64 bits.
    auto closeInner = [&]() {
        const Block inner = open.back();
        open.pop_back();
        const std::int64_t size = total - inner.start;
        if (inner.discard || size == 0) return;
        const std::int64_t after = total + size * (inner.count - 1);
        if (after > kMaxPatternSteps) FailAt(reader.lines, inner.loopIndex, TooManyStepsInfo());
        total = after;
    };

    while (!reader.atEnd) {
        const std::string& line = reader.current;
        if (StartsWith(line, "*")) break;
        if (StartsWith(line, "END")) {
            if (open.size() == 1) break;
            closeInner();
        } else if (StartsWith(line, "LOOP")) {
            std::int32_t count = 1;
            ReadNumberAt(reader, 5, count);
            const bool discard = open.back().discard || count <= 0;
            open.push_back({total, count, reader.currentIndex, discard});
        } else {
            std::int32_t value = 0;
            const Block& block = open.back();
            if (ReadNumberAt(reader, 1, value) && !block.discard) {
                if (total - block.start >= kMaxPatternSteps) {
                    FailAt(reader.lines, reader.currentIndex, TooManyStepsInfo());
                }
                ++total;
            }
        }
        ReadNextLine(reader);
    }
    while (open.size() > 1) closeInner();
    return total;
}

namespace {

// Finds the first title at or after StartIndex and reads it into a reader standing on the
// line after it; the lamp count is stored in LampCount. Returns the title's index, or -1
// when there is none with a body. Throws PatternError LampDigit.
int OpenPattern(LineReader& reader, int startIndex, int& lampCount)
{
    const LineSource& lines = reader.lines;
    const int count = lines.Count();
    int titleIndex = std::max(startIndex, 0);
    std::string buffer;
    while (titleIndex < count) {
        if (IsTitleLine(lines.LineView(titleIndex, buffer))) break;
        ++titleIndex;
    }
    if (titleIndex >= count) return -1;
    // A title on the last line has no body: the pattern playing now stays.
    if (titleIndex == count - 1) return -1;

    reader.nextIndex = titleIndex;
    const std::string title = ReadNextLine(reader);
    ReadNextLine(reader);

    if (title.size() < 2 || title[1] < '0' || title[1] > '9') {
        ErrorInfo info;
        info.kind = ErrorKind::LampDigit;
        FailAt(lines, titleIndex, std::move(info));
    }
    lampCount = title[1] - '0';
    return titleIndex;
}

}  // namespace

int CountPattern(const LineSource& lines, int startIndex, PatternCount& count)
{
    LineReader reader{lines, 0, {}, false, -1, {}};
    const int titleIndex = OpenPattern(reader, startIndex, count.lampCount);
    if (titleIndex < 0) return -1;
    count.stepCount = CountBlock(reader);
    return titleIndex;
}

int CompilePattern(const LineSource& lines, int startIndex, PlaybackState& state)
{
    return CompilePatternWithin(lines, startIndex, state, kMaxPatternSteps);
}

int CompilePatternWithin(const LineSource& lines, int startIndex, PlaybackState& state,
                         std::int64_t cap)
{
    LineReader reader{lines, 0, {}, false, -1, {}};
    const int titleIndex = OpenPattern(reader, startIndex, state.lampCount);
    if (titleIndex < 0) return -1;
    ClearPattern(state.pattern);
    // Recompiling reuses the memory of the sequence compiled before, unless it was far
    // larger than the new one.
    StepBytes storage = std::move(state.pattern);
    state.pattern.clear();
    state.pattern = CompileBlock(reader, std::move(storage), std::min(cap, kMaxPatternSteps));
    if (state.pattern.capacity() > 4 * state.pattern.size() + 65536) state.pattern.shrink_to_fit();
    return titleIndex;
}

}  // namespace blinkcheck
