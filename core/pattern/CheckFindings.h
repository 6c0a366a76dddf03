#pragma once
// A check's results paired with the findings of their lines and the flashing of each pattern:
// the scanner walks the lines beside the compiler's results, one group per title.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FlashRate.h"
#include "PatternCheck.h"
#include "PatternScanner.h"

namespace blinkcheck {

// A check measures the flashing of patterns up to this many steps (1 Mi, a cycle of over
// six hours at the fastest speed); a longer one is left unmeasured rather than expanded.
inline constexpr std::int64_t kMaxFlashMeasuredSteps = std::int64_t{1} << 20;

// Adds flash to group, and a FlashRate finding on its title line when it flashes more
// than kMaxFlashesPerSecond times a second.
void AddFlashFinding(PatternFindings& group, const FlashSummary& flash);

// Every group of lines with its findings, and the flashing of each pattern that compiles
// to steps at speed (compiled here, as CompilePattern from its title does). For the
// window; a front end that compiles anyway pairs FindingScanner with its own results.
std::vector<PatternFindings> FindPatternFindings(const LineSource& lines, int speed);

// CheckPatternFile with each pattern's findings and flashing at speed beside its result, as
// `blinkcheck-cli check` reports them: OnPattern gets each pattern's check with its group,
// and a group of lines that has findings but no pattern (the lines before the first title)
// with a null check, in text order. The zero byte's warning comes with no findings.
void CheckPatternFileFindings(
    std::string bytes, int speed,
    const std::function<void(const PatternCheck* check, const PatternFindings& findings)>&
        onPattern);

// The same for lines already split (the window's editor rows, the page's), with
// CheckPatterns; the lines before the first title come with the first pattern, or last when
// there is none. Progress as CheckPatterns takes it; false when it stopped the check.
bool CheckLinesFindings(const LineSource& lines, int speed,
                        const std::function<void(const PatternCheck* check,
                                                 const PatternFindings& findings)>& onPattern,
                        const CheckProgress& progress = {});

}  // namespace blinkcheck
