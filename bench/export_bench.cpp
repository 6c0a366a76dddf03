// Exporting the default text's first pattern at the window's design size: rendering plus GIF
// or lossless WebP encoding, reported as how many times faster than the animation plays
// ("x_realtime" = animation length / CPU time taken), and the GIF's size against the same frames
// stored whole, one 22 ms frame after the other ("size_ratio"). A long animation exported to a
// file reports its peak memory ("peak_rss_mb", of a child process that does only the export),
// which stays flat however many cycles the file holds.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "../tests/default_text.h"
#include "AnimationEncoders.h"
#include "ChildUsage.h"
#include "PatternCompiler.h"

namespace {

using namespace blinkcheck;

class DefaultLines : public LineSource {
public:
    int Count() const override { return static_cast<int>(testdata::kDefaultTextLines.size()); }
    std::string Line(int index) const override
    {
        return testdata::kDefaultTextLines[static_cast<std::size_t>(index)];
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
        static_cast<double>(TimeCycle(s.pattern.size(), kSpeedDefault).milliseconds) / 1000.0;
    state.counters["x_realtime"] = benchmark::Counter(
        animation * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Export(benchmark::State& state, ImageFormat format)
{
    const PlaybackState s = FirstPattern();
    const LampPictures& pictures = BuiltInLampPictures();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = EncodeAnimation(format, s.pattern, s.lampCount, {}, {}, pictures);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    ReportSpeed(state, s);
    state.counters["bytes"] = static_cast<double>(bytes);
    if (format == ImageFormat::Gif) {
        EncoderOptions whole;
        whole.wholeFrames = true;
        const std::string baseline =
            EncodeAnimation(format, s.pattern, s.lampCount, {}, whole, pictures);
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
    whole.wholeFrames = true;
    for (auto _ : state) {
        const std::string file = EncodeAnimation(ImageFormat::Gif, s.pattern, s.lampCount, {},
                                                 whole, BuiltInLampPictures());
        benchmark::DoNotOptimize(file.data());
    }
    ReportSpeed(state, s);
}

// The peak resident memory of a child process that runs `work`, in MiB; negative when the
// work failed.
double PeakMemoryMb(const std::function<void()>& work)
{
    return InChild(work).peakMb;
}

// 200 random steps of 8 circuits at speed 300 and afterglow 50: a cycle of 22 s in which most
// frames change, exported as GIF with state.range(0) cycles to a file.
void BM_ExportLongGifPeakMemory(benchmark::State& state)
{
    std::mt19937 random(15);
    StepBytes pattern(200);
    for (std::uint8_t& step : pattern) {
        step = static_cast<std::uint8_t>(random() & 0xFF);
    }
    AnimationOptions options;
    options.cycles = static_cast<int>(state.range(0));
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder != nullptr && folder[0] == '/' ? folder : "/tmp") +
                             "/blinkcheck-bench-" + std::to_string(::getpid()) + ".gif";
    double peak = 0;
    for (auto _ : state) {
        peak = PeakMemoryMb([&] {
            ExportAnimation(path, ImageFormat::Gif, pattern, 9, options, {}, BuiltInLampPictures());
        });
    }
    state.counters["peak_rss_mb"] = peak;
    struct stat file {};
    state.counters["file_mb"] =
        ::stat(path.c_str(), &file) == 0 ? static_cast<double>(file.st_size) / (1 << 20) : 0.0;
    std::remove(path.c_str());
}

BENCHMARK(BM_ExportGif)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWebpLossless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGifWholeFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportLongGifPeakMemory)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
