#pragma once
// Checks every pattern of a text at once, as a sign maker's editor or CI would: each title
// compiled in turn, an error in one pattern not stopping the others.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Errors.h"
#include "PatternCompiler.h"

namespace blinkcheck {

// One pattern's result, valid only during the call that hands it over.
struct PatternCheck {
    std::string_view title;            // the raw title line without its "*" (CP932)
    int titleLine = 0;                 // 0-based index of the title line
    bool hasBody = true;               // false: the title is the last line, nothing compiles
    int lampCount = 0;                 // when compiled
    std::int64_t stepCount = 0;        // when compiled
    const ErrorInfo* fault = nullptr;  // why the pattern does not compile; null when it does
    // Set instead when this is no pattern but a warning about the text at the warning's
    // line (the first zero byte, ZeroByte); the other fields are then empty.
    const ErrorInfo* warning = nullptr;
    const LineSource* lines = nullptr;  // the lines checked; null for a warning
    const StepBytes* steps = nullptr;   // the compiled steps, when the check compiled them; null when it only counted them

    // A pattern that compiles and plays nothing (no body or no steps): a warning.
    bool PlaysNothing() const
    {
        return warning == nullptr && fault == nullptr && (!hasBody || stepCount == 0);
    }
};

// What a check of every pattern found, in the numbers each front end's summary words.
struct CheckTally {
    std::int64_t patterns = 0;  // patterns handed over (a warning about the text is none)
    std::int64_t failing = 0;   // of those, the ones that do not compile
    std::int64_t warnings = 0;  // warnings about the text or its patterns
    // Counts one result of CheckPatterns or CheckPatternFile (a pattern that plays nothing,
    // without a body or steps, is warned of too).
    void Add(const PatternCheck& check);
    // Counts `count` more warnings (a pattern's findings).
    void AddWarnings(std::int64_t count) { warnings += count; }
};

// Told how far a check is: Done of Total lines; false from it stops the check.
using CheckProgress = std::function<bool(int done, int total)>;

// Checks each pattern of lines from its title line, in text order, and hands each result
// to OnPattern as it is done, so a text of millions of lines needs no list of its
// patterns. A result is what CompilePattern from that line would give (CountPattern: no
// loop is expanded, so a pattern of millions of steps costs no more than its lines).
// The first line holding a zero byte is handed over once, as a warning (ZeroByte), before
// a pattern whose title is on that line.
// Pattern errors go to OnPattern; anything else (out of memory) is thrown. Progress, if
// given, hears of the lines every few thousand lines; returns false when it stopped the check.
// A pattern of at most CompileUpTo steps is compiled instead of counted, in the same pass,
// and handed over with its steps (for a caller that looks at short patterns' steps).
bool CheckPatterns(const LineSource& lines,
                   const std::function<void(const PatternCheck&)>& onPattern,
                   const CheckProgress& progress = {}, std::int64_t compileUpTo = 0);

// CheckPatterns over the lines of a pattern file's bytes (ByteLines).
void CheckPatternFile(std::string bytes, const std::function<void(const PatternCheck&)>& onPattern,
                      std::int64_t compileUpTo = 0);

}  // namespace blinkcheck
