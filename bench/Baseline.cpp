#include "Baseline.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace blinkcheck {

namespace {

// Name -> seconds of CPU per iteration, read once. Lines are "NAME MILLISECONDS"; "#"
// starts a comment.
const std::map<std::string, double, std::less<>>& Figures()
{
    static const std::map<std::string, double, std::less<>> kFigures = [] {
        std::map<std::string, double, std::less<>> figures;
        std::ifstream in(BLINKCHECK_BENCH_BASELINE);
        std::string line;
        while (std::getline(in, line)) {
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string name;
            double milliseconds = 0;
            if (words >> name >> milliseconds && milliseconds > 0) {
                figures[name] = milliseconds / 1000;
            }
        }
        return figures;
    }();
    return kFigures;
}

}  // namespace

void ShowAgainstBaseline(benchmark::State& state, std::string_view name)
{
    const auto found = Figures().find(name);
    if (found == Figures().end()) return;
    // Multiplied by the iterations and divided by the seconds they took: baseline / now.
    state.counters["speed_vs_baseline"] =
        benchmark::Counter(found->second, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace blinkcheck
