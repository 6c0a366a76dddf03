#include "PatternCompiler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "ShiftJis.h"
#include "NumberReader.h"

namespace blinkcheck {

namespace {

// Raises Info as an error about line `index` of `lines`.
[[noreturn]] void FailAt(const LineSource& lines, int index, ErrorInfo info)
{
    info.Line = index;
    info.LineText = Cp932ToUtf8(lines.Line(index));
    throw PatternError(std::move(info));
}

ErrorInfo TooManyStepsInfo()
{
    ErrorInfo info;
    info.Kind = ErrorKind::TooManySteps;
    info.Value = MaxPatternSteps;
    info.Limit = MaxPatternSteps;
    return info;
}

// ReadNumber on a line of the pattern, its conversion error reported with the line.
bool ReadNumberAt(const LineReader& r, std::int32_t pos, std::int32_t& value)
{
    try {
        return ReadNumber(r.Current, pos, value);
    } catch (const ConvertError& e) {
        FailAt(r.Lines, r.CurrentIndex, e.Info());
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
    const auto limit = static_cast<std::size_t>(MaxPatternSteps);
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

ByteLines::ByteLines(std::string Bytes) : Owned(std::move(Bytes))
{
    // A larger text is never loaded (MaxPatternFileSize), so offsets fit 32 bits.
    if (Owned.size() > UINT32_MAX) Owned.resize(UINT32_MAX);
    Lines.reserve(static_cast<std::size_t>(std::count(Owned.begin(), Owned.end(), '\n')) + 1);
    ForEachLine(Owned, [this](std::string_view line) {
        Lines.push_back({static_cast<std::uint32_t>(line.data() - Owned.data()),
                         static_cast<std::uint32_t>(line.size())});
    });
}

int ByteLines::Count() const
{
    return static_cast<int>(Lines.size());
}

std::string_view ByteLines::At(int Index) const
{
    const Span& span = Lines.at(static_cast<std::size_t>(Index));
    return std::string_view(Owned).substr(span.Start, span.Length);
}

std::string ByteLines::Line(int Index) const
{
    return std::string(At(Index));
}

std::string_view ByteLines::LineView(int Index, std::string& /*Buffer*/) const
{
    return At(Index);
}

std::string PatternName(std::string_view TitleLine)
{
    std::string_view Name = TitleLine;
    if (!Name.empty() && Name[0] == '*') Name.remove_prefix(1);
    if (!Name.empty() && Name[0] >= '0' && Name[0] <= '9') Name.remove_prefix(1);
    // CP932 full-width space, hyphen-minus, low line and colon.
    static constexpr std::string_view kWideSeparators[] = {"\x81\x40", "\x81\x7C", "\x81\x51",
                                                           "\x81\x46"};
    for (bool Trimmed = true; Trimmed;) {
        Trimmed = false;
        if (!Name.empty() && (Name[0] == ' ' || Name[0] == '\t' || Name[0] == '-' ||
                              Name[0] == '_' || Name[0] == ':')) {
            Name.remove_prefix(1);
            Trimmed = true;
        }
        for (const std::string_view Wide : kWideSeparators) {
            if (Name.substr(0, 2) == Wide) {
                Name.remove_prefix(2);
                Trimmed = true;
            }
        }
    }
    // Blanks at the end; a CP932 trail byte is never a blank or a control byte.
    while (!Name.empty() && static_cast<unsigned char>(Name.back()) <= 0x20) Name.remove_suffix(1);
    return std::string(Name);
}

std::vector<PatternTitle> ListPatterns(const LineSource& Lines)
{
    std::vector<PatternTitle> titles;
    const int count = Lines.Count();
    std::string buffer;
    for (int i = 0; i < count; ++i) {
        const std::string_view line = Lines.LineView(i, buffer);
        if (IsTitleLine(line)) titles.push_back({std::string(line.substr(1)), i});
    }
    return titles;
}

std::string ProcessLine(std::string_view Raw)
{
    std::string out;
    ProcessLineInto(Raw, out);
    return out;
}

void ProcessLineInto(std::string_view Raw, std::string& Out)
{
    // ';' (0x3B) is never the second byte of a CP932 character, so a byte search is exact.
    std::string_view s = Raw.substr(0, Raw.find(';'));
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    Out.assign(s);
    for (char& c : Out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

const std::string& ReadNextLine(LineReader& Reader)
{
    if (Reader.NextIndex >= Reader.Lines.Count()) {
        Reader.AtEnd = true;
        Reader.Current.clear();
        Reader.CurrentIndex = Reader.Lines.Count();
        return Reader.Current;
    }
    Reader.CurrentIndex = Reader.NextIndex++;
    // Into the memory of the line before: a million lines cost no allocation each.
    ProcessLineInto(Reader.Lines.LineView(Reader.CurrentIndex, Reader.Buffer), Reader.Current);
    return Reader.Current;
}

void ClearPattern(StepBytes& Seq)
{
    Seq.clear();
}

void AppendStep(StepBytes& Seq, std::uint8_t B)
{
    Seq.push_back(B);
}

void AppendSteps(StepBytes& Seq, const StepBytes& Other)
{
    Seq.insert(Seq.end(), Other.begin(), Other.end());
}

void AppendRepeated(StepBytes& Seq, const StepBytes& Other, std::int64_t Count)
{
    if (Count <= 0 || Other.empty()) return;
    const std::size_t start = Seq.size();
    Seq.reserve(start + Other.size() * static_cast<std::size_t>(Count));
    AppendSteps(Seq, Other);
    RepeatTail(Seq, start, Count);
}

StepBytes CompileBlock(LineReader& Reader, StepBytes Storage)
{
    // All open blocks write into one sequence, each from its Start on, so closing a block
    // only repeats its own steps where they stand: a LOOP 1 costs nothing at any depth.
    // The first entry is the pattern's body itself. Blocks inside a LOOP with a count of
    // 0 or less keep no steps (Discard), so they cost nothing.
    struct Block {
        std::size_t Start;
        std::int32_t Count;
        int LoopIndex;
        bool Discard;
    };
    StepBytes steps = std::move(Storage);
    steps.clear();
    std::vector<Block> open{{0, 1, -1, false}};

    // Closes the innermost block: its steps stand Count times in the block around it.
    // Every step held now ends up in the pattern at least once, so the whole sequence, not
    // the block's share, must stay within the limit, and is checked before memory is taken.
    auto closeInner = [&]() {
        const Block inner = open.back();
        open.pop_back();
        const auto size = static_cast<std::int64_t>(steps.size() - inner.Start);
        if (inner.Discard || size == 0) return;
        const auto after = static_cast<std::int64_t>(steps.size()) + size * (inner.Count - 1);
        if (after > MaxPatternSteps) FailAt(Reader.Lines, inner.LoopIndex, TooManyStepsInfo());
        ReserveSteps(steps, static_cast<std::size_t>(after));
        RepeatTail(steps, inner.Start, inner.Count);
    };

    while (!Reader.AtEnd) {
        const std::string& line = Reader.Current;
        if (StartsWith(line, "*")) break;  // the next title ends every open block
        if (StartsWith(line, "END")) {
            if (open.size() == 1) break;  // an END that closes no LOOP ends the pattern
            closeInner();
        } else if (StartsWith(line, "LOOP")) {
            std::int32_t count = 1;  // a missing or unreadable count repeats once
            ReadNumberAt(Reader, 5, count);
            const bool discard = open.back().Discard || count <= 0;
            open.push_back({steps.size(), count, Reader.CurrentIndex, discard});
        } else {
            // a step line; a line that is not a number adds nothing
            std::int32_t value = 0;
            const Block& block = open.back();
            if (ReadNumberAt(Reader, 1, value) && !block.Discard) {
                if (static_cast<std::int64_t>(steps.size() - block.Start) >= MaxPatternSteps) {
                    FailAt(Reader.Lines, Reader.CurrentIndex, TooManyStepsInfo());
                }
                ReserveSteps(steps, steps.size() + 1);
                AppendStep(steps, static_cast<std::uint8_t>(value));
            }
        }
        ReadNextLine(Reader);
    }
    // A title or the end of the text closes the blocks still open.
    while (open.size() > 1) closeInner();
    return steps;
}

int CompilePattern(const LineSource& Lines, int StartIndex, PlaybackState& State)
{
    const int count = Lines.Count();
    int titleIndex = std::max(StartIndex, 0);
    std::string buffer;
    while (titleIndex < count) {
        if (IsTitleLine(Lines.LineView(titleIndex, buffer))) break;
        ++titleIndex;
    }
    if (titleIndex >= count) return -1;
    // A title on the last line has no body: the pattern playing now stays.
    if (titleIndex == count - 1) return -1;

    LineReader reader{Lines, titleIndex, {}, false, -1, {}};
    const std::string title = ReadNextLine(reader);
    ReadNextLine(reader);

    if (title.size() < 2 || title[1] < '0' || title[1] > '9') {
        ErrorInfo info;
        info.Kind = ErrorKind::LampDigit;
        FailAt(Lines, titleIndex, std::move(info));
    }
    State.LampCount = title[1] - '0';
    ClearPattern(State.Pattern);
    // Recompiling reuses the memory of the sequence compiled before, unless it was far
    // larger than the new one.
    StepBytes storage = std::move(State.Pattern);
    State.Pattern.clear();
    State.Pattern = CompileBlock(reader, std::move(storage));
    if (State.Pattern.capacity() > 4 * State.Pattern.size() + 65536) State.Pattern.shrink_to_fit();
    return titleIndex;
}

}  // namespace blinkcheck
