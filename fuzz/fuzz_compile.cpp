// Arbitrary bytes as a pattern file: compiling from several start lines may only end in
// a PatternError naming a line of the text; it picks the first listed title at or after
// the start, and a compiled pattern stays within the step limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "PatternCompiler.h"
#include "ShiftJis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const blinkcheck::ByteLines lines(std::string(reinterpret_cast<const char*>(data), size));
    const auto titles = blinkcheck::ListPatterns(lines);
    const int count = lines.Count();
    const int starts[] = {-1, 0, 1, count / 3, count / 2, count - 1, count, count + 1};
    std::set<int> compiled;  // a pattern may expand to 16 Mi steps: compile each title once
    blinkcheck::PlaybackState state;
    for (int start : starts) {
        int expected = -1;
        for (const auto& t : titles) {
            if (t.line >= start) {
                expected = t.line == count - 1 ? -1 : t.line;
                break;
            }
        }
        if (!compiled.insert(expected).second) continue;
        try {
            if (blinkcheck::CompilePattern(lines, start, state) != expected) std::abort();
        } catch (const blinkcheck::PatternError& e) {
            if (expected < 0 || e.LineNumber() <= expected || e.LineNumber() > count) std::abort();
            if (e.Info().lineText != blinkcheck::Cp932ToUtf8(lines.Line(e.LineNumber() - 1)))
                std::abort();
        }
        if (state.pattern.size() > static_cast<std::size_t>(blinkcheck::kMaxPatternSteps))
            std::abort();
    }
    return 0;
}
