/*
 * Checks the way from a blink pattern to exported pictures: rendering, the GIF, WebP and PNG
 * encoders, size limits, backgrounds, file names, the export of every pattern and the chart
 * layout. LiveFrames replays the playback tick and the lamp drawing, and the renderer is held
 * against it. FrameRecorder turns the renderer's output back into one image per 22 ms, and the
 * encoder tests decode their bytes with giflib, libwebp or libpng and compare with such a
 * recording made from the same options. Refusals of an animation are checked together with the
 * sink, which must still be untouched. Sinks in memory take the place of the disk and its
 * failures.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <webp/demux.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AnimationEncoders.h"
#include "ChartLayout.h"
#include "Errors.h"
#include "EveryPattern.h"
#include "ExportLook.h"
#include "ExportNames.h"
#include "JapaneseMessages.h"
#include "Resample.h"
#include "SafeFile.h"
#include "temp_folder.h"

namespace blinkcheck {
namespace {

// 22 ms frames of an animation: each frame's pixels, frame by frame.
using Frames = std::vector<Image24>;

// What the window shows, frame by frame: the playback's start state, the tick on the frame
// timer's 22 ms beat and the lamp row drawn into a paint box's backing image (rows below the
// lamps and the row above them left in the window colour). Returns frames [from, from + count)
// (1-based frame numbers) cut to the lamps' rows.
Frames LiveFrames(const StepBytes& pattern, int lampCount, int speed, int afterglow, int rowWidth,
                  std::int64_t from, std::int64_t count)
{
    const LampPictures& pictures = BuiltInLampPictures();
    constexpr int kLampViewHeight = 154;
    std::vector<std::uint8_t> backing(static_cast<std::size_t>(rowWidth) * 3 * kLampViewHeight,
                                      0xF0);
    const Bitmap24View view{rowWidth, kLampViewHeight, rowWidth * 3, backing.data()};
    LampRow row;
    row.SetPictures(pictures.unlit.View(), pictures.lit.View());
    PlaybackState s;
    // Pattern and lamp count are set after the reset, so that the reset cannot undo them.
    ResetPlayback(s, 0);
    s.pattern = pattern;
    s.lampCount = lampCount;
    Frames frames;
    // Starts at frame 1 even when `from` is far later, because the afterglow of a frame depends on
    // the ticks before it. The last frame drawn is from + count - 1, which makes `count` images.
    for (std::int64_t f = 1; f < from + count; ++f) {
        LampTick(s, speed, afterglow, static_cast<std::uint32_t>(f * kFrameMilliseconds), true);
        row.Draw(view, s);
        if (f >= from) {
            // Skips the kTop rows above the lamps. The pixels are copied because the next Draw
            // goes into the same backing.
            frames.push_back(CopyImage(ConstBitmap24View{
                rowWidth, pictures.unlit.height, rowWidth * 3,
                backing.data() + static_cast<std::size_t>(rowWidth) * 3 * LampRow::kTop}));
        }
    }
    return frames;
}

// A sink that keeps every frame, expanded back to one per 22 ms.
class FrameRecorder : public FrameSink {
public:
    void Begin(int w, int h, const std::vector<ConstBitmap24View>& sources) override
    {
        width = w;
        height = h;
        sourceCount = sources.size();
    }
    // Fills the time up to the new frame with the image before it, then keeps the new one. Frames
    // starting at 0, 22 and 330 ms add nothing, the first image once and the second 14 times; the
    // third is added by End. The image is copied because the view shows pixels the recorder does
    // not own.
    bool Frame(ConstBitmap24View frame, const FrameInfo& info) override
    {
        Fill(info.startMs);
        last_ = CopyImage(frame);
        infos.push_back(info);
        return true;
    }
    void End(std::int64_t endMs) override { Fill(endMs); }

    int width = 0;
    int height = 0;
    std::size_t sourceCount = 0;
    Frames all;
    std::vector<FrameInfo> infos;

private:
    void Fill(std::int64_t untilMs)
    {
        // Entry i stands for the time from i * 22 ms on, so a time that is an exact multiple of 22
        // adds no entry beyond it.
        while (static_cast<std::int64_t>(all.size()) * kFrameMilliseconds < untilMs) {
            all.push_back(last_);
        }
    }
    Image24 last_;
};

// One byte is one step and bit n is circuit n: 14 is 1110 in binary, with circuit 0 dark, and in
// 13, 11 and 7 the dark lamp moves along. Then two steps are all dark and two all lit, so the
// pattern has changes as well as stretches that hold still.
const StepBytes kChase = {14, 13, 11, 7, 0, 0, 15, 15};

struct Case {
    const char* name;
    StepBytes pattern;
    int lamps;
    int speed;
    int afterglow;
    int rowWidth;
};

// With lamps 68 pixels wide, a row of 300 shows four whole lamps and part of a fifth, so the sixth
// circuit lies outside it. In the nine circuit case 0xFF sets bits 0 to 7 and leaves circuit 8
// dark.
const Case kCases[] = {
    {"chase at the defaults", kChase, 4, 300, 50, kDesignRowWidth},
    {"long afterglow, fast", kChase, 4, 120, 90, kDesignRowWidth},
    {"no afterglow, step every frame", {1, 2, 4}, 3, 0, 0, kDesignRowWidth},
    {"six circuits in a narrow row", {0x3F, 0x15, 0x2A, 0}, 6, 500, 70, 300},
    {"nine circuits, circuit 8 never lit", {0xFF, 0x01}, 9, 300, 30, kDesignRowWidth},
    {"one step", {5}, 3, 300, 50, kDesignRowWidth},
};

TEST(AnimationRenderer, FramesAreTheWindowsFramesAfterOneWarmUpCycle)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        AnimationOptions o;
        o.speed = c.speed;
        o.afterglow = c.afterglow;
        o.rowWidth = c.rowWidth;
        o.cycles = 2;
        FrameRecorder recorded;
        RenderAnimation(c.pattern, c.lamps, o, BuiltInLampPictures(), recorded);

        const CycleTiming t = TimeCycle(c.pattern.size(), c.speed);
        ASSERT_EQ(recorded.width, c.rowWidth);
        ASSERT_EQ(recorded.height, 112);
        ASSERT_EQ(static_cast<std::int64_t>(recorded.all.size()), 2 * t.framesPerCycle);
        // The warm-up cycle, then up to the frame that takes the first step; one more frame
        // after the end shows that the loop closes.
        const std::int64_t first = t.framesPerCycle + t.framesPerStep;
        // With 5 frames a step, the 8 steps of kChase make a cycle of 40 frames: `first` is 45, 80
        // frames are recorded, and 81 live ones run from 45 to 125. Frame 125 is two cycles after
        // frame 45, so it must equal the first recorded frame.
        const Frames live = LiveFrames(c.pattern, c.lamps, c.speed, c.afterglow, c.rowWidth, first,
                                       2 * t.framesPerCycle + 1);
        for (std::size_t i = 0; i < recorded.all.size(); ++i) {
            ASSERT_EQ(recorded.all[i], live[i]) << "frame " << i;
        }
        EXPECT_EQ(live.back(), recorded.all.front()) << "the loop is not seamless";
        // The first frame has none before it to differ from, so the whole picture counts as
        // changed.
        EXPECT_EQ(recorded.infos.front().changed, (PixelRect{0, 0, c.rowWidth, 112}));
    }
}

TEST(AnimationRenderer, ConsecutiveEqualFramesArrivedOnce)
{
    AnimationOptions o;
    FrameRecorder recorded;
    RenderAnimation({1, 1, 1, 2}, 2, o, BuiltInLampPictures(), recorded);
    // Each change of step fades the circuit turned off over one more frame (afterglow 50);
    // steps 1, 1, 1 then hold still for 13 frames.
    const std::vector<std::int64_t> frames = {0, 1, 15, 16};
    ASSERT_EQ(recorded.infos.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(recorded.infos[i].startMs, frames[i] * kFrameMilliseconds);
    }
    // Only circuit 1 fades in frame 1: the change starts at lamp 1.
    EXPECT_EQ(recorded.infos[1].changed, (PixelRect{68, 0, kDesignRowWidth - 68, 112}));
}

TEST(AnimationRenderer, SizeFollowsLampsAndScale)
{
    // A lamp count of 0 leaves the width to the row, and other counts give 68 pixels a lamp.
    // Scaling comes after that: 809 * 0.5 = 404.5 is rounded up to 405, and two lamps at double
    // size are 2 * 68 * 2 = 272 wide.
    const struct {
        const char* name;
        int lamps;
        double scale;
        int width;
        int height;
    } cases[] = {
        {"design width", 0, 1.0, 809, 112},
        {"three whole lamps", 3, 1.0, 204, 112},
        {"half size", 0, 0.5, 405, 56},
        {"double size of two lamps", 2, 2.0, 272, 224},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationOptions o;
        o.lamps = c.lamps;
        o.scale = c.scale;
        FrameRecorder recorded;
        RenderAnimation(kChase, 4, o, BuiltInLampPictures(), recorded);
        EXPECT_EQ(recorded.width, c.width);
        EXPECT_EQ(recorded.height, c.height);
        // Has to hold before front() is called below.
        ASSERT_FALSE(recorded.all.empty());
        EXPECT_EQ(recorded.all.front().width, c.width);
    }
}

TEST(AnimationRenderer, ScaledFramesAreTheWholeFrameResizedEachTime)
{
    // Redoing only the part a change touches gives what resizing the whole frame gives.
    AnimationOptions o;
    // The scaled size is 299.33 by 41.44 before rounding, so source and target pixels do not line
    // up and the edge of a changed part falls inside target pixels. That is where redoing too
    // small a part would show.
    o.scale = 0.37;
    FrameRecorder scaled;
    RenderAnimation(kChase, 4, o, BuiltInLampPictures(), scaled);
    o.scale = 1.0;
    FrameRecorder plain;
    RenderAnimation(kChase, 4, o, BuiltInLampPictures(), plain);
    ASSERT_EQ(scaled.all.size(), plain.all.size());
    const Resampler resize(plain.width, plain.height, scaled.width, scaled.height);
    // With 5 frames a step, frames 0, 7, 14, 21 and 28 are at places 0, 2, 4, 1 and 3 of their
    // step, so taking every seventh frame still samples each place.
    for (std::size_t i = 0; i < plain.all.size(); i += 7) {
        Image24 expected(scaled.width, scaled.height);
        resize.Resample(plain.all[i].View(), expected.View(), {0, 0, scaled.width, scaled.height});
        ASSERT_EQ(scaled.all[i], expected) << "frame " << i;
    }
}

TEST(AnimationRenderer, RefusesWhatCannotBeRendered)
{
    AnimationOptions slow;
    slow.speed = 1000;  // 46 frames (1012 ms) a step
    // Two steps of 46 frames last 2 * 46 * 22 = 2024 ms, just over this limit.
    slow.maxMilliseconds = 2000;
    const struct {
        const char* name;
        StepBytes pattern;
        int lamps;
        AnimationOptions options;
        ErrorKind kind;
        std::int64_t value;
    } cases[] = {
        {"no steps", {}, 4, {}, ErrorKind::ExportEmpty, 0},
        {"lamp count 0", {1, 2}, 0, {}, ErrorKind::ExportNoLamps, 0},
        {"cycle over the limit", {1, 2}, 4, slow, ErrorKind::ExportTooLong, 2 * 46 * 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRecorder recorded;
        try {
            RenderAnimation(c.pattern, c.lamps, c.options, BuiltInLampPictures(), recorded);
            // Reached only when nothing was thrown. An exception of a type other than Error is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), c.kind);
            EXPECT_EQ(e.Info().value, c.value);
            // Begin sets the width, so 0 shows that it was never called.
            EXPECT_EQ(recorded.width, 0) << "frames began before the check";
        }
    }
    // The limit is inclusive: a cycle of exactly 2024 ms is rendered.
    slow.maxMilliseconds = 2 * 46 * 22;
    FrameRecorder atTheLimit;
    EXPECT_NO_THROW(RenderAnimation({1, 2}, 4, slow, BuiltInLampPictures(), atTheLimit));
}

TEST(AnimationRenderer, BuiltInPicturesAreTheResourceFiles)
{
    const LampPictures& p = BuiltInLampPictures();
    EXPECT_EQ(p.unlit,
              ReadBmp24(ReadFileBytes(BLINKCHECK_SOURCE_DIR "/resources/lamp_off.bmp", 1 << 20)));
    EXPECT_EQ(p.lit,
              ReadBmp24(ReadFileBytes(BLINKCHECK_SOURCE_DIR "/resources/lamp_on.bmp", 1 << 20)));
    EXPECT_EQ(p.unlit.width, 68);
    EXPECT_EQ(p.unlit.height, 112);
    // Bottom-left pixel of the file is the pure blue background.
    const std::uint8_t* corner = p.unlit.pixels.data() + (111 * 68) * 3;
    // The pointer is at the start of row 111, the last of 112. A bitmap file stores its bottom row
    // first while Image24 starts with the top one, so a reader that forgot to turn the rows round
    // would look at the wrong corner.
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(corner[2], 0);
}

TEST(Bmp24, RefusesWhatIsNoUncompressed24BitBitmap)
{
    const std::string good =
        ReadFileBytes(BLINKCHECK_SOURCE_DIR "/resources/lamp_off.bmp", 1 << 20);
    std::string eightBit = good;
    // Bytes 28 and 30 are the low bytes of the bit count and the compression type in a bitmap's
    // header. Changing one of them at a time keeps the rest of the file valid, so each case has a
    // single reason to be refused.
    eightBit[28] = 8;
    std::string compressed = good;
    compressed[30] = 1;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not BM", "XY" + good.substr(2)},
        {"8 bits per pixel", eightBit},
        {"compressed", compressed},
        {"cut short", good.substr(0, good.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal shows as an image of width 0, not as an exception.
        EXPECT_EQ(ReadBmp24(c.bytes).width, 0);
    }
}

// The frames of a GIF file, composed as a viewer shows them, with each frame's delay (cs).
struct GifReadBack {
    // One whole canvas per image of the file, taken after the image is drawn and before its
    // disposal.
    Frames shown;
    std::vector<std::vector<bool>> seen;  // per image, per pixel: whether anything shows
    std::vector<bool> seenOnLoop;         // the first image drawn again after the last
    // One per image of the file; drawing the first image again for the loop adds none.
    std::vector<int> delays;
    bool loopsForEver = false;
};

int ReadFromString(GifFileType* gif, GifByteType* out, int length)
{
    // UserData is the pointer given to DGifOpen. It leads to a view whose front moves on by what
    // was read, so the view must outlive the GifFileType. At the end of the bytes the count falls
    // short of `length`, which giflib takes as a failed read.
    auto* in = static_cast<std::string_view*>(gif->UserData);
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(length), in->size());
    std::memcpy(out, in->data(), n);
    in->remove_prefix(n);
    return static_cast<int>(n);
}

GifReadBack ReadGif(const std::string& bytes)
{
    std::string_view in = bytes;
    int error = 0;
    GifFileType* gif = DGifOpen(&in, ReadFromString, &error);
    EXPECT_NE(gif, nullptr);
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    GifReadBack r;
    Image24 canvas(gif->SWidth, gif->SHeight);
    std::vector<bool> seen(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, false);
    const ColorMapObject* map = gif->SColorMap;
    // Runs one pass beyond the last image. That pass draws the first image again over whatever the
    // last one left, as a looping viewer does, and records only which pixels show.
    for (int i = 0; i <= gif->ImageCount; ++i) {
        const bool again = i == gif->ImageCount;  // the loop starts over
        if (again && gif->ImageCount == 0) {
            break;
        }
        const SavedImage& image = gif->SavedImages[again ? 0 : i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
                // giflib keeps the data that follows the application's name as the next extension
                // block: one byte of identification, then the loop count in two bytes, low byte
                // first. A count of 0 means to loop without end.
                const ExtensionBlock& loop = image.ExtensionBlocks[e + 1];
                r.loopsForEver = loop.ByteCount == 3 && loop.Bytes[1] == 0 && loop.Bytes[2] == 0;
            }
        }
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(gif, again ? 0 : i, &gcb);
        if (!again) {
            r.delays.push_back(gcb.DelayTime);
        }
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                // A transparent pixel leaves the canvas as it was. When a frame has no transparent
                // colour, giflib reports -1, which no index equals.
                if (index == gcb.TransparentColor) {
                    continue;
                }
                std::uint8_t* p =
                    canvas.pixels.data() + ((d.Top + y) * canvas.width + d.Left + x) * 3;
                // The palette is red, green, blue and Image24 is blue, green, red, hence the
                // crossed order.
                p[0] = map->Colors[index].Blue;
                p[1] = map->Colors[index].Green;
                p[2] = map->Colors[index].Red;
                seen[static_cast<std::size_t>((d.Top + y) * canvas.width + d.Left + x)] = true;
            }
        }
        if (again) {
            r.seenOnLoop = seen;
            break;
        }
        r.shown.push_back(canvas);
        r.seen.push_back(seen);
        // Disposal clears only the rectangle of this image, and only in `seen`. The canvas keeps
        // its old colours there, so `shown` has to be read together with `seen` when the
        // background is transparent.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    seen[static_cast<std::size_t>((d.Top + y) * canvas.width + d.Left + x)] = false;
                }
            }
        }
    }
    DGifCloseFile(gif, &error);
    return r;
}

// Largest squared colour distance between two images of equal size.
int WorstDistance(const Image24& a, const Image24& b)
{
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
            // The bytes are promoted to int before the subtraction, so the difference may be
            // negative and squares correctly. Three channels off by 24 each give 3 * 24 * 24 =
            // 1728, the most the GIF test accepts.
            const int diff = a.pixels[i + c] - b.pixels[i + c];
            d += diff * diff;
        }
        worst = std::max(worst, d);
    }
    return worst;
}

TEST(GifEncoder, ReadsBackAsTheFramesWithDelaysThatFollowTheClock)
{
    AnimationOptions o;
    o.speed = 200;  // 50 ms: 3 frames, 66 ms a step
    FrameRecorder recorded;
    RenderAnimation(kChase, 4, o, BuiltInLampPictures(), recorded);
    const GifReadBack gif =
        ReadGif(EncodeAnimation(ImageFormat::Gif, kChase, 4, o, {}, BuiltInLampPictures()));
    EXPECT_TRUE(gif.loopsForEver);
    ASSERT_EQ(gif.shown.size(), recorded.infos.size());
    int sum = 0;
    for (std::size_t i = 0; i < gif.shown.size(); ++i) {
        SCOPED_TRACE(i);
        // An image lasts until the next one starts, and the last one until the end of the
        // recording.
        const std::int64_t endMs = i + 1 < recorded.infos.size()
                                       ? recorded.infos[i + 1].startMs
                                       : static_cast<std::int64_t>(recorded.all.size()) * 22;
        sum += gif.delays[i];
        // The sum is rounded, not the single delay. Ends at 66, 132 and 198 ms round to 7, 13 and
        // 20 cs, so the delays are 7, 6 and 7; rounding each 66 ms alone would give 21 cs and fall
        // further behind with every step.
        EXPECT_EQ(sum, (endMs + 5) / 10) << "delays drift from the 22 ms clock";
        const auto frame = static_cast<std::size_t>(recorded.infos[i].startMs / 22);
        EXPECT_LE(WorstDistance(gif.shown[i], recorded.all[frame]), 3 * 24 * 24);
    }
}

TEST(GifEncoder, DelaysOfSingleFramesRunTwoTwoThree)
{
    // Speed 0 steps every frame, and each step changes the row.
    AnimationOptions o;
    o.speed = 0;
    o.afterglow = 0;
    const GifReadBack gif = ReadGif(
        EncodeAnimation(ImageFormat::Gif, {1, 2, 1, 2, 1, 2}, 2, o, {}, BuiltInLampPictures()));
    // The frames end at 22, 44, 66, 88, 110 and 132 ms, rounded to 2, 4, 7, 9, 11 and 13 cs. The
    // differences between these are the delays, so the 3 comes where the left-over milliseconds
    // add up.
    EXPECT_EQ(gif.delays, (std::vector<int>{2, 2, 3, 2, 2, 2}));
}

TEST(GifEncoder, AStillLongerThanAGifDelayGoesOnWithTransparentFrames)
{
    // A pattern that never changes is one frame: 20 cycles of 40.48 s are 80960 cs, more
    // than the 65535 one delay holds.
    AnimationOptions o;
    o.speed = 1000;
    o.cycles = 20;
    const StepBytes still(40, 5);  // 40 steps of 46 frames
    const GifReadBack gif =
        ReadGif(EncodeAnimation(ImageFormat::Gif, still, 3, o, {}, BuiltInLampPictures()));
    // 40 steps * 46 frames * 22 ms = 40480 ms a cycle, and 20 cycles make 809600 ms or 80960 cs.
    // The first image takes the full 65535 and the second the remaining 15425.
    EXPECT_EQ(gif.delays, (std::vector<int>{65535, 80960 - 65535}));
    EXPECT_EQ(gif.shown.front(), gif.shown.back());
}

TEST(WebpEncoder, LosslessReadsBackExactlyWithTimestampsAndLoop)
{
    AnimationOptions o;
    o.afterglow = 80;
    FrameRecorder recorded;
    RenderAnimation(kChase, 4, o, BuiltInLampPictures(), recorded);
    const std::string bytes =
        EncodeAnimation(ImageFormat::Webp, kChase, 4, o, {}, BuiltInLampPictures());

    // WebPData only points at the bytes, so `bytes` has to live until the decoder is deleted.
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
    // Blue first, as in Image24, so that the colour bytes can be copied over without reordering.
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    ASSERT_NE(decoder, nullptr);
    WebPAnimInfo info;
    ASSERT_TRUE(WebPAnimDecoderGetInfo(decoder, &info));
    // In WebP a loop count of 0 means to loop for ever.
    EXPECT_EQ(info.loop_count, 0U);
    EXPECT_EQ(info.frame_count, recorded.infos.size());
    std::size_t i = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        SCOPED_TRACE(i);
        std::uint8_t* bgra = nullptr;
        int timestamp = 0;
        // The buffer belongs to the decoder, and its contents are valid only until the next call,
        // so the image is copied out within this pass.
        ASSERT_TRUE(WebPAnimDecoderGetNext(decoder, &bgra, &timestamp));
        const std::int64_t endMs = i + 1 < recorded.infos.size()
                                       ? recorded.infos[i + 1].startMs
                                       : static_cast<std::int64_t>(recorded.all.size()) * 22;
        // libwebp gives the time at which a frame ends, not the time at which it starts.
        EXPECT_EQ(timestamp, endMs);
        Image24 shown(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height));
        for (std::size_t p = 0; p < shown.pixels.size() / 3; ++p) {
            // Takes the three colour bytes of each four and leaves the alpha byte out.
            std::memcpy(shown.pixels.data() + p * 3, bgra + p * 4, 3);
        }
        ASSERT_EQ(shown, recorded.all[static_cast<std::size_t>(recorded.infos[i].startMs / 22)]);
        ++i;
    }
    WebPAnimDecoderDelete(decoder);
}

Image24 ReadPng(const std::string& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // Set between the two calls: the first one reads the header, and the second converts the
    // pixels to the format named here. That gives the byte order of Image24 whatever the file
    // stores. The stride of 0 in the second call means rows without padding.
    image.format = PNG_FORMAT_BGR;
    Image24 out(static_cast<int>(image.width), static_cast<int>(image.height));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr));
    return out;
}

TEST(PngEncoder, StoresTheFirstLitFrameOrTheFrameAtAGivenTime)
{
    AnimationOptions o;
    FrameRecorder recorded;
    const StepBytes darkFirst = {0, 0, 3, 1};
    RenderAnimation(darkFirst, 2, o, BuiltInLampPictures(), recorded);
    // At 5 frames a step the two dark steps take frames 0 to 9, so the default, -1, gives frame 10
    // while time 0 gives a dark picture. 3 * 5 * 22 + 30 = 360 ms lies within frame 16, which
    // starts at 352 ms. A time beyond the end gives the last frame, 19.
    const struct {
        const char* name;
        std::int64_t atMs;
        std::size_t frame;
    } cases[] = {
        {"first frame with a lamp lit", -1, 2 * 5},
        {"at 0", 0, 0},
        {"in the middle of a frame", 3 * 5 * 22 + 30, 3 * 5 + 1},
        {"beyond the end", 1000000, 4 * 5 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncoderOptions e;
        e.atMs = c.atMs;
        const Image24 png =
            ReadPng(EncodeAnimation(ImageFormat::Png, darkFirst, 2, o, e, BuiltInLampPictures()));
        EXPECT_EQ(png.width, 809);
        EXPECT_EQ(png.height, 112);
        EXPECT_EQ(png, recorded.all[c.frame]);
    }
}

TEST(PngEncoder, DefaultFrameCountsOnlyLampsInsideTheRow)
{
    // Circuit 2 alone is lit first, then circuit 0: its lamp starts at x = 136.
    const StepBytes farLampFirst = {4, 1};
    // Lamp 2 covers the columns from 136 on. A row 136 wide ends at column 135, so the first step
    // looks dark in it and the second step, from frame 5, is the first with a lit lamp. One more
    // column brings lamp 2 into view at frame 0.
    const struct {
        const char* name;
        int rowWidth;
        std::size_t frame;
    } cases[] = {
        {"the lamp just beyond the right edge", 136, 5},
        {"one column of the lamp inside the row", 137, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationOptions o;
        o.rowWidth = c.rowWidth;
        FrameRecorder recorded;
        RenderAnimation(farLampFirst, 3, o, BuiltInLampPictures(), recorded);
        const Image24 png = ReadPng(
            EncodeAnimation(ImageFormat::Png, farLampFirst, 3, o, {}, BuiltInLampPictures()));
        EXPECT_EQ(png, recorded.all[c.frame]);
    }
}

// Counts what an encoder wrote.
class CountingSink : public ByteSink {
public:
    void Write(const void* /*data*/, std::size_t size) override { bytes += size; }
    std::size_t bytes = 0;
};

