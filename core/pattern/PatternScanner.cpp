#include "PatternScanner.h"

#include <algorithm>

#include "Errors.h"
#include "NumberReader.h"
#include "PatternLine.h"

namespace blinkcheck {

namespace {

bool IsLeadByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Where the code of a line stands, as the line reader found it, and whether it holds a
// byte of a double-byte character.
struct CodeSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    bool wide = false;
};

CodeSpan CodeOf(std::string_view raw, const PatternLine& line)
{
    const std::string_view code = line.Code(raw);
    const bool wide = std::any_of(code.begin(), code.end(),
                                  [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
    return {line.codeBegin, code.size(), wide};
}

bool IsHex(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A line that holds a step written "1110B" (blanks around it, a comment after it allowed),
// read in one pass; Code is the step as written. False for any other line. The common
// line of a text, read here without the whole line reader; ReadPatternLine reads it alike
// (a step, its literal the whole code).
bool ReadBinaryStep(std::string_view raw, std::string_view& code, std::int32_t& value)
{
    std::size_t i = 0;
    const std::size_t size = raw.size();
    while (i < size && IsBlank(raw[i])) ++i;
    const std::size_t start = i;
    std::uint32_t acc = 0;
    while (i < size && (raw[i] == '0' || raw[i] == '1')) {
        acc = acc * 2 + static_cast<std::uint32_t>(raw[i] - '0');
        ++i;
    }
    if (i == start || i == size || Upper(raw[i]) != 'B') return false;
    code = raw.substr(start, i + 1 - start);
    for (++i; i < size && raw[i] != ';'; ++i) {
        if (!IsBlank(raw[i])) return false;
    }
    value = static_cast<std::int32_t>(acc);
    return true;
}

// The half-width form of the full-width CP932 character lead, trail, or '\0' when it has
// none worth reading: digits, letters, "＊", "＄", "；" and the full-width space.
char HalfWidth(char lead, char trail)
{
    const auto l = static_cast<unsigned char>(lead);
    const auto t = static_cast<unsigned char>(trail);
    if (l == 0x82) {
        if (t >= 0x4F && t <= 0x58) return static_cast<char>('0' + (t - 0x4F));
        if (t >= 0x60 && t <= 0x79) return static_cast<char>('A' + (t - 0x60));
        if (t >= 0x81 && t <= 0x9A) return static_cast<char>('a' + (t - 0x81));
    } else if (l == 0x81) {
        if (t == 0x96) return '*';
        if (t == 0x90) return '$';
        if (t == 0x47) return ';';
        if (t == 0x40) return ' ';
    }
    return '\0';
}

bool HasHalfWidthForm(std::string_view code)
{
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (!IsLeadByte(code[i])) continue;
        if (i + 1 < code.size() && HalfWidth(code[i], code[i + 1]) != '\0') return true;
        ++i;
    }
    return false;
}

// Code with its full-width characters in half width. After a "*" first, only the circuit
// digit is changed: the rest is the pattern's name.
std::string ToHalfWidth(std::string_view code)
{
    enum class Part { Lead, CircuitDigit, Code, Name };
    Part part = Part::Lead;
    std::string out;
    out.reserve(code.size());
    for (std::size_t i = 0; i < code.size(); ++i) {
        const bool wide = IsLeadByte(code[i]) && i + 1 < code.size();
        const char half = wide ? HalfWidth(code[i], code[i + 1]) : '\0';
        char shown = code[i];
        if (wide && half != '\0' && part != Part::Name) {
            shown = half;
            out += half;
        } else {
            out += code[i];
            if (wide) out += code[i + 1];
        }
        if (wide) ++i;
        if (part == Part::Lead && !IsBlank(shown)) {
            part = shown == '*' ? Part::CircuitDigit : Part::Code;
        } else if (part == Part::CircuitDigit) {
            part = Part::Name;
        }
    }
    return out;
}

// ReadNumber that reports a literal too large for 32 bits as no number (the compiler
// reports it as the pattern's error).
bool ReadNumberQuietly(std::string_view text, std::int32_t pos, std::int32_t& value)
{
    try {
        return ReadNumber(text, pos, value);
    } catch (const ConvertError&) {
        return false;
    }
}

// Whether code, written in half width, is something the compiler reads: a title, LOOP,
// END or a number.
bool IsReadable(std::string_view code)
{
    const PatternLine line = ReadPatternLine(code);
    switch (line.kind) {
        case LineKind::Title:
        case LineKind::End:
        case LineKind::Loop:
            return true;
        case LineKind::Step:
            return line.read == NumberRead::Read;
        case LineKind::Blank:
        case LineKind::Nothing:
            break;
    }
    return false;
}

std::string Replaced(std::string_view raw, CodeSpan span, std::string_view code)
{
    std::string out(raw.substr(0, span.start));
    out += code;
    out += raw.substr(span.start + span.length);
    return out;
}

// The first word of text (up to a blank).
std::string_view FirstWord(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(0, end);
}

}  // namespace

std::string_view FindingCode(FindingKind kind)
{
    switch (kind) {
        case FindingKind::IndentedTitle:
            return "indented-title";
        case FindingKind::FullWidth:
            return "fullwidth";
        case FindingKind::SuffixMismatch:
            return "suffix-mismatch";
        case FindingKind::HexLeadingLetter:
            return "hex-leading-letter";
        case FindingKind::CircuitBeyondTitle:
            return "circuit-beyond-title";
        case FindingKind::EndWithoutLoop:
            return "end-without-loop";
        case FindingKind::LoopWithoutEnd:
            return "loop-without-end";
        case FindingKind::LoopCount:
            return "loop-count";
        case FindingKind::ZeroCircuits:
            return "zero-circuits";
        case FindingKind::NineCircuits:
            return "nine-circuits";
        case FindingKind::IgnoredLine:
            return "ignored-line";
        case FindingKind::FlashRate:
            return "flash-rate";
    }
    return "unknown";
}

FindingScanner::FindingScanner(const LineSource& lines)
    : lines_(lines), byteLines_(dynamic_cast<const ByteLines*>(&lines))
{
}

bool FindingScanner::Next(PatternFindings& out)
{
    out.findings.clear();
    out.flash = FlashSummary{};
    const int count = lines_.Count();
    openLoops_.clear();
    deadLines_ = 0;
    endingFinding_ = -1;
    if (!preambleDone_) {
        preambleDone_ = true;
        out.titleLine = -1;
        lampCount_ = -1;
        played_ = false;
        for (; next_ < count; ++next_) {
            const std::string_view raw = LineAt(next_);
            if (IsTitleLine(raw)) break;
            ScanBodyLine(raw, next_, out);
        }
        EndGroup(out);
        return true;
    }
    if (next_ >= count) return false;

    out.titleLine = next_;
    played_ = true;
    const std::string_view title = LineAt(next_);
    lampCount_ = TitleLampDigit(title, ReadPatternLine(title));
    if (lampCount_ == 0 || lampCount_ == 9) {
        Finding f;
        f.kind = lampCount_ == 0 ? FindingKind::ZeroCircuits : FindingKind::NineCircuits;
        f.line = next_;
        f.limit = lampCount_;
        out.findings.push_back(std::move(f));
    } else if (lampCount_ < 0 && title.size() >= 3 && IsDigit(HalfWidth(title[1], title[2]))) {
        Finding f;
        f.kind = FindingKind::FullWidth;
        f.line = next_;
        f.text = std::string(title);
        f.fix = std::string("*") + HalfWidth(title[1], title[2]) + std::string(title.substr(3));
        f.hasFix = true;
        out.findings.push_back(std::move(f));
    }
    int line = next_ + 1;
    for (; line < count; ++line) {
        const std::string_view raw = LineAt(line);
        if (IsTitleLine(raw)) break;
        ScanBodyLine(raw, line, out);
    }
    next_ = line;
    EndGroup(out);
    return true;
}

void FindingScanner::EndGroup(PatternFindings& out)
{
    // The LOOPs still open run to the pattern's end; their findings go before the later
    // lines' ones.
    const bool unsorted = !openLoops_.empty();
    for (const int loop : openLoops_) {
        Finding f;
        f.kind = FindingKind::LoopWithoutEnd;
        f.line = loop;
        out.findings.push_back(std::move(f));
    }
    openLoops_.clear();
    if (endingFinding_ >= 0)
        out.findings[static_cast<std::size_t>(endingFinding_)].detail = deadLines_;
    if (unsorted) {
        std::stable_sort(out.findings.begin(), out.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
    }
}

void FindingScanner::CheckCircuits(std::string_view literal, std::int32_t value, int index,
                                   PatternFindings& out) const
{
    if (lampCount_ < 1 || lampCount_ >= 8) return;
    const auto lit = static_cast<std::uint8_t>(value);
    const auto beyond = static_cast<std::uint8_t>(lit >> static_cast<unsigned>(lampCount_));
    if (beyond == 0) return;
    Finding& f = out.findings.emplace_back();
    f.kind = FindingKind::CircuitBeyondTitle;
    f.line = index;
    f.value = static_cast<std::int64_t>(beyond) << lampCount_;
    f.limit = lampCount_;
    f.text = std::string(literal);
}

void FindingScanner::ScanBodyLine(std::string_view raw, int index, PatternFindings& out)
{
    std::string_view code;
    std::int32_t value = 0;
    if (played_ && ReadBinaryStep(raw, code, value)) {
        CheckCircuits(code, value, index, out);
        return;
    }
    const PatternLine line = ReadPatternLine(raw);
    if (line.kind == LineKind::Blank) return;  // a blank line or a comment
    if (played_ && line.kind == LineKind::Step && line.read == NumberRead::Read &&
        line.number.end == line.codeEnd) {
        // A step and nothing else: only its circuits can be amiss.
        CheckCircuits(line.Code(raw), line.number.value, index, out);
        return;
    }
    ScanOtherLine(raw, line, index, out);
}

void FindingScanner::ScanOtherLine(std::string_view raw, const PatternLine& line, int index,
                                   PatternFindings& out)
{
    const CodeSpan span = CodeOf(raw, line);
    const std::string_view code = raw.substr(span.start, span.length);
    const auto add = [&](FindingKind kind) -> Finding& {
        Finding& f = out.findings.emplace_back();
        f.kind = kind;
        f.line = index;
        return f;
    };
    const auto fullWidth = [&]() {
        if (!span.wide || !HasHalfWidthForm(code)) return false;
        std::string half = ToHalfWidth(code);
        if (!IsReadable(half)) return false;
        Finding& f = add(FindingKind::FullWidth);
        f.text = std::string(code);
        const PatternLine halfLine = ReadPatternLine(half);
        if (halfLine.kind == LineKind::Title) {
            // A title goes to the start of the line.
            f.fix = half.substr(halfLine.codeBegin) + std::string(raw.substr(span.start + span.length));
        } else {
            f.fix = Replaced(raw, span, half);
        }
        f.hasFix = true;
        return true;
    };
    const auto indentedTitle = [&](std::int64_t endsPattern) {
        Finding& f = add(FindingKind::IndentedTitle);
        f.value = endsPattern;
        f.text = std::string(code);
        f.fix = std::string(raw.substr(span.start));
        f.hasFix = true;
    };

    if (!played_) {
        // Lines nothing plays: only a title that is not listed is worth a word.
        if (out.titleLine >= 0) ++deadLines_;
        if (line.kind == LineKind::Title) {
            indentedTitle(-1);
        } else if (span.wide && HasHalfWidthForm(code) &&
                   ToHalfWidth(code).find('*') != std::string::npos) {
            fullWidth();
        }
        return;
    }
    if (line.kind == LineKind::Title) {
        // It ends the pattern here, and every block still open with it.
        indentedTitle(out.titleLine);
        endingFinding_ = static_cast<int>(out.findings.size()) - 1;
        played_ = false;
        return;
    }
    if (fullWidth()) return;
    if (line.kind == LineKind::End) {
        if (!openLoops_.empty()) {
            openLoops_.pop_back();
            return;
        }
        add(FindingKind::EndWithoutLoop);
        endingFinding_ = static_cast<int>(out.findings.size()) - 1;
        played_ = false;
        return;
    }
    if (line.kind == LineKind::Loop) {
        openLoops_.push_back(index);
        const std::string_view after = code.substr(4);
        // A count too large for 32 bits is the compiler's error; here it is one not read.
        const std::int32_t count = line.read == NumberRead::Read ? line.number.value : 1;
        if (line.read != NumberRead::Read) {
            if (after.empty()) return;  // a bare LOOP repeats once, as it says
            Finding& f = add(FindingKind::LoopCount);
            f.value = 1;
            f.text = std::string(after);
            std::size_t first = 0;
            while (first < after.size() && IsBlank(after[first])) ++first;
            std::string number(1, ' ');
            number += after.substr(first);
            std::int32_t fixed = 0;
            if (first > 0 && ReadNumberQuietly(number, 1, fixed)) {
                f.fix = Replaced(raw, span, std::string(code.substr(0, 4)) + number);
                f.hasFix = true;
            }
            return;
        }
        // After a space only the prefix and decimal forms are read: "LOOP 11B" is 11.
        if (!after.empty() && after[0] == ' ') {
            std::size_t first = 0;
            while (first < after.size() && after[first] == ' ') ++first;
            const std::string_view word = FirstWord(after.substr(first));
            const char suffix = word.size() >= 2 ? Upper(word.back()) : '\0';
            std::int32_t meant = 0;
            if ((suffix == 'B' || suffix == 'H') && IsDigit(word[0]) &&
                ReadNumberQuietly(word, 1, meant) && meant != count) {
                Finding& f = add(FindingKind::SuffixMismatch);
                f.value = count;
                f.limit = suffix;
                f.detail = 1;
                f.text = std::string(word);
                const auto wordStart = static_cast<std::size_t>(word.data() - raw.data());
                f.fix = std::string(raw.substr(0, wordStart)) + std::to_string(meant) +
                        std::string(raw.substr(wordStart + word.size()));
                f.hasFix = true;
                return;
            }
        }
        if (count <= 0) {
            Finding& f = add(FindingKind::LoopCount);
            f.value = count;
            f.limit = 1;
            f.text = std::string(after);
        }
        return;
    }

    // A step line.
    if (line.read == NumberRead::TooLarge) return;  // the compiler refuses the pattern here
    if (line.read == NumberRead::None) {
        const std::string_view word = FirstWord(code);
        const bool hexWord =
            word.size() >= 2 && Upper(word.back()) == 'H' &&
            std::all_of(word.begin(), word.end() - 1, [](char c) { return IsHex(c); });
        Finding& f = add(hexWord ? FindingKind::HexLeadingLetter : FindingKind::IgnoredLine);
        f.text = std::string(hexWord ? word : code);
        if (hexWord) {
            std::string withZero(1, '0');
            withZero += code;
            f.fix = Replaced(raw, span, withZero);
            f.hasFix = true;
        }
        return;
    }
    const std::int32_t value = line.number.value;
    const std::size_t length = line.number.end - line.codeBegin;
    if (length < code.size()) {
        Finding& f = add(FindingKind::SuffixMismatch);
        f.value = value;
        const char next = Upper(code[length]);
        f.limit = next == 'B' || next == 'H' ? next : 0;
        f.text = std::string(code);
        // "0B1110" at the start of a step line is the zero of "0B": the binary it meant
        // is written with the suffix.
        const std::string_view digits = code.substr(2);
        if (length == 2 && code[0] == '0' && !digits.empty() &&
            std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c == '0' || c == '1'; })) {
            f.fix = Replaced(raw, span, std::string(digits) + "B");
            f.hasFix = true;
        }
    }
    CheckCircuits(code.substr(0, length), value, index, out);
}

}  // namespace blinkcheck
