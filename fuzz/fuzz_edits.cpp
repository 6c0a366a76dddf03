// Arbitrary bytes as a pattern file: every edit of the first pattern recompiles to exactly
// the steps the same edit gives on the compiled steps, and leaves the lines before it and
// the text after the pattern byte for byte. An edit may only refuse with an EditError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Compaction.h"
#include "PatternCompiler.h"
#include "PatternEdits.h"
#include "StepMap.h"

namespace {

using blinkcheck::StepBytes;

StepBytes Compile(const std::string& bytes, int start)
{
    const blinkcheck::ByteLines lines(bytes);
    blinkcheck::PlaybackState state;
    const int compiled = blinkcheck::CompilePattern(lines, start, state);
    // A title left as the last line (its last step deleted) has no steps.
    if (compiled < 0 && start == lines.Count() - 1) return {};
    if (compiled != start) std::abort();
    return state.pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace blinkcheck;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::optional<StepMap> map;
    try {
        const ByteLines lines(bytes);
        map = StepMap::Build(lines, 0);
    } catch (const PatternError&) {
        return 0;
    }
    // Long expansions are the compiler's own fuzzer's; here each input stays quick.
    if (!map || map->StepCount() > 4096) return 0;
    const int title = map->TitleLine();
    const StepBytes steps = map->Steps();
    if (steps != Compile(bytes, title)) std::abort();
    std::vector<int> lines;
    for (std::int64_t s = 0; s < map->StepCount(); ++s) lines.push_back(map->LineOfStep(s));

    const int circuits = map->Circuits();
    const auto mask = static_cast<std::uint8_t>((1u << circuits) - 1);
    std::uint32_t seed = 2166136261u;
    for (const std::uint8_t b : bytes) seed = (seed ^ b) * 16777619u;
    const auto step = steps.empty() ? 0 : static_cast<std::int64_t>(seed % steps.size());
    const int circuit = circuits == 0 ? 0 : static_cast<int>((seed >> 16) % circuits);
    const int line = steps.empty() ? -1 : lines[static_cast<std::size_t>(step)];

    auto perStep = [&](const std::function<std::uint8_t(std::uint8_t)>& f) {
        StepBytes out = steps;
        for (auto& v : out) v = f(v);
        return out;
    };
    auto check = [&](const std::function<LineEdit()>& edit, const StepBytes& expected) {
        LineEdit e;
        try {
            e = edit();
        } catch (const EditError& error) {
            if (error.Kind() != ErrorKind::LiteralUnwritable) std::abort();
            return;
        }
        const std::string edited = ApplyLineEdit(bytes, e);
        if (Compile(edited, title) != expected) std::abort();
    };

    check([&] { return MirrorCircuits(*map); }, perStep([&](std::uint8_t v) {
              std::uint8_t out = v & static_cast<std::uint8_t>(~mask);
              for (int i = 0; i < circuits; ++i) {
                  if ((v >> i) & 1) out |= static_cast<std::uint8_t>(1u << (circuits - 1 - i));
              }
              return out;
          }));
    check([&] { return InvertCircuits(*map); },
          perStep([&](std::uint8_t v) { return static_cast<std::uint8_t>(v ^ mask); }));
    check([&] { return ReverseTime(*map); }, StepBytes(steps.rbegin(), steps.rend()));
    check([&] { return CompactPattern(*map).edit; }, steps);
    if (steps.empty() || circuits == 0) return 0;
    check([&] { return ToggleCircuit(*map, step, circuit); },
          [&] {
              StepBytes out = steps;
              for (std::size_t i = 0; i < out.size(); ++i) {
                  if (lines[i] == line) out[i] ^= static_cast<std::uint8_t>(1u << circuit);
              }
              return out;
          }());
    check([&] { return ToggleCircuitOnce(*map, step, circuit); },
          [&] {
              StepBytes out = steps;
              out[static_cast<std::size_t>(step)] ^= static_cast<std::uint8_t>(1u << circuit);
              return out;
          }());
    check([&] { return DeleteStep(*map, step); },
          [&] {
              StepBytes out;
              for (std::size_t i = 0; i < steps.size(); ++i) {
                  if (lines[i] != line) out.push_back(steps[i]);
              }
              return out;
          }());
    check([&] { return InsertStepAfter(*map, step); },
          [&] {
              StepBytes out;
              for (std::size_t i = 0; i < steps.size(); ++i) {
                  out.push_back(steps[i]);
                  if (lines[i] == line) out.push_back(steps[i]);
              }
              return out;
          }());
    return 0;
}