// Fails on the first write, as a full disk or an exhausted memory would.
class FailingSink : public ByteSink {
public:
    explicit FailingSink(bool noMemory) : noMemory_(noMemory) {}
    void Write(const void* /*data*/, std::size_t /*size*/) override
    {
        // The two failures differ in type: bad_alloc is no Error, while FileError is caught as one
        // and carries the kind and the errno that the test looks for.
        if (noMemory_) throw std::bad_alloc();
        throw FileError(FileErrorInfo(ErrorKind::FileWrite, "out.x", FileProblem::System, ENOSPC));
    }

private:
    bool noMemory_;
};

TEST(ExportAnimation, AFailedWriteComesThroughEachLibraryAsItself)
{
    for (const ImageFormat format : {ImageFormat::Gif, ImageFormat::Webp, ImageFormat::Png}) {
        for (const bool noMemory : {false, true}) {
            SCOPED_TRACE(std::string(ExtensionOf(format)) +
                         (noMemory ? ", no memory" : ", disk full"));
            FailingSink out(noMemory);
            try {
                // The sink is called from inside the encoding, where a C library passes a failure
                // on only as a return value or an error of its own. The caller must still get the
                // original kind and errno. Exhausted memory has to arrive as an Error of kind
                // ExportNoMemory with errno 0.
                EncodeAnimation(out, format, kChase, 4, {}, {}, BuiltInLampPictures());
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(e.Kind(), noMemory ? ErrorKind::ExportNoMemory : ErrorKind::FileWrite);
                EXPECT_EQ(e.Info().errorNumber, noMemory ? 0 : ENOSPC);
            }
        }
    }
}

