#pragma once
// The one reading of a line of the pattern language: what the line is (a title, a step, a
// LOOP, an END, a blank or comment, or text read as nothing), where its number stands in
// the line as written and how it is written, and where its comment starts. The compiler,
// the step map, the literal finder, the findings and the edits all read lines here.
//
// A line is read as the compiler examines it: the comment after the first ";" cut, bytes
// <= 32 trimmed from both ends, ASCII letters in either case; a keyword stands first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Errors.h"
#include "NumberReader.h"

namespace blinkcheck {

enum class LineKind : std::uint8_t {
    Title,    // "*" first: a title, or (after blanks) the end of the pattern above
    End,      // "END" first: closes the innermost LOOP, or ends the pattern
    Loop,     // "LOOP" first: opens a block, its count read from the fifth character
    Step,     // a number read from the first character: a step (its low 8 bits)
    Blank,    // nothing but blanks and a comment
    Nothing,  // any other text: the compiler passes over it
};

// Whether a line's number (a step's, a LOOP's count) was read.
enum class NumberRead : std::uint8_t {
    None,      // no number there: a LOOP repeats once, a line is read as nothing
    Read,      // read into Number
    TooLarge,  // a suffix-H literal over 32 bits: the compiler refuses the pattern there
};

struct PatternLine {
    LineKind kind = LineKind::Blank;
    // The code, [codeBegin, codeEnd) of the raw line: the text before the comment without
    // the blanks around it. Empty for a blank line.
    std::size_t codeBegin = 0;
    std::size_t codeEnd = 0;
    // The comment, from its ";" to the end of the raw line; npos when there is none.
    std::size_t commentBegin = std::string_view::npos;
    // A step's number or a LOOP's count, its offsets in the raw line. When TooLarge, only
    // its span and notation are set.
    NumberRead read = NumberRead::None;
    NumberLiteral number;

    std::string_view Code(std::string_view raw) const
    {
        return raw.substr(codeBegin, codeEnd - codeBegin);
    }
    bool HasComment() const { return commentBegin != std::string_view::npos; }
};

// What raw (one line, CP932, without its line break) is, as the compiler reads it.
PatternLine ReadPatternLine(std::string_view raw);

// The number the compiler reads at the 1-based position Pos of the line's code (1 for a
// step, 5 for a LOOP's count), with its offsets in raw. Read, None or TooLarge as in
// PatternLine.
struct LineNumber {
    NumberRead read = NumberRead::None;
    NumberLiteral number;
};
LineNumber ReadLineNumber(std::string_view raw, std::int32_t pos);

// A number written alone, as an edit's value is given: one literal of a step's forms
// (1110B, 0EH, $0E, 0x0E, 14) or of the binary prefix form a LOOP's count takes (0b1110),
// with nothing but blanks around it. nullopt for any other text, or a literal too large.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text);

// The error the compiler raises for a line whose number is TooLarge (NumberTooLarge, the
// literal as the processed line shows it), without its line.
ErrorInfo NumberTooLargeInfo(std::string_view raw, const NumberLiteral& number);

// The bytes a line is trimmed of at both ends: blanks and control bytes (code 32 or less).
inline bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// Whether Line starts a pattern: its first character is "*" (a title after blanks only
// ends the pattern above it, and is not listed).
inline bool IsTitleLine(std::string_view line)
{
    return !line.empty() && line[0] == '*';
}

// The circuit count a title gives: the digit right after its "*", -1 when there is none.
int TitleLampDigit(std::string_view raw, const PatternLine& line);

// The line as the compiler examines it: the code, ASCII a-z upper-cased (every byte, also
// trail bytes).
std::string ProcessLine(std::string_view raw);
// The same into Out, reusing its memory.
void ProcessLineInto(std::string_view raw, std::string& out);

}  // namespace blinkcheck
