#pragma once
// Checks every pattern of a text at once, as a sign maker's editor or CI would: each title
// compiled in turn, an error in one pattern not stopping the others.

#include <cstdint>
#include <optional>
#include <vector>

#include "Errors.h"
#include "PatternCompiler.h"

namespace blinkcheck {

struct PatternCheck {
    PatternTitle Title;              // the raw title (CP932, without "*") and its line
    bool HasBody = true;             // false: the title is the last line, nothing compiles
    int LampCount = 0;               // when compiled
    std::int64_t StepCount = 0;      // when compiled
    std::optional<ErrorInfo> Fault;  // why the pattern does not compile
};

// Compiles each pattern of Lines from its title line, in text order, exactly as
// CompilePattern from that line would. Pattern errors are kept per pattern; anything
// else (out of memory) is thrown.
std::vector<PatternCheck> CheckPatterns(const LineSource& Lines);

}  // namespace blinkcheck