TEST(ExportLimits, EachIsRefusedBeforeAnyWorkNamingTheLimitAndTheValue)
{
    // The first lamp count past the side a GIF can store in 16 bits: 963 lamps are 65484 pixels
    // wide and would still fit into 65535.
    AnimationOptions lamps964;  // 65552 pixels wide
    lamps964.lamps = 964;
    // Likewise for WebP, whose sides end at 16383: 240 lamps would be 16320 wide.
    AnimationOptions lamps241;  // 16388 pixels wide
    lamps241.lamps = 241;
    AnimationOptions enlarged;  // 544000 x 896
    enlarged.lamps = 1000;
    enlarged.scale = 8;
    // At a scale of 0.1 the finished picture would be about 680000 x 11. It is the row before
    // resizing that is too large, so a check of the finished size alone would let this through.
    AnimationOptions shrunk;  // a row of 6800000 x 113 drawn before resizing
    shrunk.lamps = 100000;
    shrunk.scale = 0.1;
    AnimationOptions twoCycles;
    twoCycles.cycles = 2;
    // 5450 steps of 5 frames: a cycle just under 600 s, each step 3 changing frames.
    const StepBytes longPattern(5450, 1);
    // One cycle counts 16351 frames. Two cycles count 2 * 16351 - 1 = 32701, and at half a byte
    // for each of 809 * 112 = 90608 pixels that is 1481486104 bytes, the value expected of the
    // WebP memory case.
    const std::int64_t longFrames = 5450 * 3 + 1;
    const double rowPixels = 809.0 * 112;
    const struct {
        const char* name;
        ImageFormat format;
        StepBytes pattern;
        AnimationOptions options;
        EncoderOptions encoder;
        ExportBound bound;  // None: it fits
        std::int64_t value;
        std::int64_t limit;
    } cases[] = {
        {"GIF side",
         ImageFormat::Gif,
         kChase,
         lamps964,
         {},
         ExportBound::GifSide,
         65552,
         kGifMaxSide},
        {"WebP side",
         ImageFormat::Webp,
         kChase,
         lamps241,
         {},
         ExportBound::WebpSide,
         16388,
         kWebpMaxSide},
        {"a WebP side GIF takes", ImageFormat::Gif, kChase, lamps241, {}, ExportBound::None, 0, 0},
        {"frame pixels after resizing",
         ImageFormat::Png,
         kChase,
         enlarged,
         {},
         ExportBound::FramePixels,
         544000LL * 896,
         kMaxFramePixels},
        {"frame pixels before resizing",
         ImageFormat::Png,
         kChase,
         shrunk,
         {},
         ExportBound::FramePixels,
         6800000LL * 113,
         kMaxFramePixels},
        {"WebP memory, two long cycles",
         ImageFormat::Webp,
         longPattern,
         twoCycles,
         {},
         ExportBound::WebpMemory,
         static_cast<std::int64_t>((2 * longFrames - 1) * rowPixels * 0.5),
         kWebpMaxHeldBytes},
        {"one long WebP cycle", ImageFormat::Webp, longPattern, {}, {}, ExportBound::None, 0, 0},
        {"two long cycles as GIF",
         ImageFormat::Gif,
         longPattern,
         twoCycles,
         {},
         ExportBound::None,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases that fit go through the check alone, so the long patterns are never rendered
        // or encoded here.
        if (c.bound == ExportBound::None) {
            EXPECT_NO_THROW(CheckAnimationExport(c.format, c.pattern, 4, c.options, c.encoder,
                                                 BuiltInLampPictures()));
            continue;
        }
        CountingSink out;
        try {
            EncodeAnimation(out, c.format, c.pattern, 4, c.options, c.encoder,
                            BuiltInLampPictures());
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::ExportTooLarge);
            EXPECT_EQ(e.Info().bound, c.bound);
            // The WebP estimate is worked out in floating point and then cut to a whole number, so
            // it may differ by one. The limit is compared exactly.
            EXPECT_NEAR(static_cast<double>(e.Info().value), static_cast<double>(c.value), 1);
            EXPECT_EQ(e.Info().limit, c.limit);
        }
        EXPECT_EQ(out.bytes, 0U) << "the encoder began before the check";
        // The pixel bound holds for the renderer itself, whatever sink it feeds. The other bounds
        // belong to one file format, so only the encoder's side can refuse them.
        if (c.bound == ExportBound::FramePixels) {
            FrameRecorder recorded;
            EXPECT_THROW(RenderAnimation(c.pattern, 4, c.options, BuiltInLampPictures(), recorded),
                         Error);
            EXPECT_EQ(recorded.width, 0) << "frames began before the check";
        }
    }
}

