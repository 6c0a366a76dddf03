#include "BenchCases.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "AnimationEncoders.h"
#include "AnimationRenderer.h"
#include "DefaultPattern.h"
#include "LampRow.h"
#include "LampTick.h"
#include "PatternCompiler.h"
#include "PatternEdits.h"
#include "PatternFile.h"
#include "StepMap.h"

namespace blinkcheck::web {

namespace {

using Clock = std::chrono::steady_clock;

// The fastest of `rounds` means over `count` runs of `run`, in milliseconds.
template <typename Run>
double FastestMean(int rounds, int count, Run&& run)
{
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) run(i);
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        best = std::min(best, took.count() / count);
    }
    return best;
}

}  // namespace

BenchFigures RunBenchCases()
{
    BenchFigures f;
    const ByteLines defaultLines(PatternTextToBytes(DefaultPatternText()));
    PlaybackState state;
    f.compileMs = FastestMean(5, 200, [&](int) { CompilePattern(defaultLines, 0, state); });

    const ByteLines longLines(
        std::string("*1 long\r\nLOOP 4096\r\nLOOP 4096\r\n1\r\nEND\r\nEND\r\n"));
    f.expandMs = FastestMean(3, 5, [&](int) { CompilePattern(longLines, 0, state); });

    // Speed 0 takes a step every frame, so every frame changes lamps.
    ResetPlayback(state, 0);
    CompilePattern(defaultLines, 0, state);
    const LampPictures& pictures = BuiltInLampPictures();
    LampRow row;
    row.SetPictures(pictures.unlit.View(), pictures.lit.View());
    Image24 backing(kDesignRowWidth, LampRow::kTop + row.LampHeight());
    std::uint32_t now = 0;
    f.frameMs = FastestMean(5, 500, [&](int) {
        now += kFrameMilliseconds;
        LampTick(state, 0, kAfterglowDefault, now, true);
        row.Draw(backing.View(), state);
    });

    // Exporting as the page's save dialog does by default (blue, the design width).
    CompilePattern(defaultLines, 0, state);
    const AnimationOptions options;
    f.gifCycleMs = static_cast<double>(TimeCycle(state.pattern.size(), options.speed).milliseconds);
    f.gifMs = FastestMean(3, 1, [&](int) {
        EncodeAnimation(ImageFormat::Gif, state.pattern, state.lampCount, options, {}, pictures);
    });

    // A cell toggled as the page's grid does it, in a pattern of 10,000 steps written out
    // (a line each, the source map's worst case): the edit made from the map, the text
    // changed, the pattern compiled and mapped again for the row and the grid.
    std::string text = "*8 long\r\n";
    for (int i = 0; i < 10000; ++i) text += (i % 3 == 0 ? "  10110010B\r\n" : "  01001101B\r\n");
    std::optional<StepMap> map = StepMap::Build(ByteLines(text), 0);
    f.toggleMs = FastestMean(3, 20, [&](int i) {
        text = ApplyTextEdit(text, ToggleCircuit(*map, (i * 7919) % 10000, i % 8));
        const ByteLines lines(text);
        CompilePattern(lines, 0, state);
        map = StepMap::Build(lines, 0);
    });
    return f;
}

}  // namespace blinkcheck::web
