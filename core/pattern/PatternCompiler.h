#pragma once
// The pattern language: lists the titles of a pattern text and compiles one pattern
// into a step sequence and a lamp count for the playback state.
//
// A pattern is a title line "*<digit><name>" followed by step lines (a number whose low
// 8 bits are one step), "LOOP n" ... "END" blocks and ";" comments. Blocks nest to any
// depth; the compiler keeps its own stack, so deep nesting costs heap, not C++ stack.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "Errors.h"
#include "PatternLine.h"
#include "Playback.h"

namespace blinkcheck {

// The longest step sequence a pattern may expand to (16 Mi steps); longer ones are refused.
inline constexpr std::int64_t kMaxPatternSteps = 16777216;

// A list of lines of CP932 byte text, indexed from 0 (the editor's display rows, a file).
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual int Count() const = 0;
    // Line index (0 <= index < Count()) without its line break.
    virtual std::string Line(int index) const = 0;
    // The same line, as a view valid until Buffer changes or the source goes. Sources that
    // hold their lines return a view of them without copying; the rest copy into Buffer.
    virtual std::string_view LineView(int index, std::string& buffer) const
    {
        buffer = Line(index);
        return buffer;
    }
    // The index of the first line holding a zero byte, or -1 when none does.
    virtual int FirstZeroByteLine() const;
};

// The lines of a pattern file's bytes: CR LF, a lone CR and a lone LF each end a line,
// and an empty line after the final line break is no line; a zero byte is a byte of its
// line (the compiler reads it as a blank).
class ByteLines : public LineSource {
public:
    // Takes the bytes over (move a file's bytes in to keep one copy).
    explicit ByteLines(std::string bytes);
    // The lines point into the object's own copy of the bytes.
    ByteLines(const ByteLines&) = delete;
    ByteLines& operator=(const ByteLines&) = delete;
    int Count() const override;
    std::string Line(int index) const override;
    std::string_view LineView(int index, std::string& buffer) const override;
    // One search of the whole text.
    int FirstZeroByteLine() const override;
    // LineView without the virtual call, for a caller that walks every line.
    std::string_view View(int index) const
    {
        const Span& span = lines_[static_cast<std::size_t>(index)];
        return {owned_.data() + span.start, span.length};
    }

private:
    // Where each line stands in Owned: 8 bytes a line, for files of millions of lines.
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    std::string_view At(int index) const;

    std::string owned_;
    std::vector<Span> lines_;
};

// An error in a pattern (LampDigit, NumberTooLarge, TooManySteps): Info().Line is the
// 0-based index of the failing line in the LineSource, Info().LineText its text in UTF-8.
class PatternError : public Error {
public:
    using Error::Error;
    // 1-based number of the failing line.
    int LineNumber() const { return Info().line + 1; }
};

struct PatternTitle {
    std::string title;  // the raw title line without its "*" (not trimmed, comment kept)
    int line;           // 0-based index of the title line
};

// The pattern's name as outputs show it: the title line (CP932) without "*", the circuit
// digit, the blanks and separators right after it ("-", "_", ":", and their full-width
// forms) and the blanks and control bytes at its end. "*4-２灯２滅" gives "２灯２滅".
std::string PatternName(std::string_view titleLine);

// Every line whose first character is "*", in text order.
std::vector<PatternTitle> ListPatterns(const LineSource& lines);

// Compiles the first pattern whose title line is at or after StartIndex into
// state.Pattern and state.LampCount, touching nothing else. Returns the 0-based index of
// that title line, or -1 when nothing changed (no title there, or the title is the last
// line). Throws PatternError: a title without a lamp digit changes nothing; an error in
// the body (a suffix-H literal over 32 bits, an expansion beyond MaxPatternSteps) leaves
// the new LampCount stored and Pattern empty.
int CompilePattern(const LineSource& lines, int startIndex, PlaybackState& state);

// Thrown instead of a result when a pattern holds more steps than a caller's cap.
class StepCapReached : public std::exception {
public:
    const char* what() const noexcept override { return "more steps than the cap"; }
};

// CompilePattern for a caller that wants the steps of short patterns only: a pattern of
// more than Cap steps (Cap below kMaxPatternSteps) throws StepCapReached as soon as that is
// known, with no memory taken past Cap steps and State's pattern left empty. Any other
// result, error included, is CompilePattern's.
int CompilePatternWithin(const LineSource& lines, int startIndex, PlaybackState& state,
                         std::int64_t cap);

// What compiling one pattern gives, in numbers.
struct PatternCount {
    int lampCount = 0;
    std::int64_t stepCount = 0;
};

// Reports what CompilePattern from StartIndex would, without making the steps: the same
// returned index, the lamp count and step count it would store, the same PatternError
// (kind, line, value). Time grows with the pattern's lines, memory with its nesting only.
int CountPattern(const LineSource& lines, int startIndex, PatternCount& count);

// Empties seq.
void ClearPattern(StepBytes& seq);
// Appends the step B.
void AppendStep(StepBytes& seq, std::uint8_t b);
// Appends a copy of Other.
void AppendSteps(StepBytes& seq, const StepBytes& other);
// Appends Count copies of Other (nothing for Count <= 0) in time proportional to the
// output; the caller keeps the result within its bounds.
void AppendRepeated(StepBytes& seq, const StepBytes& other, std::int64_t count);

}  // namespace blinkcheck