TEST(ExportAnimation, WritesWholeOrLeavesTheOldFile)
{
    testing::TempFolder dir;
    const std::string path = dir / "row.gif";
    SaveFile(path, "old");
    // A failing render and a cancelled one leave the old file and nothing beside it.
    EXPECT_THROW(ExportAnimation(path, ImageFormat::Gif, {}, 4, {}, {}, BuiltInLampPictures()),
                 Error);
    // The callback returns false, which cancels the export, and this is told apart from a failure
    // by its exception.
    EXPECT_THROW(ExportAnimation(path, ImageFormat::Gif, kChase, 4, {}, {}, BuiltInLampPictures(),
                                 [](std::int64_t, std::int64_t) { return false; }),
                 ExportCancelled);
    EXPECT_EQ(ReadFileBytes(path, 1 << 20), "old");
    // Comparing the whole set of names also catches a temporary file left next to the old one.
    EXPECT_EQ(dir.Names(), std::set<std::string>{"row.gif"});
    // Starts at a value the callback cannot report, so the comparison at the end fails if it is
    // never called.
    std::int64_t lastDone = -1;
    ExportAnimation(path, ImageFormat::Gif, kChase, 4, {}, {}, BuiltInLampPictures(),
                    [&](std::int64_t done, std::int64_t total) {
                        EXPECT_LE(done, total);
                        lastDone = done;
                        return true;
                    });
    EXPECT_EQ(ReadFileBytes(path, 1 << 24).substr(0, 6), "GIF89a");
    // Progress counts 22 ms frames and not changed pictures, so with the default options it ends
    // at the length of one cycle.
    EXPECT_EQ(lastDone, TimeCycle(kChase.size(), kSpeedDefault).framesPerCycle);
}

