#pragma once
// Compaction: a pattern's body rewritten as short text, nested LOOPs around the steps'
// repeats, for exactly the same steps. A step line counts one line, a LOOP two (LOOP and
// END). Up to kOptimalCompactionSteps steps the text has the fewest lines any text can have
// (an interval search over every split and every repeat); above that a repeat-finding pass
// folds runs of a short period (up to kFoldPeriods) and a period of the whole sequence,
// level by level, in time close to linear, and the result is short but not always the
// shortest. Each distinct LOOP body is folded and searched once, however often it stands in
// the steps, and a body folded to kOptimalBodySymbols or fewer is searched for its fewest
// lines too; so the work stays close to linear in the steps for every repeat period (a few
// seconds at most for the largest pattern, 16 Mi steps) and the memory it takes, beside the
// text it writes, stays under 16 bytes a step.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LiteralText.h"
#include "PatternEdits.h"
#include "StepMap.h"

namespace blinkcheck {

inline constexpr std::size_t kOptimalCompactionSteps = 512;
inline constexpr std::size_t kFoldPeriods = 32;
// A LOOP body folded to at most this many symbols also gets the interval search: its cost,
// the cube of the length, stays a small constant for each step the LOOPs around it cover.
inline constexpr std::size_t kOptimalBodySymbols = 16;

enum class CompactionMethod {
    Optimal,  // the fewest lines (kOptimalCompactionSteps steps or fewer)
    Repeats,  // repeat finding
};

struct Compaction {
    TextEdit edit;
    CompactionMethod method = CompactionMethod::Optimal;
};

// The lines for steps, each ended by "\n": LOOP blocks indented four spaces a level, each step
// written like Written (a literal in its notation, as FormatLikeLiteral takes it). One text
// takes about its own size in memory, where a list of lines takes 32 bytes more a line.
std::string CompactStepsText(const StepBytes& steps, std::string_view written, Notation notation,
                             CompactionMethod* method = nullptr);

// The same lines, without ends, as a list.
std::vector<std::string> CompactSteps(const StepBytes& steps, std::string_view written,
                                      Notation notation, CompactionMethod* method = nullptr);

// The pattern's body from its first step or LOOP to its last, rewritten by CompactSteps in
// the notation of its first literal (binary of Circuits() digits when it has none). The
// comments and other lines in that run go; the lines before and after it stay, and so does
// what the new lines share with the old at the run's start and end. A pattern without steps
// stays as it is (an empty edit). Throws
// EditError LiteralUnwritable only for a pattern whose first literal cannot be reused.
Compaction CompactPattern(const StepMap& map);

}  // namespace blinkcheck
