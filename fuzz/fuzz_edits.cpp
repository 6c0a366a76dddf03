// Arbitrary bytes as a pattern file: every edit of the first pattern recompiles to exactly
// the steps the same edit gives on the compiled steps, its splices stand in order inside the
// lines they name, and every byte outside them stays as it was. An edit may only refuse
// with an EditError.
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
#include "TextEdit.h"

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

// Where each line starts and how long it is, read here apart from the core's line splitter.
struct Line {
    std::size_t start;
    std::size_t length;
};

std::vector<Line> LinesOf(const std::string& bytes)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        lines.push_back({start, end - start});
        if (end == bytes.size()) break;
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// Bytes with edit applied, checked: the splices in order, each place inside its line, and
// the result the old bytes between the splices with each splice's new bytes put in.
std::string Applied(const std::string& bytes, const blinkcheck::TextEdit& edit)
{
    using blinkcheck::TextPlace;
    const std::vector<Line> lines = LinesOf(bytes);
    const auto offset = [&](TextPlace place) {
        // Column 0 of the line after the last: the end of the text.
        if (place.line == static_cast<int>(lines.size()) && place.column == 0) return bytes.size();
        if (place.line < 0 || place.line >= static_cast<int>(lines.size())) std::abort();
        const Line& line = lines[static_cast<std::size_t>(place.line)];
        if (place.column > line.length) std::abort();
        return line.start + place.column;
    };
    const std::vector<blinkcheck::ByteSplice> placed = blinkcheck::ByteSplices(bytes, edit);
    if (placed.size() != edit.splices.size()) std::abort();
    std::string expected;
    std::size_t at = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const std::size_t from = offset(edit.splices[i].from);
        const std::size_t to = offset(edit.splices[i].to);
        if (from < at || to < from || placed[i].from != from || placed[i].to != to) std::abort();
        expected.append(bytes, at, from - at);
        expected += placed[i].insert;
        at = to;
    }
    expected.append(bytes, at);
    const std::string edited = blinkcheck::ApplyTextEdit(bytes, edit);
    if (edited != expected) std::abort();
    return edited;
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
    auto check = [&](const std::function<TextEdit()>& edit, const StepBytes& expected) {
        TextEdit e;
        try {
            e = edit();
        } catch (const EditError& error) {
            if (error.Kind() != ErrorKind::LiteralUnwritable) std::abort();
            return;
        }
        if (Compile(Applied(bytes, e), title) != expected) std::abort();
    };
    auto rotated = [&](int by) {
        return perStep([&](std::uint8_t v) {
            std::uint8_t out = v & static_cast<std::uint8_t>(~mask);
            for (int i = 0; i < circuits; ++i) {
                if ((v >> i) & 1) {
                    out |= static_cast<std::uint8_t>(1u << (((i + by) % circuits + circuits) % circuits));
                }
            }
            return out;
        });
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
    const int by = static_cast<int>(seed % 7) - 3;
    check([&] { return RotateCircuits(*map, by); }, rotated(by));
    const auto value = static_cast<std::uint8_t>(seed >> 8);
    check([&] { return SetStep(*map, step, value); },
          [&] {
              StepBytes out = steps;
              for (std::size_t i = 0; i < out.size(); ++i) {
                  if (lines[i] == line) out[i] = value;
              }
              return out;
          }());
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