TEST(ExportAnimation, FormatComesFromTheExtension)
{
    // The case of the letters makes no difference. The dot does: "gif" alone is a name without an
    // extension.
    EXPECT_EQ(ImageFormatOf("a/b.GIF"), ImageFormat::Gif);
    EXPECT_EQ(ImageFormatOf("x.webp"), ImageFormat::Webp);
    EXPECT_EQ(ImageFormatOf("x.Png"), ImageFormat::Png);
    EXPECT_EQ(ImageFormatOf("gif"), std::nullopt);
    EXPECT_EQ(ImageFormatOf("x.bmp"), std::nullopt);
}

// Pixels are blue, green, red. The background's share of a pixel (its blue beyond red and
// green) takes the new colour; the bulbs' own colours stay.
TEST(ExportBackground, ReplacesTheBlueAlsoInSmoothedEdgesAndNothingElse)
{
    LampPictures pictures;
    pictures.unlit = Image24(4, 1);
    pictures.unlit.pixels = {255, 0, 0, /**/ 200, 100, 100, /**/ 40, 80, 120, /**/ 255, 255, 255};
    pictures.lit = pictures.unlit;
    // Worked for the pixel 200, 100, 100: blue exceeds the larger of the other two by 100, so 100
    // parts of 255 are background. Taking them out leaves 100, 100, 100; white adds 100 to each
    // channel and black adds nothing. In 40, 80, 120 blue is not the largest, so nothing is
    // replaced.
    const struct {
        ExportBackground background;
        std::vector<std::uint8_t> pixels;
    } cases[] = {
        {ExportBackground::WindowBlue, pictures.unlit.pixels},
        {ExportBackground::White,
         {255, 255, 255, /**/ 200, 200, 200, /**/ 40, 80, 120, /**/ 255, 255, 255}},
        {ExportBackground::Black,
         {0, 0, 0, /**/ 100, 100, 100, /**/ 40, 80, 120, /**/ 255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.background));
        const LampPictures out = OnBackground(pictures, c.background);
        EXPECT_EQ(out.unlit.pixels, c.pixels);
        EXPECT_EQ(out.lit.pixels, c.pixels);
    }
    // 809 / 68 leaves 11 whole lamps. A row narrower than one lamp still gives 1, not 0.
    EXPECT_EQ(WholeLampsIn(kDesignRowWidth, BuiltInLampPictures()), 11);
    EXPECT_EQ(WholeLampsIn(20, BuiltInLampPictures()), 1);
}

