#pragma once
// Warnings about a pattern text: what the compiler reads differently from what the sign
// maker meant, or passes over without a word (an indented title, full-width digits, a
// suffix that does not fit its digits, an END that closes no LOOP, ...). The compiler's
// results never change for them: a finding is a note beside the steps, with the line it is
// about and, where one is plain, the line's fix.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FlashRate.h"
#include "PatternCompiler.h"

namespace blinkcheck {

enum class FindingKind {
    IndentedTitle,       // a "*" line after blanks: it ends the pattern above and is not listed;
                         // Value the title line of that pattern (-1 none), Detail the lines
                         // after it never played, Text the line (CP932)
    FullWidth,           // full-width digits, letters, "＊", "＄", "；" or blanks where a step,
                         // LOOP, END or title is expected; Text the line's code (CP932)
    SuffixMismatch,      // a number followed by text it does not read: Text the literal as
                         // written (CP932), Value what it is read as, Limit the suffix ('B' or
                         // 'H') whose digits do not fit, 0 for other text after the number;
                         // Detail 1 when it is a LOOP count
    HexLeadingLetter,    // an H literal that starts with a letter, passed over; Text it
    CircuitBeyondTitle,  // a step lights circuits the title does not have: Value their bits
                         // (bit 0 circuit 1), Limit the title's count, Text the literal
    EndWithoutLoop,      // an END that closes no LOOP ends the pattern; Detail the lines after
                         // it up to the next title that are never played
    LoopWithoutEnd,      // a LOOP whose block runs to the pattern's end
    LoopCount,           // a LOOP count of 0 or less (Limit 1, Value the count: the block plays
                         // nothing) or one that cannot be read (Limit 0: the block plays once);
                         // Text what follows LOOP (CP932)
    ZeroCircuits,        // a title with 0 circuits: nothing lights, an export refuses it
    NineCircuits,        // a title with 9 circuits: circuit 9 never lights (a step has 8 bits)
    IgnoredLine,         // any other line read as nothing; Text its code (CP932)
    FlashRate,           // a circuit flashes more than kMaxFlashesPerSecond times in a second:
                         // Value its most changes of brightness that count in a second (two
                         // make a flash), Detail the speed, Limit the lowest speed setting at
                         // which it is kMaxChangesPerSecond or fewer
};

struct Finding {
    FindingKind kind = FindingKind::IgnoredLine;
    int line = 0;             // 0-based index of the line in the LineSource
    std::int64_t value = 0;   // per kind (see FindingKind)
    std::int64_t limit = 0;   // per kind
    std::int64_t detail = 0;  // per kind
    std::string text;         // per kind, CP932 as the line has it
    std::string fix;          // the line's whole new text (CP932), when HasFix
    bool hasFix = false;
};

// The stable code of a kind, for scripts and tests: "indented-title", "fullwidth",
// "suffix-mismatch", "hex-leading-letter", "circuit-beyond-title", "end-without-loop",
// "loop-without-end", "loop-count", "zero-circuits", "nine-circuits", "ignored-line",
// "flash-rate".
std::string_view FindingCode(FindingKind kind);

// The findings of one group of lines: a pattern, from its title line to the line before
// the next title, or the lines before the first title.
struct PatternFindings {
    int titleLine = -1;             // 0-based; -1 for the lines before the first title
    std::vector<Finding> findings;  // in line order
    FlashSummary flash;             // filled in by AddFlashFinding
};

// Walks the lines once, in text order, handing out one group at a time: first the lines
// before the first title, then each pattern (its title line has "*" first, as the
// compiler lists them). The findings of the lines only; no compile, no flashing. No
// allocation per line beyond the findings themselves.
class FindingScanner {
public:
    // Lines must outlive the scanner.
    explicit FindingScanner(const LineSource& lines);
    // Fills out with the next group (its memory reused) and returns true; false after
    // the last group.
    bool Next(PatternFindings& out);

private:
    void ScanBodyLine(std::string_view raw, int index, PatternFindings& out);
    // A line with code that is not a plain step of a played pattern, Line its reading.
    void ScanOtherLine(std::string_view raw, const PatternLine& line, int index,
                       PatternFindings& out);
    void EndGroup(PatternFindings& out);
    // A step's circuits beyond the title's count; Literal is the step as written.
    void CheckCircuits(std::string_view literal, std::int32_t value, int index,
                       PatternFindings& out) const;

    // Line Index of the text.
    std::string_view LineAt(int index)
    {
        return byteLines_ != nullptr ? byteLines_->View(index) : lines_.LineView(index, buffer_);
    }

    const LineSource& lines_;
    const ByteLines* byteLines_;  // Lines when they are a file's bytes: read without a call
    int next_ = 0;
    bool preambleDone_ = false;
    std::string buffer_;
    // The pattern being scanned.
    int lampCount_ = -1;          // the title's digit, -1 when it has none
    bool played_ = true;          // false after an END without LOOP or an indented title
    int deadLines_ = 0;           // lines with text after that point
    int endingFinding_ = -1;      // the finding that ended the pattern early, -1 none
    std::vector<int> openLoops_;  // lines of the LOOPs not yet closed
};

}  // namespace blinkcheck
