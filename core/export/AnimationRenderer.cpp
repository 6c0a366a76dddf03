/*
 * Plays a step pattern on a virtual clock and hands the frames that changed to a FrameSink, with
 * the picture, colour and size helpers this needs. CheckRenderable and CheckFrameSize refuse bad
 * input before large buffers are made, and RenderedFrameSize and MaxChangedFrames predict what
 * RenderAnimation will produce. ReachableLevels serves both the frame bound and the colour sources
 * given to Begin, which keeps them in step with each other. A sink gets Begin once, then Frame
 * calls in time order, then End, unless an exception ends the run first.
 */
#include "AnimationRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "Errors.h"
#include "Resample.h"

namespace blinkcheck {

// Declared without a length, so sizeof cannot measure the arrays and each one has its own size
// constant.
extern const unsigned char kLampOffBmp[];
extern const std::size_t kLampOffBmpSize;
extern const unsigned char kLampOnBmp[];
extern const std::size_t kLampOnBmpSize;

namespace {

// Counted in clock frames, handed over or not: 256 frames of 22 ms are about 5.6 seconds of
// animation between two calls.
constexpr std::int64_t kProgressEvery = 256;

std::string_view Bytes(const unsigned char* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] void Fail(ErrorKind kind, std::int64_t value = 0, std::int64_t limit = 0,
                       std::string text = {})
{
    ErrorInfo info;
    info.kind = kind;
    info.value = value;
    info.limit = limit;
    info.text = std::move(text);
    throw Error(std::move(info));
}

int ScaledLength(int length, double scale)
{
    // Never below 1, so a strong reduction still leaves a picture: 3 pixels at scale 0.1 round to
    // 0 and become 1. CheckFrameSize repeats this rounding in doubles, so change both together.
    return std::max(1, static_cast<int>(std::lround(length * scale)));
}

// Every level a lamp can show at `afterglow`: lit, and each stage of fading out.
std::vector<std::int32_t> ReachableLevels(int afterglow)
{
    std::vector<std::int32_t> levels;
    // Decay is added, so it must be negative for the loop to end. With a decay of -30 the levels
    // are 100, 70, 40, 10 and then the 0 pushed below, which the loop itself leaves out.
    for (std::int32_t level = 100; level > 0; level += Decay(afterglow)) {
        levels.push_back(level);
    }
    levels.push_back(0);
    return levels;
}

}  // namespace

const LampPictures& BuiltInLampPictures()
{
    // Decoded on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const LampPictures kPictures{ReadBmp24(BuiltInLampPictureFiles().unlit),
                                        ReadBmp24(BuiltInLampPictureFiles().lit)};
    return kPictures;
}

LampPictureFiles BuiltInLampPictureFiles()
{
    return {Bytes(kLampOffBmp, kLampOffBmpSize), Bytes(kLampOnBmp, kLampOnBmpSize)};
}