TEST(ExportBackground, TransparentTakesTheBlueOutAsAlpha)
{
    // The alpha is 255 less the blue beyond the other two, and the colour left over is scaled up
    // to make good for it. For 200, 100, 100 the alpha is 255 - 100 = 155 and each channel becomes
    // 100 * 255 / 155, rounded to 165. The pure background has alpha 0 and no colour to divide.
    // The input is blue first and the result red first.
    const struct {
        std::uint8_t bgr[3];
        Rgba8 rgba;
    } cases[] = {
        {{255, 0, 0}, {0, 0, 0, 0}},              // the background
        {{200, 100, 100}, {165, 165, 165, 155}},  // a smoothed edge: grey over blue
        {{255, 128, 0}, {0, 255, 255, 128}},      // about half cyan, half blue
        {{40, 80, 120}, {120, 80, 40, 255}},      // bulb, not bluish
        {{255, 255, 255}, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.bgr, c.bgr + 3)));
        const Rgba8 out = WithoutBlueBackground(c.bgr);
        // Compared as ints so that a failure prints numbers instead of characters.
        EXPECT_EQ(std::vector<int>({out.r, out.g, out.b, out.a}),
                  std::vector<int>({c.rgba.r, c.rgba.g, c.rgba.b, c.rgba.a}));
    }
}

// Whether each pixel of `frame` shows through a transparent background's on/off alpha.
std::vector<bool> SeenWithoutBlue(const Image24& frame)
{
    std::vector<bool> seen;
    for (std::size_t i = 0; i < frame.pixels.size(); i += 3) {
        // A GIF pixel either shows or does not, so the alpha is cut at the middle: 127 of surplus
        // blue gives alpha 128 and shows, 128 gives 127 and does not.
        seen.push_back(WithoutBlueBackground(&frame.pixels[i]).a >= 128);
    }
    return seen;
}

TEST(ExportBackground, TransparentReadsBackInEachFormat)
{
    // Fast with a long afterglow: halos of lit bulbs come and go around unlit ones, so
    // pixels turn transparent again all the time.
    AnimationOptions o;
    o.speed = 120;
    o.afterglow = 90;
    FrameRecorder recorded;
    RenderAnimation(kChase, 4, o, BuiltInLampPictures(), recorded);
    EncoderOptions e;
    e.transparentBackground = true;
    // A picture's start time divided by 22 is its index in the recording: 110 ms is frame 5.
    const auto frameAt = [&](std::int64_t ms) {
        return recorded.all[static_cast<std::size_t>(ms / kFrameMilliseconds)];
    };

    const GifReadBack gif =
        ReadGif(EncodeAnimation(ImageFormat::Gif, kChase, 4, o, e, BuiltInLampPictures()));
    ASSERT_EQ(gif.shown.size(), recorded.infos.size());
    for (std::size_t i = 0; i < gif.shown.size(); ++i) {
        SCOPED_TRACE(i);
        // A transparent pixel in a GIF leaves the old one standing, so drawing over it cannot make
        // a pixel clear again. The comparison holds only if the encoder has such pixels disposed
        // of before the next image.
        EXPECT_EQ(gif.seen[i], SeenWithoutBlue(frameAt(recorded.infos[i].startMs)));
    }
    // Without a disposal after the last image, its lamps would stay visible under the first image
    // of the next round.
    EXPECT_EQ(gif.seenOnLoop, gif.seen.front()) << "the loop starts on a clear canvas";

    WebPData data{};
    const std::string webp =
        EncodeAnimation(ImageFormat::Webp, kChase, 4, o, e, BuiltInLampPictures());
    data = WebPData{reinterpret_cast<const std::uint8_t*>(webp.data()), webp.size()};
    WebPAnimDecoderOptions options;
    ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
    // Colours not multiplied by alpha, in the byte order of RgbaWithoutBlue, so the four bytes can
    // be compared directly.
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    ASSERT_NE(decoder, nullptr);
    for (std::size_t i = 0; WebPAnimDecoderHasMoreFrames(decoder); ++i) {
        SCOPED_TRACE(i);
        std::uint8_t* rgba = nullptr;
        int timestamp = 0;
        ASSERT_TRUE(WebPAnimDecoderGetNext(decoder, &rgba, &timestamp));
        const std::vector<std::uint8_t> expected =
            RgbaWithoutBlue(frameAt(recorded.infos[i].startMs).View());
        for (std::size_t p = 0; p < expected.size(); p += 4) {
            // Where nothing shows, the colour does not matter.
            if (expected[p + 3] != 0 || rgba[p + 3] != 0) {
                ASSERT_EQ(std::memcmp(rgba + p, &expected[p], 4), 0) << "pixel " << p / 4;
            }
        }
    }
    WebPAnimDecoderDelete(decoder);

    // Exactly the start of frame 5. The options still ask for a transparent background.
    e.atMs = 5 * 22;
    const std::string png =
        EncodeAnimation(ImageFormat::Png, kChase, 4, o, e, BuiltInLampPictures());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // After the header is read, `format` tells what the file stores. It has to be looked at before
    // the next assignment replaces it with the format wanted for the pixels.
    EXPECT_NE(image.format & PNG_FORMAT_FLAG_ALPHA, 0U);
    image.format = PNG_FORMAT_RGBA;
    // The size follows from the format set just above, four bytes a pixel, so the order of these
    // two lines matters.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(pixels, RgbaWithoutBlue(recorded.all[5].View()));
}

