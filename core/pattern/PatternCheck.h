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
    const LineSource* lines = nullptr;  // the lines checked; null for the zero byte's check
    const StepBytes* steps = nullptr;   // the compiled steps, when compiled; null otherwise
};

// Compiles each pattern of lines from its title line, in text order, exactly as
// CompilePattern from that line would, and hands each result to OnPattern as it is done,
// so a text of millions of lines needs no list of its patterns. Pattern errors go to
// OnPattern; anything else (out of memory) is thrown.
void CheckPatterns(const LineSource& lines,
                   const std::function<void(const PatternCheck&)>& onPattern);

// CheckPatterns over the lines of a pattern file's bytes (ByteLines). A zero byte ends the
// text there, so the patterns after it would pass unseen: it is handed over last, as a
// pattern at its line whose fault is ZeroByte.
void CheckPatternFile(std::string bytes,
                      const std::function<void(const PatternCheck&)>& onPattern);

}  // namespace blinkcheck
