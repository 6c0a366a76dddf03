#include "PatternFindings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "AnimationRenderer.h"
#include "Errors.h"
#include "NumberReader.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLeadByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether text starts with word (upper case), in either case, as the compiler compares.
bool StartsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Upper(text[i]) != word[i]) return false;
    }
    return true;
}

// Where the code of a line stands: the text before ";" without the blanks around it, and
// whether it holds a byte of a double-byte character.
struct CodeSpan {
    std::size_t start = 0;
    std::size_t length = 0;
    bool wide = false;
};

CodeSpan CodeOf(std::string_view raw)
{
    // One plain pass: lines are short, and most are a step. ';' (0x3B) is never the second
    // byte of a CP932 character, so a byte search is exact.
    const char* const begin = raw.data();
    const char* const end = begin + raw.size();
    const char* p = begin;
    while (p < end && IsBlank(*p) && *p != ';') ++p;
    const char* const start = p;
    const char* last = p;
    unsigned char high = 0;
    for (; p < end && *p != ';'; ++p) {
        high |= static_cast<unsigned char>(*p);
        if (!IsBlank(*p)) last = p + 1;
    }
    return {static_cast<std::size_t>(start - begin), static_cast<std::size_t>(last - start),
            (high & 0x80) != 0};
}

bool IsHex(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A line that holds a step written "1110B" (blanks around it, a comment after it allowed),
// read in one pass; Code is the step as written. False for any other line.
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

// The count of "LOOP n" written the common way, one space and up to nine decimal digits
// without a leading zero, read as the number reader reads it; false for any other form.
bool ReadLoopCount(std::string_view code, std::int32_t& count)
{
    const std::size_t digits = code.size() - std::min<std::size_t>(code.size(), 5);
    if (digits == 0 || digits > 9 || code[4] != ' ' || code[5] == '0') return false;
    std::int32_t value = 0;
    for (std::size_t i = 5; i < code.size(); ++i) {
        if (!IsDigit(code[i])) return false;
        value = value * 10 + (code[i] - '0');
    }
    count = value;
    return true;
}

// Whether code, written in half width, is something the compiler reads: a title, LOOP,
// END or a number.
bool IsReadable(std::string_view code)
{
    const CodeSpan span = CodeOf(code);
    const std::string_view c = code.substr(span.start, span.length);
    if (c.empty()) return false;
    std::int32_t value = 0;
    return c[0] == '*' || StartsWithWord(c, "LOOP") || StartsWithWord(c, "END") ||
           ReadNumberQuietly(c, 1, value);
}

std::string Replaced(std::string_view raw, CodeSpan span, std::string_view code)
{
    std::string out(raw.substr(0, span.start));
    out += code;
    out += raw.substr(span.start + span.length);
    return out;
}

// How many characters of code a step's literal takes, ReadNumber having read it from 1
// and stopped at pos: the suffix forms end with their suffix, the others before pos.
std::size_t LiteralLength(std::string_view code, std::int32_t pos)
{
    std::size_t run = 0;
    if (IsDigit(code[0])) {
        while (run < code.size() && IsHex(code[run])) ++run;
        if (run < code.size() && Upper(code[run]) == 'H') return run + 1;
    }
    run = 0;
    while (run < code.size() && (code[run] == '0' || code[run] == '1')) ++run;
    if (run > 0 && run < code.size() && Upper(code[run]) == 'B') return run + 1;
    return static_cast<std::size_t>(std::max(0, pos - 1));
}

// The first word of text (up to a blank).
std::string_view FirstWord(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(0, end);
}

// The most index steps apart two turn-ons can be and still fall in one second.
std::int64_t StepsInSecond(std::int64_t stepMilliseconds)
{
    return 999 / stepMilliseconds;
}

std::string CircuitList(std::int64_t bits)
{
    std::vector<std::string> numbers;
    for (int c = 0; c < 8; ++c) {
        if ((bits >> c) & 1) numbers.push_back(std::to_string(c + 1));
    }
    std::string out = numbers.size() == 1 ? "circuit " : "circuits ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
        out += numbers[i];
    }
    return out;
}