// What each choice of a look changes in the plan the renderer and the encoder get; the rest
// of the plan is the look as it is.
TEST(ExportLook, EachChoiceChangesOnlyItsPartOfThePlan)
{
    const LampPictures& builtIn = BuiltInLampPictures();
    const LampPictures white = OnBackground(builtIn, ExportBackground::White);
    // Lamp counts follow from the row: 809 / 68 gives 11 and 300 / 68 gives 4, unless the look
    // names a count itself. The transparent case expects the built-in pictures with their blue,
    // because that blue is what the encoder later turns into alpha.
    const struct {
        const char* name;
        ExportLook look;
        const LampPictures* pictures;
        int lamps;
        bool transparent;
    } cases[] = {
        {"the window's look", {}, &builtIn, 0, false},
        {"whole lamps of the design row", {.wholeLamps = true}, &builtIn, 11, false},
        {"whole lamps of a narrower row",
         {.wholeLamps = true, .rowWidth = 300},
         &builtIn,
         4,
         false},
        {"whole lamps leave a lamp count given as it is",
         {.wholeLamps = true, .lamps = 3},
         &builtIn,
         3,
         false},
        {"a white background", {.background = ExportBackground::White}, &white, 0, false},
        {"a transparent background: the encoder takes the blue out",
         {.background = ExportBackground::Transparent},
         &builtIn,
         0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that values can be added to the constant case. They are the same for each
        // case, which shows that the choice under test leaves them alone.
        ExportLook look = c.look;
        look.format = ImageFormat::Webp;
        look.scale = 0.5;
        look.speed = 120;
        look.afterglow = 80;
        look.cycles = 2;
        look.maxMilliseconds = 5000;
        look.atMs = 44;
        const ExportPlan plan = PlanExport(look);
        EXPECT_EQ(plan.format, ImageFormat::Webp);
        EXPECT_EQ(plan.pictures.unlit.pixels, c.pictures->unlit.pixels);
        EXPECT_EQ(plan.pictures.lit.pixels, c.pictures->lit.pixels);
        EXPECT_EQ(plan.animation.lamps, c.lamps);
        // Asking for whole lamps sets the lamp count and leaves the row width as it was.
        EXPECT_EQ(plan.animation.rowWidth, look.rowWidth);
        EXPECT_EQ(plan.animation.scale, 0.5);
        EXPECT_EQ(plan.animation.speed, 120);
        EXPECT_EQ(plan.animation.afterglow, 80);
        EXPECT_EQ(plan.animation.cycles, 2);
        EXPECT_EQ(plan.animation.maxMilliseconds, 5000);
        EXPECT_EQ(plan.encoder.atMs, 44);
        EXPECT_EQ(plan.encoder.transparentBackground, c.transparent);
        EXPECT_FALSE(plan.encoder.wholeFrames);
    }
}

TEST(ExportLook, BackgroundsGoByOneNameEach)
{
    for (const auto background : {ExportBackground::WindowBlue, ExportBackground::Black,
                                  ExportBackground::White, ExportBackground::Transparent}) {
        SCOPED_TRACE(BackgroundName(background));
        // Going from value to name and back would fail if two backgrounds shared a name.
        EXPECT_EQ(BackgroundNamed(BackgroundName(background)), background);
    }
    EXPECT_EQ(BackgroundName(ExportBackground::WindowBlue), "blue");
    // Names are matched with their case, and an empty one stands for no background.
    EXPECT_EQ(BackgroundNamed("Blue"), std::nullopt);
    EXPECT_EQ(BackgroundNamed(""), std::nullopt);
}

// A name of `count` copies of the full-width "あ" (three bytes of UTF-8 each).
std::string Wide(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += "\u3042";
    return out;
}

TEST(ExportNames, ProposedAndNumberedNamesAreSafeFileNames)
{
    // Both forms replace the same characters but treat the ends differently: the numbered one
    // keeps full-width and no-break spaces and drops leading dots, where the proposed one does the
    // opposite. Device names need the extra underscore only when they start the name; after "002-"
    // they are ordinary. The 200 bytes include that prefix: 66 wide characters are 198 bytes, but
    // with the prefix only 65 fit, 4 + 195 = 199.
    const struct {
        const char* name;
        std::string title;
        std::string proposed;  // for ".gif"
        std::string numbered;  // as pattern 2, for ".gif"
    } cases[] = {
        // names that were safe stay exactly as they were
        {"Japanese", "ミヅレカ標準", "ミヅレカ標準.gif", "002-ミヅレカ標準.gif"},
        {"a space inside stays", "x\u3000y z", "x\u3000y z.gif", "002-x\u3000y z.gif"},
        {"full-width spaces at the ends", "\u3000ab\u3000 ", "ab.gif", "002-\u3000ab\u3000.gif"},
        {"nothing left", " \t\u00a0", "pattern.gif", "002-_\u00a0.gif"},
        {"empty", "", "pattern.gif", "002.gif"},
        {"dots and blanks at the start", " .x. ", ".x.gif", "002-x.gif"},
        // characters one system or another cannot store
        {"slashes", "a/b\\c", "a_b_c.gif", "002-a_b_c.gif"},
        {"Windows' reserved characters", "a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h.gif",
         "002-a_b_c_d_e_f_g_h.gif"},
        {"control characters, C1 too", "a\x1B[1m\x7F\u0085b", "a_[1m__b.gif", "002-a_[1m__b.gif"},
        {"a dot and blank at the end", "name. ", "name.gif", "002-name.gif"},
        // Windows' device names, in any case, alone or before a dot
        {"CON", "CON", "CON_.gif", "002-CON.gif"},
        {"nul in lower case", "nul", "nul_.gif", "002-nul.gif"},
        {"COM1 before a dot", "com1.txt", "com1_.txt.gif", "002-com1.txt.gif"},
        {"LPT with a superscript", "LPT\u00b2", "LPT\u00b2_.gif", "002-LPT\u00b2.gif"},
        {"a longer word is no device", "CONSOLE", "CONSOLE.gif", "002-CONSOLE.gif"},
        {"COM10 is no device", "COM10", "COM10.gif", "002-COM10.gif"},
        // 200 bytes before the extension at most, cut at a character's start
        {"81 full-width characters", Wide(81), Wide(66) + ".gif", "002-" + Wide(65) + ".gif"},
        {"exactly 200 bytes", std::string(200, 'a'), std::string(200, 'a') + ".gif",
         "002-" + std::string(196, 'a') + ".gif"},
        {"a cut leaving a dot at the end", std::string(199, 'a') + ".b",
         std::string(199, 'a') + ".gif", "002-" + std::string(196, 'a') + ".gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProposedFileName(c.title, "gif"), c.proposed);
        EXPECT_EQ(NumberedExportName(2, c.title, "gif"), c.numbered);
        // The 4 is the length of ".gif", which the limit does not include.
        EXPECT_LE(c.proposed.size() - 4, kMaxFileStemBytes);
    }
}

// The files of an export of every pattern kept in memory; a name in Refused is taken by
// something else, and Broken fails every file as a full disk does.
class MemoryFiles : public ExportFileSink {
public:
    std::vector<std::pair<std::string, std::string>> files;
    std::string refused;
    bool broken = false;
    std::int64_t Save(const std::string& name,
                      const std::function<void(ByteSink&)>& produce) override
    {
        if (broken) {
            throw FileError(FileErrorInfo(ErrorKind::FileWrite, name, FileProblem::System, ENOSPC));
        }
        // The kind of problem is what differs from the case above: the tests below expect a taken
        // name to be reported for its pattern while the export goes on, and a full disk to end it.
        if (name == refused) {
            throw FileError(FileErrorInfo(ErrorKind::FileWrite, name, FileProblem::Directory));
        }
        struct Gather : ByteSink {
            std::string bytes;
            void Write(const void* data, std::size_t size) override
            {
                bytes.append(static_cast<const char*>(data), size);
            }
        } out;
        produce(out);
        // Stored only once `produce` has returned, so an export that throws half way leaves no
        // file in the list. The size returned is what the totals are compared with.
        files.emplace_back(name, out.bytes);
        return static_cast<std::int64_t>(out.bytes.size());
    }
};

struct TextLines : LineSource {
    std::vector<std::string> lines;
    int Count() const override { return static_cast<int>(lines.size()); }
    // at() throws for a line outside the text, so a wrong index shows as a failed test and not as
    // undefined behaviour.
    std::string Line(int index) const override { return lines.at(static_cast<std::size_t>(index)); }
};

EveryPatternChoice JapaneseCharts()
{
    EveryPatternChoice choice;
    choice.chart = true;
    choice.extension = "svg";
    // Called for each pattern with its name and compiled state. The SVG chart is text that can be
    // made again from the same input, which lets a test compare whole files.
    choice.chartInput = [](const std::string& name, const PlaybackState& state) {
        return ja::ChartInputOf(name, state.pattern, state.lampCount);
    };
    return choice;
}

TEST(EveryPattern, NamesEachFileAndReportsEachFailingPatternAndGoesOn)
{
    TextLines text;
    text.lines = {"*4 a:b", "1",   "*X bad",  "1", "*2 two", "LOOP 2",
                  "3",      "END", "*4 dark", "0", "*1 last"};
    MemoryFiles files;
    files.refused = "003-two.svg";
    std::vector<ExportFailure> failures;
    const EveryPatternResult result = ExportEveryPattern(
        text, JapaneseCharts(), files, [&](const ExportFailure& f) { failures.push_back(f); });
    ASSERT_EQ(files.files.size(), 2U);
    // The colon is replaced in the file name only; the chart below still carries the title as
    // written.
    EXPECT_EQ(files.files[0].first, "001-a_b.svg");
    EXPECT_EQ(files.files[0].second, ChartSvg(ja::ChartInputOf("a:b", StepBytes{1}, 4)));
    // Numbers follow the place among all patterns, so the two that failed in between used up 002
    // and 003.
    EXPECT_EQ(files.files[1].first, "004-dark.svg");
    EXPECT_EQ(result.files, 2);
    EXPECT_EQ(result.bytes, static_cast<std::int64_t>(files.files[0].second.size() +
                                                      files.files[1].second.size()));
    const struct {
        ExportFailure::Stage stage;
        int titleLine;
        const char* name;
        ErrorKind kind;
        int errorLine;
    } expected[] = {
        {ExportFailure::Stage::Compile, 2, "X bad", ErrorKind::LampDigit, 2},
        {ExportFailure::Stage::Export, 4, "two", ErrorKind::FileWrite, -1},
        {ExportFailure::Stage::NoBody, 10, "last", ErrorKind::FileRead, -1},
    };
    // Stops here on a wrong count, since the loop uses the same index for both lists.
    ASSERT_EQ(failures.size(), std::size(expected));
    for (std::size_t i = 0; i < failures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(failures[i].stage, expected[i].stage);
        EXPECT_EQ(failures[i].titleLine, expected[i].titleLine);
        EXPECT_EQ(failures[i].name, expected[i].name);
        EXPECT_EQ(failures[i].error.kind, expected[i].kind);
        // Only an error in compiling points at a line of the text; the -1 of the other rows merely
        // fills the table.
        if (expected[i].stage == ExportFailure::Stage::Compile) {
            EXPECT_EQ(failures[i].error.line, expected[i].errorLine);
        }
    }
    EXPECT_EQ(result.failures, 3);
    EXPECT_FALSE(result.capped);
}

TEST(EveryPattern, StopsAtTheCapOnlyWithPatternsLeft)
{
    TextLines text;
    text.lines = {"*4 a", "1", "*4 b", "1", "*4 c", "1"};
    for (const int capFiles : {1, 3}) {
        SCOPED_TRACE(capFiles);
        EveryPatternChoice choice = JapaneseCharts();
        MemoryFiles probe;
        // A first run with the choice's own cap, which gives the sizes of the files.
        ExportEveryPattern(text, choice, probe, [](const ExportFailure&) {});
        choice.maxTotalBytes = 1;
        for (int i = 0; i < capFiles - 1; ++i) {
            choice.maxTotalBytes +=
                static_cast<std::int64_t>(probe.files[static_cast<std::size_t>(i)].second.size());
        }
        if (capFiles == 3) choice.maxTotalBytes = 1 << 30;
        MemoryFiles files;
        const EveryPatternResult result =
            ExportEveryPattern(text, choice, files, [](const ExportFailure&) {});
        // With a cap of 1 byte, the first file already passes it. That file is kept whole, the
        // export stops after it, and the two patterns not begun are counted in `left`. The value
        // reported is what was really written, so it is larger than the limit. With 1 << 30 bytes
        // all three files fit.
        if (capFiles == 1) {
            EXPECT_TRUE(result.capped);
            EXPECT_EQ(files.files.size(), 1U);
            EXPECT_EQ(result.cap.kind, ErrorKind::ExportTotalCap);
            EXPECT_EQ(result.cap.value, result.bytes);
            EXPECT_EQ(result.cap.limit, 1);
            EXPECT_EQ(result.left, 2);
            EXPECT_EQ(result.patterns, 1);
        } else {
            EXPECT_FALSE(result.capped);
            EXPECT_EQ(files.files.size(), 3U);
        }
    }
}

TEST(EveryPattern, AFailingDiskStopsTheExportAndProgressCancelsIt)
{
    TextLines text;
    text.lines = {"*4 a", "1", "*4 b", "1"};
    MemoryFiles broken;
    broken.broken = true;
    // A full disk would fail every later pattern as well, so it leaves the export as an exception
    // and does not go to the callback for single failures.
    EXPECT_THROW(ExportEveryPattern(text, JapaneseCharts(), broken, [](const ExportFailure&) {}),
                 FileError);

    MemoryFiles files;
    const EveryPatternResult result = ExportEveryPattern(
        text, JapaneseCharts(), files, [](const ExportFailure&) {},
        [](std::int64_t done, std::int64_t total) {
            EXPECT_EQ(total, 2);
            // Lets the export go on while nothing is done and stops it after the first of two
            // files. Unlike in ExportAnimation, this cancelling is told in the result and not by
            // an exception, and the finished file stays.
            return done < 1;
        });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(files.files.size(), 1U);
}

TEST(ChartLayout, BandsHoldAtMostTheBandWidth)
{
    const ChartLayout l = LayoutChart(130, 4, 64);
    // 130 steps in bands of 64 make 64, 64 and 2, so the third band starts at step 128.
    ASSERT_EQ(l.bands.size(), 3U);
    EXPECT_EQ(l.bands[0].steps, 64);
    EXPECT_EQ(l.bands[2].firstStep, 128U);
    EXPECT_EQ(l.bands[2].steps, 2);
    // The width is that of a full band, even though the last one holds only two steps.
    EXPECT_EQ(l.width, l.CellsLeft() + 64 * ChartLayout::kCell + ChartLayout::kMargin);
    // The second step and the lowest of four circuits: the last cell of the last band, from which
    // the height must be one margin away.
    const PixelRect last = l.Cell(l.bands[2], 1, 3);
    EXPECT_EQ(l.height, last.y + last.height + ChartLayout::kMargin);
    EXPECT_LT(l.Cell(l.bands[0], 0, 3).y + ChartLayout::kCell, l.bands[1].top);

    // A picture of the longest pattern: PNG's side, the pixel budget, or fits.
    const struct {
        const char* name;
        int circuits;
        int bandSteps;
        ExportBound bound;
    } pictures[] = {
        {"one step a band, 9 circuits: over 1000000 rows", 9, 1, ExportBound::PngSide},
        {"one step a band, 4 circuits: over the pixel budget", 4, 1, ExportBound::ChartPixels},
        {"the longest pattern at the default band width", 9, kChartBandSteps, ExportBound::None},
        {"the longest pattern at the widest band", 9, kChartMaxBandSteps, ExportBound::None},
    };
    for (const auto& c : pictures) {
        SCOPED_TRACE(c.name);
        // With one step a band there are as many bands as steps, and each takes a row of cells for
        // every circuit, so the picture is narrow and very tall. Nine circuits run into the
        // longest side a PNG may have; four stay below it and meet the pixel budget instead.
        const ChartLayout layout = LayoutChart(kChartMaxSteps, c.circuits, c.bandSteps);
        if (c.bound == ExportBound::None) {
            EXPECT_NO_THROW(CheckChartPicture(layout));
            continue;
        }
        try {
            CheckChartPicture(layout);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Info().bound, c.bound);
            // A bound on the side reports the height, a bound on the pixels their number. The
            // width is widened to 64 bits first, because a product of two ints could overflow.
            EXPECT_EQ(e.Info().value, c.bound == ExportBound::PngSide
                                          ? layout.height
                                          : std::int64_t{layout.width} * layout.height);
            EXPECT_EQ(e.Info().limit,
                      c.bound == ExportBound::PngSide ? kPngMaxSide : kChartMaxPixels);
        }
    }

    // The pictures above were laid out with exactly kChartMaxSteps, so one step more shows that
    // the limit is the last length accepted. The explicit size_t gives the three tuples one type,
    // which the braced list needs.
    for (const auto& [steps, circuits, kind] :
         {std::tuple{std::size_t{0}, 4, ErrorKind::ExportEmpty},
          std::tuple{std::size_t{5}, 0, ErrorKind::ExportNoLamps},
          std::tuple{kChartMaxSteps + 1, 4, ErrorKind::ChartTooLong}}) {
        try {
            LayoutChart(steps, circuits);
            ADD_FAILURE() << steps << " steps, " << circuits << " circuits: no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), kind);
        }
    }
}

}  // namespace
}  // namespace blinkcheck
