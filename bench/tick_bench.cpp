// The animation frame that runs 45 times a second: sequencer, lamp levels and the lamp row
// drawn into its backing image, against a plain copy of that image's bytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "LampRow.h"
#include "LampTick.h"

namespace {

using namespace blinkcheck;

constexpr int kLampWidth = 68;
constexpr int kLampHeight = 112;
constexpr int kRowHeight = 154;  // the paint box's height in the main window

// Row width for a lamp count: the window's design width of 809 pixels gives 12 lamps, a
// 3840-pixel screen 57.
int RowWidth(std::int64_t lamps)
{
    if (lamps == 12) return 809;
    if (lamps == 57) return 3840;
    return static_cast<int>((lamps - 1) * kLampWidth + kLampWidth / 2);
}

struct Frame {
    int width;
    std::ptrdiff_t stride;
    std::vector<std::uint8_t> bytes;

    explicit Frame(int w)
        : width(w),
          stride((w * 3 + 3) / 4 * 4),
          bytes(static_cast<std::size_t>(stride) * kRowHeight, 0xF0)
    {
    }
    Bitmap24View View() { return {width, kRowHeight, stride, bytes.data()}; }
};

std::vector<std::uint8_t> Picture(std::uint8_t seed)
{
    std::vector<std::uint8_t> p(static_cast<std::size_t>(kLampWidth) * 3 * kLampHeight);
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i] = static_cast<std::uint8_t>(i * 7 + seed);
    }
    return p;
}

// Speed 0 takes a step every frame and afterglow 90 fades by 10 a frame, so with the first
// steps of the default pattern two circuits change level on every frame.
void BM_TickFrame(benchmark::State& state)
{
    const auto unlit = Picture(1);
    const auto lit = Picture(99);
    Frame frame(RowWidth(state.range(0)));
    LampRow row;
    row.SetPictures({kLampWidth, kLampHeight, kLampWidth * 3, unlit.data()},
                    {kLampWidth, kLampHeight, kLampWidth * 3, lit.data()});
    PlaybackState s;
    ResetPlayback(s, 0);
    s.pattern = {14, 13, 11, 7};
    s.lampCount = 4;
    std::uint32_t now = 0;
    for (auto _ : state) {
        now += 22;
        LampTick(s, 0, 90, now, true);
        benchmark::DoNotOptimize(row.Draw(frame.View(), s));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(frame.bytes.size()));
}
BENCHMARK(BM_TickFrame)->Arg(12)->Arg(57);

// The baseline: copying every byte of the same backing image once.
void BM_FrameCopy(benchmark::State& state)
{
    Frame from(RowWidth(state.range(0)));
    Frame to(RowWidth(state.range(0)));
    for (auto _ : state) {
        std::memcpy(to.bytes.data(), from.bytes.data(), from.bytes.size());
        benchmark::DoNotOptimize(to.bytes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(from.bytes.size()));
}
BENCHMARK(BM_FrameCopy)->Arg(12)->Arg(57);

}  // namespace