std::string Lines(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// "the 1 line after it ... is never played", "the 2 lines ... are".
std::string NeverPlayed(std::int64_t count, std::string_view where)
{
    return "the " + Lines(count) + " after it" + std::string(where) +
           (count == 1 ? " is" : " are") + " never played";
}

// A step's eight bits as a binary literal, circuit 8 first.
std::string StepBits(std::int64_t value)
{
    std::string bits;
    for (int c = 7; c >= 0; --c) bits += ((value >> c) & 1) != 0 ? '1' : '0';
    return bits + "B";
}

// The eight bits of b spread to the eight bytes of a word: byte c is 1 where bit c is set.
constexpr std::array<std::uint64_t, 256> kSpreadBits = [] {
    std::array<std::uint64_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        for (unsigned c = 0; c < 8; ++c) {
            if ((b >> c) & 1U) table[b] |= std::uint64_t{1} << (8 * c);
        }
    }
    return table;
}();

// The most turn-ons of one circuit in the windows of window + 1 steps of a looping cycle of
// n steps, counted for all eight circuits at once, a byte each (a count never reaches 128).
// laidOut holds the cycle's turn-ons and, after them, its first window steps again.
int MostInWindow(const std::uint8_t* laidOut, std::size_t n, std::size_t window)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::size_t width = window + 1;
    const std::size_t size = n + window;
    // A byte of counts reaches best + 1 when its high bit shows in (counts | high) - next,
    // next holding best + 1 in every byte; a count grows by one at most a step.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::uint64_t counts = 0;
    std::uint64_t next = kOnes;
    int best = 0;
    const auto keepMost = [&] {
        if ((((counts | kHigh) - next) & kHigh) != 0) {
            ++best;
            next += kOnes;
        }
    };
    // The windows [i - window, i] that start before the first step are windows of an earlier
    // cycle counted in part, never more than in whole.
    const std::size_t first = std::min(width, size);
    for (std::size_t i = 0; i < first; ++i) {
        counts += kSpreadBits[laidOut[i]];
        keepMost();
    }
    for (std::size_t i = first; i < size; ++i) {
        counts += kSpreadBits[laidOut[i]] - kSpreadBits[laidOut[i - width]];
        keepMost();
    }
    return best;
}

}  // namespace

std::string EnglishFindingMessage(const Finding& f)
{
    const std::string text = Cp932ToUtf8(f.text);
    const std::string quoted = "\"" + text + "\"";
    switch (f.kind) {
        case FindingKind::IndentedTitle:
            if (f.value < 0) {
                return quoted +
                       " is not a title: the \"*\" of a title must be the first character of "
                       "the line. It is not listed, and nothing plays its lines";
            }
            return quoted +
                   " is not a title: the \"*\" of a title must be the first character of the "
                   "line. It ends the pattern of line " +
                   std::to_string(f.value + 1) + " here" +
                   (f.detail > 0 ? ", and " + NeverPlayed(f.detail, "") : "") +
                   "; it is not listed";
        case FindingKind::FullWidth:
            return quoted +
                   " holds full-width characters, which are not read as digits, letters or "
                   "signs; write them half-width";
        case FindingKind::SuffixMismatch:
            if (f.detail == 1) {
                return "the LOOP count " + quoted + " is read as " + std::to_string(f.value) +
                       ": after a space the B and H suffixes are not read";
            }
            if (f.limit == 'B') {
                return quoted +
                       ": the digits before B are not all 0 or 1, so the line is read "
                       "as the decimal number " +
                       std::to_string(f.value) + " (step " + StepBits(f.value) + ")";
            }
            if (f.limit == 'H') {
                return quoted +
                       ": the digits before H are not all hexadecimal, so the line is "
                       "read as the decimal number " +
                       std::to_string(f.value) + " (step " + StepBits(f.value) + ")";
            }
            return quoted + " is read as the number " + std::to_string(f.value) + " (step " +
                   StepBits(f.value) + "); the text after it is not read";
        case FindingKind::HexLeadingLetter:
            return quoted +
                   " is passed over: a hexadecimal number with H must start with a digit "
                   "(write 0" +
                   text + ")";
        case FindingKind::CircuitBeyondTitle:
            return quoted + " lights " + CircuitList(f.value) + ", but the title has " +
                   std::to_string(f.limit) + (f.limit == 1 ? " circuit" : " circuits") +
                   "; they never show";
        case FindingKind::EndWithoutLoop:
            if (f.detail > 0) {
                return "END closes no LOOP: the pattern ends here, and " +
                       NeverPlayed(f.detail, " up to the next title");
            }
            return "END closes no LOOP: the pattern ends here";
        case FindingKind::LoopWithoutEnd:
            return "LOOP has no END: its block runs to the end of the pattern";
        case FindingKind::LoopCount:
            if (f.limit == 1) {
                return "\"LOOP" + text + "\" repeats its block " + std::to_string(f.value) +
                       " times: the block is never played";
            }
            return "the LOOP count " + quoted +
                   " cannot be read, so the block is played once "
                   "(only spaces may stand between LOOP and the count)";
        case FindingKind::ZeroCircuits:
            return "the title has 0 circuits: nothing lights, and the pattern cannot be exported";
        case FindingKind::NineCircuits:
            return "the title has 9 circuits, but a step holds 8 bits: circuit 9 never lights";
        case FindingKind::IgnoredLine:
            return quoted +
                   " is read as nothing: it is no step, LOOP, END or title (a comment starts "
                   "with \";\")";
        case FindingKind::FlashRate:
            return "at speed " + std::to_string(f.detail) + " a circuit turns on up to " +
                   std::to_string(f.value) +
                   " times a second, more than the 3 flashes a second of WCAG 2.3.1; at speed " +
                   std::to_string(f.limit) + " or slower it is 3 or fewer";
    }
    return quoted;
}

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

FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed)
{
    StepBytes scratch;
    return MeasureFlashes(steps, lampCount, speed, scratch);
}

FlashSummary MeasureFlashes(const StepBytes& steps, int lampCount, int speed, StepBytes& scratch)
{
    FlashSummary f;
    f.speed = speed;
    f.calmSpeed = speed;
    if (steps.empty() || lampCount <= 0) return f;
    f.known = true;
    const CycleTiming timing = TimeCycle(steps.size(), speed);
    f.cycleMilliseconds = timing.milliseconds;
    const auto mask = static_cast<std::uint8_t>(
        lampCount >= 8 ? 0xFF : (1U << static_cast<unsigned>(lampCount)) - 1);
    // The circuits turning on at each step of the looping sequence, and the first window's
    // steps once more after them.
    const std::int64_t window = StepsInSecond(timing.framesPerStep * kFrameMilliseconds);
    const std::size_t n = steps.size();
    StepBytes& turnOn = scratch;
    turnOn.resize(n + static_cast<std::size_t>(window));
    std::uint8_t* const on = turnOn.data();
    const std::uint8_t* const step = steps.data();
    on[0] = static_cast<std::uint8_t>(step[0] & ~step[n - 1] & mask);
    std::uint8_t any = on[0];
    for (std::size_t i = 1; i < n; ++i) {
        on[i] = static_cast<std::uint8_t>(step[i] & ~step[i - 1] & mask);
        any |= on[i];
    }
    if (any == 0) return f;
    // The cycle's turn-ons again after it, as far as the longest window reaches.
    for (std::size_t i = n; i < turnOn.size(); i += n) {
        std::memcpy(on + i, on, std::min(n, turnOn.size() - i));
    }
    f.flashesPerSecond = MostInWindow(turnOn.data(), n, static_cast<std::size_t>(window));
    if (f.flashesPerSecond > kMaxFlashesPerSecond) {
        // Slower speeds hold fewer steps in a second: the first number of frames a step
        // at which few enough turn-ons fit, and the first speed that gives it.
        std::int64_t frames = timing.framesPerStep;
        for (std::int64_t shorter = window; shorter > 0;) {
            ++frames;
            const std::int64_t fewer = StepsInSecond(frames * kFrameMilliseconds);
            if (fewer == shorter) continue;
            shorter = fewer;
            if (MostInWindow(turnOn.data(), n, static_cast<std::size_t>(shorter)) <=
                kMaxFlashesPerSecond) {
                break;
            }
        }
        // The step interval, speed * speed div 1000 + 10, must reach (frames - 1) frames.
        const std::int64_t interval = (frames - 1) * kFrameMilliseconds;
        auto calm = static_cast<std::int64_t>(
            std::sqrt(static_cast<double>(std::max<std::int64_t>(0, interval - 10) * 1000)));
        while (calm > 0 && StepInterval(static_cast<int>(calm - 1)) >= interval) --calm;
        while (calm < kSpeedMax && StepInterval(static_cast<int>(calm)) < interval) ++calm;
        f.calmSpeed = static_cast<int>(std::max<std::int64_t>(calm, speed));
    }
    return f;
}