LampPictures OnBackground(const LampPictures& pictures, ExportBackground background)
{
    if (background == ExportBackground::WindowBlue ||
        background == ExportBackground::Transparent) {
        return pictures;
    }
    const int level = background == ExportBackground::White ? 255 : 0;
    LampPictures out = pictures;
    for (Image24* image : {&out.unlit, &out.lit}) {
        // Rows are blue, green, red. The blue a pixel has beyond its red and green is the
        // share of background in it (all of it in pure blue, some in the bulbs' smoothed
        // edges): that share takes the new colour, so no blue fringe stays around a bulb.
        for (std::size_t i = 0; i + 2 < image->pixels.size(); i += 3) {
            std::uint8_t* p = &image->pixels[i];
            // For blue 200, green 50, red 80 the excess is 120. On white the share is 120 and the
            // pixel becomes 200, 170, 200; on black the share is 0 and it becomes 80, 50, 80.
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

Rgba8 WithoutBlueBackground(const std::uint8_t* bgr)
{
    const int excess = bgr[0] - std::max(bgr[1], bgr[2]);
    // No blue beyond red and green means no background in the pixel, so it stays opaque; this
    // includes black and every grey.
    if (excess <= 0) {
        return Rgba8{bgr[2], bgr[1], bgr[0], 255};
    }
    const int alpha = 255 - excess;
    // Only pure blue at 255 gets here. It has no colour of its own to recover, and the division by
    // alpha below would be by zero.
    if (alpha == 0) {
        return Rgba8{};
    }
    // The pixel is the bulb's colour times alpha plus pure blue times the rest.
    const auto straight = [alpha](int premultiplied) {
        // Divides by alpha, rounding to nearest. Blue 200, green 50, red 80 has excess 120 and
        // alpha 135, which gives red 151, green 94 and, from the 80 left of the blue, blue 151.
        return static_cast<std::uint8_t>(std::min(255, (premultiplied * 255 + alpha / 2) / alpha));
    };
    return Rgba8{straight(bgr[2]), straight(bgr[1]), straight(bgr[0] - excess),
                 static_cast<std::uint8_t>(alpha)};
}

std::vector<std::uint8_t> RgbaWithoutBlue(ConstBitmap24View frame)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(frame.width) *
                                  static_cast<std::size_t>(frame.height) * 4);
    std::uint8_t* o = out.data();
    for (int y = 0; y < frame.height; ++y) {
        // Looked up again for each row, because source rows may be padded, while `o` runs on
        // without a gap.
        const std::uint8_t* p = frame.ScanLine(y);
        for (int x = 0; x < frame.width; ++x, p += 3, o += 4) {
            const Rgba8 c = WithoutBlueBackground(p);
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
            o[3] = c.a;
        }
    }
    return out;
}

int WholeLampsIn(int rowWidth, const LampPictures& pictures)
{
    // Integer division drops the lamp that is cut: with lamps 70 pixels wide, a row of 809 holds
    // 11 whole ones.
    return pictures.unlit.width > 0 ? std::max(1, rowWidth / pictures.unlit.width) : 1;
}

CycleTiming TimeCycle(std::size_t steps, int speed)
{
    CycleTiming t;
    // The + 1 makes the step strictly longer than the interval: 100 ms gives 5 frames (110 ms),
    // and exactly 110 ms gives 6 (132 ms).
    t.framesPerStep = StepInterval(speed) / kFrameMilliseconds + 1;
    t.framesPerCycle = t.framesPerStep * static_cast<std::int64_t>(steps);
    t.milliseconds = t.framesPerCycle * kFrameMilliseconds;
    return t;
}

CycleTiming CheckRenderable(const StepBytes& pattern, int lampCount,
                            const AnimationOptions& options)
{
    if (pattern.empty()) {
        Fail(ErrorKind::ExportEmpty);
    }
    if (lampCount <= 0) {
        Fail(ErrorKind::ExportNoLamps);
    }
    const CycleTiming t = TimeCycle(pattern.size(), options.speed);
    // The limit applies to one cycle, whatever options.cycles says, and a cycle exactly as long as
    // the limit passes.
    if (t.milliseconds > options.maxMilliseconds) {
        Fail(ErrorKind::ExportTooLong, t.milliseconds, options.maxMilliseconds);
    }
    return t;
}

void CheckFrameSize(const LampPictures& pictures, const AnimationOptions& options)
{
    // In 64 bits and doubles: the options may ask for any size.
    const std::int64_t width = options.lamps > 0
                                   ? std::int64_t{options.lamps} * pictures.unlit.width
                                   : std::int64_t{options.rowWidth};
    const std::int64_t height = pictures.unlit.height;
    const double scaled = std::max(1.0, std::round(static_cast<double>(width) * options.scale)) *
                          std::max(1.0, std::round(static_cast<double>(height) * options.scale));
    // The larger of two buffers counts: the row as drawn, with the kTop rows above the lamps, and
    // the resized frame.
    const double pixels = std::max(static_cast<double>(width * (LampRow::kTop + height)), scaled);
    if (pixels > static_cast<double>(kMaxFramePixels)) {
        // Capped at 9.0e18 before the cast, since converting a double beyond the 64-bit range is
        // undefined.
        throw Error(TooLargeInfo(ExportBound::FramePixels,
                                 static_cast<std::int64_t>(std::min(pixels, 9.0e18)),
                                 kMaxFramePixels));
    }
}

std::int64_t MaxChangedFrames(const CycleTiming& timing, const AnimationOptions& options)
{
    const auto stages = static_cast<std::int64_t>(ReachableLevels(options.afterglow).size());
    const std::int64_t steps =
        timing.framesPerStep > 0 ? timing.framesPerCycle / timing.framesPerStep : 0;
    // Within a step the picture changes at most once per level and at most once per frame. With 6
    // frames a step, 5 levels, 8 steps and 2 cycles that is 8 * 5 * 2 + 1 = 81; the 1 covers the
    // first frame, handed over even if nothing changed.
    return steps * std::min(timing.framesPerStep, stages) * std::max(1, options.cycles) + 1;
}

FrameSize RenderedFrameSize(const LampPictures& pictures, const AnimationOptions& options)
{
    const int width = options.lamps > 0 ? options.lamps * pictures.unlit.width : options.rowWidth;
    // The same exact comparison decides in RenderAnimation whether frames are resized, so the two
    // must stay alike.
    if (options.scale == 1.0) {
        return {width, pictures.unlit.height};
    }
    return {ScaledLength(width, options.scale), ScaledLength(pictures.unlit.height, options.scale)};
}

void RenderAnimation(const StepBytes& pattern, int lampCount, const AnimationOptions& options,
                     const LampPictures& pictures, FrameSink& sink, const ExportProgress& progress)
{
    const CycleTiming timing = CheckRenderable(pattern, lampCount, options);
    CheckFrameSize(pictures, options);
    LampRow row;
    row.SetPictures(pictures.unlit.View(), pictures.lit.View());
    const int width = options.lamps > 0 ? options.lamps * pictures.unlit.width : options.rowWidth;
    // Written as !(scale > 0) so that a NaN scale is refused too.
    if (!row.CanDraw() || width <= 0 || !(options.scale > 0) || options.cycles < 1) {
        Fail(ErrorKind::ExportFailed, 0, 0, "no lamp pictures to draw or no row to draw them in");
    }
    const int lampHeight = row.LampHeight();

    // The window's row draws the lamps from its second pixel row down; the frame is them.
    Image24 backing(width, LampRow::kTop + lampHeight);
    // A view into `backing`, not a copy: each Draw below shows through it at once.
    const ConstBitmap24View lamps{width, lampHeight, backing.BytesPerLine(),
                                  backing.pixels.data() + backing.BytesPerLine() * LampRow::kTop};
    const FrameSize size = RenderedFrameSize(pictures, options);
    const bool scaled = options.scale != 1.0;
    std::unique_ptr<Resampler> resampler;
    Image24 output;
    if (scaled) {
        resampler = std::make_unique<Resampler>(width, lampHeight, size.width, size.height);
        output = Image24(size.width, size.height);
    }

    // Colour sources: each lamp picture at every level it can show, resized like the frames.
    std::vector<Image24> mixes;
    const Resampler lampResampler(pictures.unlit.width, lampHeight,
                                  ScaledLength(pictures.unlit.width, options.scale),
                                  ScaledLength(lampHeight, options.scale));
    for (const std::int32_t level : ReachableLevels(options.afterglow)) {
        Image24 mix(pictures.unlit.width, lampHeight);
        // Passes the complement of the level: 0 for a fully lit lamp, 100 for a dark one.
        BlendToBitmap(mix.View(), 100 - level, pictures.unlit.View(), pictures.lit.View());
        if (scaled) {
            Image24 small(ScaledLength(mix.width, options.scale),
                          ScaledLength(mix.height, options.scale));
            lampResampler.Resample(mix.View(), small.View(), {0, 0, small.width, small.height});
            mix = std::move(small);
        }
        mixes.push_back(std::move(mix));
    }
    // Views are taken once `mixes` is complete, so its growth cannot move a picture that a view
    // points at. `mixes` lives until the function returns, which keeps the sources valid through
    // End.
    std::vector<ConstBitmap24View> sources;
    for (const Image24& m : mixes) {
        sources.push_back(m.View());
    }
    sink.Begin(size.width, size.height, sources);

    PlaybackState s;
    ResetPlayback(s, 0);
    s.pattern = pattern;
    s.lampCount = lampCount;
    const auto tick = [&](std::int64_t frame) {
        LampTick(s, options.speed, options.afterglow,
                 static_cast<std::uint32_t>(frame * kFrameMilliseconds), true);
    };
    // Warm-up: a whole cycle, then up to the frame before the first step.
    const std::int64_t warmUp = timing.framesPerCycle + timing.framesPerStep - 1;
    for (std::int64_t f = 1; f <= warmUp; ++f) {
        tick(f);
    }

    const std::int64_t total = timing.framesPerCycle * options.cycles;
    // Circuits with at least one column of their lamp inside the row.
    const int shownCircuits =
        std::min({lampCount, (width + pictures.unlit.width - 1) / pictures.unlit.width, 101});
    for (std::int64_t i = 0; i < total; ++i) {
        if (progress && i % kProgressEvery == 0 && !progress(i, total)) {
            throw ExportCancelled();
        }
        // Runs for every frame, including those not handed over, because fading and stepping
        // advance with each tick.
        tick(warmUp + 1 + i);
        PixelRect changed = row.Draw(backing.View(), s);
        // From the row's coordinates to the frame's, which begin kTop rows further down.
        changed.y -= LampRow::kTop;
        if (i == 0) {
            changed = PixelRect{0, 0, width, lampHeight};
        } else if (changed.IsEmpty()) {
            // The earlier frame simply lasts longer: startMs comes from the clock frame `i`, not
            // from a count of frames handed over.
            continue;
        }
        FrameInfo info;
        info.startMs = i * kFrameMilliseconds;
        info.anyLampLit = std::any_of(s.lampLevel.begin(), s.lampLevel.begin() + shownCircuits,
                                      [](std::int32_t level) { return level >= 100; });
        info.changed = changed;
        ConstBitmap24View frame = lamps;
        if (scaled) {
            // Only the affected part is resampled and `output` keeps the rest from earlier frames,
            // so the first pass has to fill it whole.
            info.changed =
                i == 0 ? PixelRect{0, 0, size.width, size.height} : resampler->Affected(changed);
            resampler->Resample(lamps, output.View(), info.changed);
            frame = output.View();
        }
        if (!sink.Frame(frame, info)) {
            break;
        }
    }
    // Also reached after the sink stopped early. A cancel here still throws before End, so the
    // sink never finishes its output.
    if (progress && !progress(total, total)) {
        throw ExportCancelled();
    }
    sink.End(total * kFrameMilliseconds);
}

}  // namespace blinkcheck
