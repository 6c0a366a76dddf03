#include "PatternLine.h"

#include <algorithm>

namespace blinkcheck {

namespace {

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Where the code and the comment stand in raw.
struct CodeSpan {
    std::size_t begin;
    std::size_t end;
    std::size_t comment;
};

CodeSpan CodeOf(std::string_view raw)
{
    // One pass: lines are short. ';' (0x3B) is never the second byte of a CP932 character,
    // so a byte search is exact.
    const std::size_t size = raw.size();
    std::size_t i = 0;
    while (i < size && IsBlank(raw[i]) && raw[i] != ';') ++i;
    const std::size_t begin = i;
    std::size_t end = i;
    for (; i < size && raw[i] != ';'; ++i) {
        if (!IsBlank(raw[i])) end = i + 1;
    }
    return {begin, end, i < size ? i : std::string_view::npos};
}

// Whether code starts with Keyword (upper-case ASCII), its letters in either case.
bool StartsWithKeyword(std::string_view code, std::string_view keyword)
{
    if (code.size() < keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (Upper(code[i]) != keyword[i]) return false;
    }
    return true;
}

// The one place a line's keyword is recognised: what code (not empty) starts with. A line
// with none is a step when a number is read from its start.
LineKind KeywordOf(std::string_view code)
{
    if (code[0] == '*') return LineKind::Title;
    if (StartsWithKeyword(code, "END")) return LineKind::End;
    if (StartsWithKeyword(code, "LOOP")) return LineKind::Loop;
    return LineKind::Step;
}

// The number read at the 0-based index At of the code [span.begin, span.end) of raw, into
// Number with its offsets in raw. The reader treats letters in either case alike, so the
// code reads as the processed line.
NumberRead NumberInCode(std::string_view raw, const CodeSpan& span, std::size_t at,
                        NumberLiteral& number)
{
    const std::string_view code = raw.substr(span.begin, span.end - span.begin);
    try {
        if (!ReadLiteral(code, at, number)) return NumberRead::None;
        number.begin += span.begin;
        number.end += span.begin;
        return NumberRead::Read;
    } catch (const ConvertError& e) {
        // Only a suffix-H literal throws; its text runs from At to its "H".
        number.begin = span.begin + at;
        number.end = number.begin + e.Info().text.size();
        number.notation = Notation::HexSuffix;
        return NumberRead::TooLarge;
    }
}

}  // namespace

PatternLine ReadPatternLine(std::string_view raw)
{
    const CodeSpan span = CodeOf(raw);
    PatternLine line;
    line.codeBegin = span.begin;
    line.codeEnd = span.end;
    line.commentBegin = span.comment;
    if (span.begin == span.end) {
        line.kind = LineKind::Blank;
        return line;
    }
    line.kind = KeywordOf(raw.substr(span.begin, span.end - span.begin));
    if (line.kind == LineKind::Loop || line.kind == LineKind::Step) {
        // a LOOP's count stands after the keyword, a step's number first
        line.read = NumberInCode(raw, span, line.kind == LineKind::Loop ? 4 : 0, line.number);
        if (line.kind == LineKind::Step && line.read == NumberRead::None) {
            line.kind = LineKind::Nothing;
        }
    }
    return line;
}

LineNumber ReadLineNumber(std::string_view raw, std::int32_t pos)
{
    LineNumber out;
    if (pos < 1) return out;
    out.read = NumberInCode(raw, CodeOf(raw), static_cast<std::size_t>(pos - 1), out.number);
    return out;
}

std::optional<std::int32_t> ReadWholeNumber(std::string_view text)
{
    const CodeSpan span = CodeOf(text);
    if (span.comment != std::string_view::npos || span.begin == span.end) return std::nullopt;
    const auto whole = [](const LineNumber& n, std::size_t begin, std::size_t end) {
        return n.read == NumberRead::Read && n.number.begin == begin && n.number.end == end;
    };
    // As a step line reads it: "0b1110" there is the zero of "0B" and text after it.
    LineNumber step;
    step.read = NumberInCode(text, span, 0, step.number);
    if (whole(step, span.begin, span.end)) return step.number.value;
    // After a space, as a LOOP's count is read, the prefix forms: 0b1110 among them.
    std::string spaced(1, ' ');
    spaced.append(text.substr(span.begin, span.end - span.begin));
    LineNumber count;
    count.read = NumberInCode(spaced, {0, spaced.size(), std::string_view::npos}, 0, count.number);
    if (whole(count, 1, spaced.size())) return count.number.value;
    return std::nullopt;
}

ErrorInfo NumberTooLargeInfo(std::string_view raw, const NumberLiteral& number)
{
    ErrorInfo info;
    info.kind = ErrorKind::NumberTooLarge;
    info.text.assign(raw.substr(number.begin, number.end - number.begin));
    for (char& c : info.text) c = Upper(c);
    return info;
}

int TitleLampDigit(std::string_view raw, const PatternLine& line)
{
    const std::string_view code = line.Code(raw);
    if (code.size() < 2 || code[1] < '0' || code[1] > '9') return -1;
    return code[1] - '0';
}

std::string ProcessLine(std::string_view raw)
{
    std::string out;
    ProcessLineInto(raw, out);
    return out;
}

void ProcessLineInto(std::string_view raw, std::string& out)
{
    const CodeSpan span = CodeOf(raw);
    out.assign(raw.substr(span.begin, span.end - span.begin));
    for (char& c : out) c = Upper(c);
}

}  // namespace blinkcheck