void AddFlashFinding(PatternFindings& group, const FlashSummary& flash)
{
    group.flash = flash;
    if (!flash.known || flash.flashesPerSecond <= kMaxFlashesPerSecond) return;
    // The title line comes before every other line of the pattern.
    Finding& f = *group.findings.emplace(group.findings.begin());
    f.kind = FindingKind::FlashRate;
    f.line = group.titleLine;
    f.value = flash.flashesPerSecond;
    f.detail = flash.speed;
    f.limit = flash.calmSpeed;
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
    lampCount_ = title.size() >= 2 && IsDigit(title[1]) ? title[1] - '0' : -1;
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
        // The common step, "1110B": only its circuits can be amiss.
        if (lampCount_ >= 1 && lampCount_ < 8 && ((value & 0xFF) >> lampCount_) != 0) {
            CheckCircuits(code, value, index, out);
        }
        return;
    }
    ScanOtherLine(raw, index, out);
}

void FindingScanner::ScanOtherLine(std::string_view raw, int index, PatternFindings& out)
{
    const CodeSpan span = CodeOf(raw);
    if (span.length == 0) return;  // a blank line or a comment
    const std::string_view code = raw.substr(span.start, span.length);
    std::int32_t value = 0;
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
        const CodeSpan halfSpan = CodeOf(half);
        if (half[halfSpan.start] == '*') {
            // A title goes to the start of the line.
            f.fix = half.substr(halfSpan.start) + std::string(raw.substr(span.start + span.length));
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
        if (code[0] == '*') {
            indentedTitle(-1);
        } else if (span.wide && HasHalfWidthForm(code) &&
                   ToHalfWidth(code).find('*') != std::string::npos) {
            fullWidth();
        }
        return;
    }
    if (code[0] == '*') {
        // It ends the pattern here, and every block still open with it.
        indentedTitle(out.titleLine);
        endingFinding_ = static_cast<int>(out.findings.size()) - 1;
        played_ = false;
        return;
    }
    if (fullWidth()) return;
    if (StartsWithWord(code, "END")) {
        if (!openLoops_.empty()) {
            openLoops_.pop_back();
            return;
        }
        add(FindingKind::EndWithoutLoop);
        endingFinding_ = static_cast<int>(out.findings.size()) - 1;
        played_ = false;
        return;
    }
    if (StartsWithWord(code, "LOOP")) {
        openLoops_.push_back(index);
        const std::string_view after = code.substr(4);
        std::int32_t count = 1;
        if (ReadLoopCount(code, count)) return;  // a plain count above 0: nothing amiss
        if (!ReadNumberQuietly(code, 5, count)) {
            if (after.empty()) return;  // a bare LOOP repeats once, as it says
            Finding& f = add(FindingKind::LoopCount);
            f.value = 1;
            f.text = std::string(after);
            std::size_t first = 0;
            while (first < after.size() && IsBlank(after[first])) ++first;
            const std::string number = " " + std::string(after.substr(first));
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
    std::int32_t pos = 1;
    bool read = false;
    try {
        read = ReadNumber(code, pos, value);
    } catch (const ConvertError&) {
        return;  // the compiler refuses the pattern with this line
    }
    if (!read) {
        const std::string_view word = FirstWord(code);
        const bool hexWord =
            word.size() >= 2 && Upper(word.back()) == 'H' &&
            std::all_of(word.begin(), word.end() - 1, [](char c) { return IsHex(c); });
        Finding& f = add(hexWord ? FindingKind::HexLeadingLetter : FindingKind::IgnoredLine);
        f.text = std::string(hexWord ? word : code);
        if (hexWord) {
            f.fix = Replaced(raw, span, "0" + std::string(code));
            f.hasFix = true;
        }
        return;
    }
    const std::size_t length = std::min(LiteralLength(code, pos), code.size());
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

std::vector<PatternFindings> FindPatternFindings(const LineSource& lines, int speed)
{
    std::vector<PatternFindings> groups;
    FindingScanner scanner(lines);
    PlaybackState state;
    PatternFindings group;
    while (scanner.Next(group)) {
        if (group.titleLine >= 0) {
            try {
                if (CompilePattern(lines, group.titleLine, state) >= 0) {
                    AddFlashFinding(group, MeasureFlashes(state.pattern, state.lampCount, speed));
                }
            } catch (const PatternError&) {
                // The pattern's error is the check's to report; it has no flashing.
            }
        }
        groups.push_back(std::move(group));
        group = PatternFindings{};
    }
    return groups;
}

namespace {

// Hands each check out with its lines' findings: the scanner walks the checked lines beside
// the checks, one group per title, and the lines before the first title come with the first
// pattern.
class FindingPairer {
public:
    using OnPattern =
        std::function<void(const PatternCheck* check, const PatternFindings& findings)>;
    FindingPairer(int speed, const OnPattern& onPattern) : speed_(speed), onPattern_(onPattern) {}

    void Hand(const PatternCheck& check)
    {
        if (check.warning != nullptr) {
            onPattern_(&check, PatternFindings{});  // about the text, not a pattern
            return;
        }
        if (!scanner_) scanner_.emplace(*check.lines);
        bool found = false;
        while (!found && scanner_->Next(group_)) {
            found = group_.titleLine == check.titleLine;
            if (!found && !group_.findings.empty()) onPattern_(nullptr, group_);
        }
        if (!found) {
            group_ = PatternFindings{};
            group_.titleLine = check.titleLine;
        }
        // The check hands the steps of every pattern up to kMaxFlashMeasuredSteps over; one of
        // very many steps is only counted, and not measured.
        if (check.fault == nullptr && check.steps != nullptr && !check.steps->empty()) {
            AddFlashFinding(group_,
                            MeasureFlashes(*check.steps, check.lampCount, speed_, turnOns_));
        }
        onPattern_(&check, group_);
    }

    // The groups left after the last check (all of a text without a title).
    void Finish(const LineSource& lines)
    {
        if (!scanner_) scanner_.emplace(lines);
        while (scanner_->Next(group_)) {
            if (!group_.findings.empty()) onPattern_(nullptr, group_);
        }
    }

private:
    int speed_;
    const OnPattern& onPattern_;
    std::optional<FindingScanner> scanner_;
    PatternFindings group_;
    StepBytes turnOns_;  // MeasureFlashes' room, reused from pattern to pattern
};

}  // namespace

void CheckPatternFileFindings(std::string bytes, int speed,
                              const std::function<void(const PatternCheck* check,
                                                       const PatternFindings& findings)>& onPattern)
{
    // A text without a title hands no lines out: nothing is listed or played there.
    FindingPairer pairer(speed, onPattern);
    CheckPatternFile(
        std::move(bytes), [&](const PatternCheck& check) { pairer.Hand(check); },
        kMaxFlashMeasuredSteps);
}

bool CheckLinesFindings(const LineSource& lines, int speed,
                        const std::function<void(const PatternCheck* check,
                                                 const PatternFindings& findings)>& onPattern,
                        const CheckProgress& progress)
{
    FindingPairer pairer(speed, onPattern);
    if (!CheckPatterns(
            lines, [&](const PatternCheck& check) { pairer.Hand(check); }, progress,
            kMaxFlashMeasuredSteps)) {
        return false;
    }
    pairer.Finish(lines);
    return true;
}

}  // namespace blinkcheck
