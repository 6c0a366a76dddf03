// Exporting the default text's first pattern at the window's design size: rendering plus GIF
// or lossless WebP encoding, reported as how many times faster than the animation plays
// ("x_realtime" = animation length / CPU time taken), and the GIF's size against the same frames
// stored whole, one 22 ms frame after the other ("size_ratio").

#include <benchmark/benchmark.h>

#include <string>

#include "../tests/default_text.h"
#include "AnimationEncoders.h"
#include "PatternCompiler.h"

namespace {

using namespace blinkcheck;

class DefaultLines : public LineSource {
public:
    int Count() const override { return static_cast<int>(testdata::DefaultTextLines.size()); }
    std::string Line(int index) const override
    {
        return testdata::DefaultTextLines[static_cast<std::size_t>(index)];
    }
};

PlaybackState FirstPattern()
{
    PlaybackState s;
    CompilePattern(DefaultLines(), 0, s);
    return s;
}

// Seconds of animation made per second of CPU time.
void ReportSpeed(benchmark::State& state, const PlaybackState& s)
{
    const double animation =
        static_cast<double>(TimeCycle(s.Pattern.size(), kSpeedDefault).Milliseconds) / 1000.0;
    state.counters["x_realtime"] = benchmark::Counter(
        animation * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Export(benchmark::State& state, ImageFormat format)
{
    const PlaybackState s = FirstPattern();
    const LampPictures& pictures = BuiltInLampPictures();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = EncodeAnimation(format, s.Pattern, s.LampCount, {}, {}, pictures);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    ReportSpeed(state, s);
    state.counters["bytes"] = static_cast<double>(bytes);
    if (format == ImageFormat::Gif) {
        EncoderOptions whole;
        whole.WholeFrames = true;
        const std::string baseline =
            EncodeAnimation(format, s.Pattern, s.LampCount, {}, whole, pictures);
        state.counters["whole_frame_bytes"] = static_cast<double>(baseline.size());
        state.counters["size_ratio"] =
            static_cast<double>(bytes) / static_cast<double>(baseline.size());
    }
}

void BM_ExportGif(benchmark::State& state)
{
    Export(state, ImageFormat::Gif);
}
void BM_ExportWebpLossless(benchmark::State& state)
{
    Export(state, ImageFormat::Webp);
}

// The plain way, for comparison: every 22 ms frame encoded whole.
void BM_ExportGifWholeFrames(benchmark::State& state)
{
    const PlaybackState s = FirstPattern();
    EncoderOptions whole;
    whole.WholeFrames = true;
    for (auto _ : state) {
        const std::string file = EncodeAnimation(ImageFormat::Gif, s.Pattern, s.LampCount, {},
                                                 whole, BuiltInLampPictures());
        benchmark::DoNotOptimize(file.data());
    }
    ReportSpeed(state, s);
}

BENCHMARK(BM_ExportGif)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWebpLossless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGifWholeFrames)->Unit(benchmark::kMillisecond);

}  // namespace
