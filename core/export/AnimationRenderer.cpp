#include "AnimationRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "Errors.h"
#include "Resample.h"

namespace blinkcheck {

extern const unsigned char kLampOffBmp[];
extern const std::size_t kLampOffBmpSize;
extern const unsigned char kLampOnBmp[];
extern const std::size_t kLampOnBmpSize;

namespace {

constexpr std::int64_t kProgressEvery = 256;

std::string_view Bytes(const unsigned char* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] void Fail(ErrorKind kind, std::int64_t value = 0, std::int64_t limit = 0,
                       std::string text = {})
{
    ErrorInfo info;
    info.Kind = kind;
    info.Value = value;
    info.Limit = limit;
    info.Text = std::move(text);
    throw Error(std::move(info));
}

int ScaledLength(int length, double scale)
{
    return std::max(1, static_cast<int>(std::lround(length * scale)));
}

// Every level a lamp can show at `afterglow`: lit, and each stage of fading out.
std::vector<std::int32_t> ReachableLevels(int afterglow)
{
    std::vector<std::int32_t> levels;
    for (std::int32_t level = 100; level > 0; level += Decay(afterglow)) {
        levels.push_back(level);
    }
    levels.push_back(0);
    return levels;
}

}  // namespace

const LampPictures& BuiltInLampPictures()
{
    static const LampPictures pictures{ReadBmp24(Bytes(kLampOffBmp, kLampOffBmpSize)),
                                       ReadBmp24(Bytes(kLampOnBmp, kLampOnBmpSize))};
    return pictures;
}

LampPictures OnBackground(const LampPictures& pictures, ExportBackground background)
{
    if (background == ExportBackground::WindowBlue) {
        return pictures;
    }
    const int level = background == ExportBackground::White ? 255 : 0;
    LampPictures out = pictures;
    for (Image24* image : {&out.Unlit, &out.Lit}) {
        // Rows are blue, green, red. The blue a pixel has beyond its red and green is the
        // share of background in it (all of it in pure blue, some in the bulbs' smoothed
        // edges): that share takes the new colour, so no blue fringe stays around a bulb.
        for (std::size_t i = 0; i + 2 < image->Pixels.size(); i += 3) {
            std::uint8_t* p = &image->Pixels[i];
            const int excess = p[0] - std::max(p[1], p[2]);
            if (excess > 0) {
                const int share = excess * level / 255;
                p[0] = static_cast<std::uint8_t>(p[0] - excess + share);
                p[1] = static_cast<std::uint8_t>(std::min(255, p[1] + share));
                p[2] = static_cast<std::uint8_t>(std::min(255, p[2] + share));
            }
        }
    }
    return out;
}

int WholeLampsIn(int rowWidth, const LampPictures& pictures)
{
    return pictures.Unlit.Width > 0 ? std::max(1, rowWidth / pictures.Unlit.Width) : 1;
}

CycleTiming TimeCycle(std::size_t steps, int speed)
{
    CycleTiming t;
    t.FramesPerStep = StepInterval(speed) / kFrameMilliseconds + 1;
    t.FramesPerCycle = t.FramesPerStep * static_cast<std::int64_t>(steps);
    t.Milliseconds = t.FramesPerCycle * kFrameMilliseconds;
    return t;
}

CycleTiming CheckRenderable(const StepBytes& pattern, int lampCount, const AnimationOptions& options)
{
    if (pattern.empty()) {
        Fail(ErrorKind::ExportEmpty);
    }
    if (lampCount <= 0) {
        Fail(ErrorKind::ExportNoLamps);
    }
    const CycleTiming t = TimeCycle(pattern.size(), options.Speed);
    if (t.Milliseconds > options.MaxMilliseconds) {
        Fail(ErrorKind::ExportTooLong, t.Milliseconds, options.MaxMilliseconds);
    }
    return t;
}

void CheckFrameSize(const LampPictures& pictures, const AnimationOptions& options)
{
    // In 64 bits and doubles: the options may ask for any size.
    const std::int64_t width = options.Lamps > 0
                                   ? std::int64_t{options.Lamps} * pictures.Unlit.Width
                                   : std::int64_t{options.RowWidth};
    const std::int64_t height = pictures.Unlit.Height;
    const double scaled = std::max(1.0, std::round(static_cast<double>(width) * options.Scale)) *
                          std::max(1.0, std::round(static_cast<double>(height) * options.Scale));
    const double pixels = std::max(static_cast<double>(width * (LampRow::kTop + height)), scaled);
    if (pixels > static_cast<double>(kMaxFramePixels)) {
        throw Error(TooLargeInfo(ExportBound::FramePixels,
                                 static_cast<std::int64_t>(std::min(pixels, 9.0e18)),
                                 kMaxFramePixels));
    }
}

std::int64_t MaxChangedFrames(const CycleTiming& timing, const AnimationOptions& options)
{
    const auto stages = static_cast<std::int64_t>(ReachableLevels(options.Afterglow).size());
    const std::int64_t steps =
        timing.FramesPerStep > 0 ? timing.FramesPerCycle / timing.FramesPerStep : 0;
    return steps * std::min(timing.FramesPerStep, stages) * std::max(1, options.Cycles) + 1;
}

FrameSize RenderedFrameSize(const LampPictures& pictures, const AnimationOptions& options)
{
    const int width = options.Lamps > 0 ? options.Lamps * pictures.Unlit.Width : options.RowWidth;
    if (options.Scale == 1.0) {
        return {width, pictures.Unlit.Height};
    }
    return {ScaledLength(width, options.Scale), ScaledLength(pictures.Unlit.Height, options.Scale)};
}

void RenderAnimation(const StepBytes& pattern, int lampCount, const AnimationOptions& options,
                     const LampPictures& pictures, FrameSink& sink, const ExportProgress& progress)
{
    const CycleTiming timing = CheckRenderable(pattern, lampCount, options);
    CheckFrameSize(pictures, options);
    LampRow row;
    row.SetPictures(pictures.Unlit.View(), pictures.Lit.View());
    const int width = options.Lamps > 0 ? options.Lamps * pictures.Unlit.Width : options.RowWidth;
    if (!row.CanDraw() || width <= 0 || !(options.Scale > 0) || options.Cycles < 1) {
        Fail(ErrorKind::ExportFailed, 0, 0, "no lamp pictures to draw or no row to draw them in");
    }
    const int lampHeight = row.LampHeight();

    // The window's row draws the lamps from its second pixel row down; the frame is them.
    Image24 backing(width, LampRow::kTop + lampHeight);
    const ConstBitmap24View lamps{width, lampHeight, backing.BytesPerLine(),
                                  backing.Pixels.data() + backing.BytesPerLine() * LampRow::kTop};
    const FrameSize size = RenderedFrameSize(pictures, options);
    const bool scaled = options.Scale != 1.0;
    std::unique_ptr<Resampler> resampler;
    Image24 output;
    if (scaled) {
        resampler = std::make_unique<Resampler>(width, lampHeight, size.Width, size.Height);
        output = Image24(size.Width, size.Height);
    }

    // Colour sources: each lamp picture at every level it can show, resized like the frames.
    std::vector<Image24> mixes;
    const Resampler lampResampler(pictures.Unlit.Width, lampHeight,
                                  ScaledLength(pictures.Unlit.Width, options.Scale),
                                  ScaledLength(lampHeight, options.Scale));
    for (const std::int32_t level : ReachableLevels(options.Afterglow)) {
        Image24 mix(pictures.Unlit.Width, lampHeight);
        BlendToBitmap(mix.View(), 100 - level, pictures.Unlit.View(), pictures.Lit.View());
        if (scaled) {
            Image24 small(ScaledLength(mix.Width, options.Scale),
                          ScaledLength(mix.Height, options.Scale));
            lampResampler.Resample(mix.View(), small.View(), {0, 0, small.Width, small.Height});
            mix = std::move(small);
        }
        mixes.push_back(std::move(mix));
    }
    std::vector<ConstBitmap24View> sources;
    for (const Image24& m : mixes) {
        sources.push_back(m.View());
    }
    sink.Begin(size.Width, size.Height, sources);

    PlaybackState s;
    ResetPlayback(s, 0);
    s.Pattern = pattern;
    s.LampCount = lampCount;
    const auto tick = [&](std::int64_t frame) {
        LampTick(s, options.Speed, options.Afterglow,
                 static_cast<std::uint32_t>(frame * kFrameMilliseconds), true);
    };
    // Warm-up: a whole cycle, then up to the frame before the first step.
    const std::int64_t warmUp = timing.FramesPerCycle + timing.FramesPerStep - 1;
    for (std::int64_t f = 1; f <= warmUp; ++f) {
        tick(f);
    }

    const std::int64_t total = timing.FramesPerCycle * options.Cycles;
    // Circuits with at least one column of their lamp inside the row.
    const int shownCircuits =
        std::min({lampCount, (width + pictures.Unlit.Width - 1) / pictures.Unlit.Width, 101});
    for (std::int64_t i = 0; i < total; ++i) {
        if (progress && i % kProgressEvery == 0 && !progress(i, total)) {
            throw ExportCancelled();
        }
        tick(warmUp + 1 + i);
        PixelRect changed = row.Draw(backing.View(), s);
        changed.Y -= LampRow::kTop;
        if (i == 0) {
            changed = PixelRect{0, 0, width, lampHeight};
        } else if (changed.IsEmpty()) {
            continue;
        }
        FrameInfo info;
        info.StartMs = i * kFrameMilliseconds;
        info.AnyLampLit = std::any_of(s.LampLevel.begin(), s.LampLevel.begin() + shownCircuits,
                                      [](std::int32_t level) { return level >= 100; });
        info.Changed = changed;
        ConstBitmap24View frame = lamps;
        if (scaled) {
            info.Changed =
                i == 0 ? PixelRect{0, 0, size.Width, size.Height} : resampler->Affected(changed);
            resampler->Resample(lamps, output.View(), info.Changed);
            frame = output.View();
        }
        if (!sink.Frame(frame, info)) {
            break;
        }
    }
    if (progress && !progress(total, total)) {
        throw ExportCancelled();
    }
    sink.End(total * kFrameMilliseconds);
}

}  // namespace blinkcheck
