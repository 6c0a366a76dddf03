#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <tuple>

#include "AnimationEncoders.h"
#include "Errors.h"

namespace blinkcheck {

namespace {

// One index is kept free to mark pixels a frame leaves as they were.
constexpr int kMaxColours = 255;
// The longest delay a GIF frame holds, in hundredths of a second.
constexpr std::int64_t kMaxDelay = 65535;

[[noreturn]] void GifNoMemory()
{
    ErrorInfo info;
    info.kind = ErrorKind::ExportNoMemory;
    info.text = "GIF";
    throw Error(std::move(info));
}

[[noreturn]] void GifFailed(const std::string& what, int code = 0)
{
    if (code == E_GIF_ERR_NOT_ENOUGH_MEM) {
        GifNoMemory();
    }
    ErrorInfo info;
    info.kind = ErrorKind::ExportFailed;
    info.text = "GIF: " + what + (code != 0 ? std::string(": ") + GifErrorString(code) : "");
    throw Error(std::move(info));
}

// A libimagequant call that failed: out of memory, or some other failure of `what`.
[[noreturn]] void QuantFailed(liq_error error)
{
    if (error == LIQ_OUT_OF_MEMORY) {
        GifNoMemory();
    }
    GifFailed("palette");
}

// Where giflib's output goes: the encoder's ByteSink. An exception must not cross giflib's C
// frames, so a failed write is kept for the encoder to throw and giflib sees a short write.
struct GifOutput {
    ByteSink* sink = nullptr;
    std::exception_ptr failure;
    bool discard = false;  // after a failure: the closing bytes go nowhere
};

int AppendOutput(GifFileType* gif, const GifByteType* data, int length)
{
    auto* output = static_cast<GifOutput*>(gif->UserData);
    if (output->discard || output->failure) {
        return output->discard ? length : 0;
    }
    try {
        output->sink->Write(data, static_cast<std::size_t>(length));
        return length;
    } catch (...) {
        output->failure = std::current_exception();
        return 0;
    }
}

// The smallest rectangle holding both; an empty one adds nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b)
{
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return PixelRect{left, top, right - left, bottom - top};
}

// Hundredths of a second from the animation's start to `ms`, rounded: the delays are the
// differences, so their sum never drifts from the frames' times.
std::int64_t Centiseconds(std::int64_t ms)
{
    return (ms + 5) / 10;
}

// Colours seen, by 0xRRGGBB: how often among the palette's sources, and their palette index.
// Open addressing; grows at half full.
class ColourTable {
public:
    struct Entry {
        std::uint32_t key = kFree;
        unsigned count = 0;
        int index = -1;
    };

    Entry& Slot(std::uint32_t key)
    {
        for (std::size_t i = Hash(key);; i = (i + 1) & (slots_.size() - 1)) {
            Entry& e = slots_[i];
            if (e.key == key) {
                return e;
            }
            if (e.key == kFree) {
                if (2 * (used_ + 1) > slots_.size()) {
                    Grow();
                    return Slot(key);
                }
                ++used_;
                e.key = key;
                return e;
            }
        }
    }

    template <typename F>
    void ForEach(F&& f)
    {
        for (Entry& e : slots_) {
            if (e.key != kFree) {
                f(e.key, e);
            }
        }
    }

private:
    static constexpr std::uint32_t kFree = 0xFFFFFFFF;

    std::size_t Hash(std::uint32_t key) const
    {
        return (key * 2654435761U >> 8) & (slots_.size() - 1);
    }

    void Grow()
    {
        std::vector<Entry> old(slots_.size() * 2);
        old.swap(slots_);
        used_ = 0;
        for (const Entry& e : old) {
            if (e.key != kFree) {
                Slot(e.key) = e;
            }
        }
    }

    std::vector<Entry> slots_ = std::vector<Entry>(4096);
    std::size_t used_ = 0;
};

struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
};

class GifEncoder : public AnimationEncoder {
public:
    GifEncoder(ByteSink& out, const EncoderOptions& options)
        : wholeFrames_(options.wholeFrames), clear_(options.transparentBackground)
    {
        output_.sink = &out;
    }

    ~GifEncoder() override
    {
        if (gif_ != nullptr) {
            output_.discard = true;
            int error = 0;
            EGifCloseFile(gif_, &error);
        }
    }

    void CheckFits(int width, int height, std::int64_t /*frames*/) const override
    {
        if (width > kGifMaxSide || height > kGifMaxSide) {
            throw Error(TooLargeInfo(ExportBound::GifSide, std::max(width, height), kGifMaxSide));
        }
    }

    void Begin(int width, int height, const std::vector<ConstBitmap24View>& sources) override
    {
        width_ = width;
        height_ = height;
        BuildPalette(sources);
        shown_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        previous_.assign(shown_.size() * 3, 0);
        int error = 0;
        gif_ = EGifOpen(&output_, AppendOutput, &error);
        if (gif_ == nullptr) {
            GifFailed("cannot start", error);
        }
        EGifSetGifVersion(gif_, true);
        std::array<GifColorType, 256> colours{};
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            colours[i] = palette_[i];
        }
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        if (map == nullptr) {
            GifNoMemory();
        }
        const int put = EGifPutScreenDesc(gif_, width, height, 8, 0, map);
        GifFreeMapObject(map);
        if (put == GIF_ERROR) {
            Failed("screen", gif_->Error);
        }
        // NETSCAPE2.0 application block: loop count 0, for ever.
        static const GifByteType kLoop[3] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, 3, kLoop) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
            Failed("loop block", gif_->Error);
        }
    }

    bool Frame(ConstBitmap24View frame, const FrameInfo& info) override
    {
        const bool first = !pendingValid_ && written_ == 0;
        PixelRect r = wholeFrames_ ? PixelRect{0, 0, width_, height_} : info.changed;
        // A pixel that turns transparent cannot be drawn: the frame before is taken away
        // after it has shown (over a rectangle that covers the pixel), and what it showed
        // drawn again where it is still seen.
        bool disposed = false;
        if (clear_ && !first) {
            const PixelRect cleared = TurningClear(frame, r);
            if (!cleared.IsEmpty()) {
                DisposePending(cleared);
                r = Union(r, pendingRect_);
                disposed = true;
            }
        }
        // Map the rectangle to palette indices; pixels whose index stays become transparent.
        std::vector<GifByteType> pixels(static_cast<std::size_t>(r.width) *
                                        static_cast<std::size_t>(r.height));
        int left = r.x + r.width, right = r.x - 1, top = r.y + r.height, bottom = r.y - 1;
        const bool keepSame = !first && !wholeFrames_;
        // The colours of the last frame tell what the viewer shows, unless part of it was
        // just taken away.
        const bool sameColourKept = keepSame && !disposed;
        for (int y = r.y; y < r.y + r.height; ++y) {
            const std::uint8_t* p = frame.ScanLine(y) + static_cast<std::ptrdiff_t>(r.x) * 3;
            std::uint8_t* before =
                previous_.data() + (static_cast<std::size_t>(y) * width_ + r.x) * 3;
            std::uint8_t* shown = shown_.data() + static_cast<std::size_t>(y) * width_ + r.x;
            GifByteType* out = pixels.data() + static_cast<std::size_t>(y - r.y) *
                                                   static_cast<std::size_t>(r.width);
            for (int x = 0; x < r.width; ++x, p += 3, before += 3) {
                // Most of the rectangle is lamps that did not change: skip those pixels in
                // blocks, with no lookup.
                constexpr int kBlock = 16;
                if (sameColourKept && x % kBlock == 0 && x + kBlock <= r.width &&
                    std::memcmp(p, before, 3 * kBlock) == 0) {
                    std::memset(out + x, transparent_, kBlock);
                    x += kBlock - 1;
                    p += 3 * (kBlock - 1);
                    before += 3 * (kBlock - 1);
                    continue;
                }
                if (sameColourKept && p[0] == before[0] && p[1] == before[1] &&
                    p[2] == before[2]) {
                    out[x] = transparent_;
                    continue;
                }
                before[0] = p[0];
                before[1] = p[1];
                before[2] = p[2];
                const std::uint8_t index = IndexOf(p);
                if (keepSame && shown[x] == index) {
                    out[x] = transparent_;
                    continue;
                }
                out[x] = index;
                shown[x] = index;
                left = std::min(left, r.x + x);
                right = std::max(right, r.x + x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (keepSame) {
            if (right < left && !disposed) {
                return true;  // looks the same in the palette: the previous frame lasts longer
            }
            if (right < left) {
                // Taking the previous frame away was all the change: one pixel left as it is
                // carries the time.
                left = right = r.x;
                top = bottom = r.y;
                pixels[0] = transparent_;
            }
            // Keep only the part that changed.
            std::vector<GifByteType> tight(static_cast<std::size_t>(right - left + 1) *
                                           static_cast<std::size_t>(bottom - top + 1));
            for (int y = top; y <= bottom; ++y) {
                std::memcpy(
                    tight.data() + static_cast<std::size_t>(y - top) * (right - left + 1),
                    pixels.data() + static_cast<std::size_t>(y - r.y) * r.width + (left - r.x),
                    static_cast<std::size_t>(right - left + 1));
            }
            pixels = std::move(tight);
            r = PixelRect{left, top, right - left + 1, bottom - top + 1};
        }
        if (pendingValid_) {
            Flush(info.startMs);
        }
        pending_ = std::move(pixels);
        pendingRect_ = r;
        pendingStart_ = info.startMs;
        pendingTransparent_ = keepSame || clear_;
        pendingDispose_ = clear_ && wholeFrames_;
        pendingValid_ = true;
        return true;
    }

    void End(std::int64_t endMs) override
    {
        if (pendingValid_) {
            if (clear_) {
                // The first frame shows again on a clear canvas, whatever the viewer does
                // when it loops.
                DisposePending(PixelRect{0, 0, width_, height_});
            }
            Flush(endMs);
        }
        int error = 0;
        GifFileType* gif = gif_;
        gif_ = nullptr;
        if (EGifCloseFile(gif, &error) == GIF_ERROR || output_.failure) {
            Failed("closing", error);
        }
    }

private:
    // Throws the write failure giflib met, if any, else the library's error.
    [[noreturn]] void Failed(const std::string& what, int code)
    {
        if (output_.failure) {
            std::rethrow_exception(output_.failure);
        }
        GifFailed(what, code);
    }

    // The rectangle around the pixels of `r` that turn transparent in `frame` while the
    // viewer shows them.
    PixelRect TurningClear(ConstBitmap24View frame, const PixelRect& r)
    {
        int left = r.x + r.width, right = r.x - 1, top = r.y + r.height, bottom = r.y - 1;
        for (int y = r.y; y < r.y + r.height; ++y) {
            const std::uint8_t* p = frame.ScanLine(y) + static_cast<std::ptrdiff_t>(r.x) * 3;
            const std::uint8_t* shown =
                shown_.data() + static_cast<std::size_t>(y) * width_ + r.x;
            for (int x = 0; x < r.width; ++x, p += 3) {
                if (shown[x] != transparent_ && IndexOf(p) == transparent_) {
                    left = std::min(left, r.x + x);
                    right = std::max(right, r.x + x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right < left ? PixelRect{}
                            : PixelRect{left, top, right - left + 1, bottom - top + 1};
    }

    // The waiting frame is taken away after it shows (restored to the transparent
    // background), over its own rectangle grown to hold `cleared`; the viewer then shows
    // nothing there.
    void DisposePending(const PixelRect& cleared)
    {
        const PixelRect d = Union(pendingRect_, cleared);
        if (!(d == pendingRect_)) {
            std::vector<GifByteType> grown(static_cast<std::size_t>(d.width) *
                                               static_cast<std::size_t>(d.height),
                                           transparent_);
            for (int y = 0; y < pendingRect_.height; ++y) {
                std::memcpy(grown.data() +
                                static_cast<std::size_t>(pendingRect_.y - d.y + y) * d.width +
                                (pendingRect_.x - d.x),
                            pending_.data() + static_cast<std::size_t>(y) * pendingRect_.width,
                            static_cast<std::size_t>(pendingRect_.width));
            }
            pending_ = std::move(grown);
            pendingRect_ = d;
            pendingTransparent_ = true;
        }
        pendingDispose_ = true;
        for (int y = d.y; y < d.y + d.height; ++y) {
            std::memset(shown_.data() + static_cast<std::size_t>(y) * width_ + d.x, transparent_,
                        static_cast<std::size_t>(d.width));
        }
    }

    // The palette's colour for the colour 0xRRGGBB of a frame, and whether it is shown at
    // all: with a transparent background, the blue is taken out and what is mostly
    // background is not.
    bool Shown(std::uint32_t key, std::uint32_t& colour) const
    {
        colour = key;
        if (!clear_) {
            return true;
        }
        const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(key),
                                     static_cast<std::uint8_t>(key >> 8),
                                     static_cast<std::uint8_t>(key >> 16)};
        const Rgba8 c = WithoutBlueBackground(bgr);
        colour = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
                 c.b;
        return c.a >= 128;
    }

    // The palette index of the frame colour 0xRRGGBB (transparent_ where nothing shows).
    int IndexFor(std::uint32_t key) const
    {
        std::uint32_t colour = 0;
        return Shown(key, colour) ? Nearest(colour) : transparent_;
    }

    void BuildPalette(const std::vector<ConstBitmap24View>& sources)
    {
        // The frames are pieced from a few thousand colours: count them once and let
        // libimagequant choose from those counts rather than from whole images.
        for (const ConstBitmap24View& s : sources) {
            for (int y = 0; y < s.height; ++y) {
                const std::uint8_t* p = s.ScanLine(y);
                for (int x = 0; x < s.width; ++x, p += 3) {
                    ++colours_.Slot(Key(p)).count;
                }
            }
        }
        ColourTable shownColours;
        colours_.ForEach([&](std::uint32_t key, ColourTable::Entry& e) {
            std::uint32_t colour = 0;
            if (Shown(key, colour)) {
                shownColours.Slot(colour).count += e.count;
            }
        });
        std::vector<liq_histogram_entry> entries;
        shownColours.ForEach([&](std::uint32_t key, ColourTable::Entry& e) {
            entries.push_back(liq_histogram_entry{liq_color{static_cast<unsigned char>(key >> 16),
                                                            static_cast<unsigned char>(key >> 8),
                                                            static_cast<unsigned char>(key), 255},
                                                  e.count});
        });
        std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
        if (!attr) {
            GifNoMemory();
        }
        if (const liq_error e = liq_set_max_colors(attr.get(), kMaxColours); e != LIQ_OK) {
            QuantFailed(e);
        }
        if (const liq_error e = liq_set_speed(attr.get(), 10); e != LIQ_OK) {
            QuantFailed(e);
        }
        std::unique_ptr<liq_histogram, LiqDeleter> histogram(liq_histogram_create(attr.get()));
        if (!histogram) {
            GifNoMemory();
        }
        liq_result* result = nullptr;
        if (const liq_error e = liq_histogram_add_colors(
                histogram.get(), attr.get(), entries.data(), static_cast<int>(entries.size()), 0);
            e != LIQ_OK) {
            QuantFailed(e);
        }
        if (const liq_error e = liq_histogram_quantize(histogram.get(), attr.get(), &result);
            e != LIQ_OK) {
            QuantFailed(e);
        }
        const liq_palette* palette = liq_get_palette(result);
        palette_.clear();
        for (unsigned i = 0; i < palette->count; ++i) {
            const liq_color& c = palette->entries[i];
            palette_.push_back(GifColorType{c.r, c.g, c.b});
        }
        liq_result_destroy(result);
        // In one order whatever sorted it inside libimagequant (glibc's qsort and musl's,
        // in the browser edition, leave equal keys in different orders): the file comes
        // out the same everywhere, and so does a tie between two equally near entries.
        std::sort(palette_.begin(), palette_.end(),
                  [](const GifColorType& a, const GifColorType& b) {
                      return std::tie(a.Red, a.Green, a.Blue) < std::tie(b.Red, b.Green, b.Blue);
                  });
        transparent_ = static_cast<std::uint8_t>(palette_.size());
        colours_.ForEach(
            [&](std::uint32_t key, ColourTable::Entry& e) { e.index = IndexFor(key); });
    }

    static std::uint32_t Key(const std::uint8_t* bgr)
    {
        return static_cast<std::uint32_t>(bgr[0]) | static_cast<std::uint32_t>(bgr[1]) << 8 |
               static_cast<std::uint32_t>(bgr[2]) << 16;
    }

    // The palette index nearest to the colour 0xRRGGBB.
    int Nearest(std::uint32_t key) const
    {
        const int b = static_cast<int>(key & 0xFF), g = static_cast<int>((key >> 8) & 0xFF),
                  r = static_cast<int>(key >> 16);
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const int dr = palette_[i].Red - r, dg = palette_[i].Green - g,
                      db = palette_[i].Blue - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return best;
    }

    // The palette index of a pixel, each colour looked up once.
    std::uint8_t IndexOf(const std::uint8_t* bgr)
    {
        const std::uint32_t key = Key(bgr);
        if (key == lastColour_) {
            return lastIndex_;
        }
        ColourTable::Entry& e = colours_.Slot(key);
        if (e.index < 0) {
            e.index = IndexFor(key);
        }
        lastColour_ = key;
        lastIndex_ = static_cast<std::uint8_t>(e.index);
        return lastIndex_;
    }

    void Flush(std::int64_t untilMs)
    {
        if (wholeFrames_) {
            // Each 22 ms frame on its own, as a plain frame-by-frame encoder stores them.
            for (std::int64_t t = pendingStart_; t < untilMs; t += kFrameMilliseconds) {
                Put(t, std::min(untilMs, t + kFrameMilliseconds));
            }
        } else {
            Put(pendingStart_, untilMs);
        }
        pendingValid_ = false;
    }

    void Put(std::int64_t fromMs, std::int64_t untilMs)
    {
        // A delay holds at most 65535 cs; a longer still shows on with one transparent pixel.
        // The frame is taken away (pendingDispose_) after its last image.
        std::int64_t delay = Centiseconds(untilMs) - Centiseconds(fromMs);
        PutImage(std::min<std::int64_t>(delay, kMaxDelay), pendingRect_, pending_.data(),
                 pendingTransparent_, pendingDispose_ && delay <= kMaxDelay);
        const GifByteType nothing = transparent_;
        for (delay -= kMaxDelay; delay > 0; delay -= kMaxDelay) {
            if (pendingDispose_ && delay <= kMaxDelay) {
                const std::vector<GifByteType> none(pending_.size(), transparent_);
                PutImage(delay, pendingRect_, none.data(), true, true);
            } else {
                PutImage(std::min<std::int64_t>(delay, kMaxDelay), PixelRect{0, 0, 1, 1},
                         &nothing, true, false);
            }
        }
        ++written_;
    }

    void PutImage(std::int64_t delay, const PixelRect& r, const GifByteType* pixels,
                  bool transparent, bool dispose)
    {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = dispose ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = static_cast<int>(delay);
        gcb.TransparentColor = transparent ? transparent_ : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&gcb, extension);
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
            EGifPutImageDesc(gif_, r.x, r.y, r.width, r.height, false, nullptr) == GIF_ERROR) {
            Failed("frame", gif_->Error);
        }
        for (int y = 0; y < r.height; ++y) {
            // giflib takes the line as writable but only reads it.
            auto* line = const_cast<GifByteType*>(pixels + static_cast<std::size_t>(y) * r.width);
            if (EGifPutLine(gif_, line, r.width) == GIF_ERROR) {
                Failed("frame", gif_->Error);
            }
        }
    }

    bool wholeFrames_;
    bool clear_;  // the blue background is transparent
    int width_ = 0;
    int height_ = 0;
    GifFileType* gif_ = nullptr;
    GifOutput output_;
    std::vector<GifColorType> palette_;
    std::uint8_t transparent_ = 0;
    ColourTable colours_;
    std::uint32_t lastColour_ = 0xFFFFFFFF;
    std::uint8_t lastIndex_ = 0;
    std::vector<std::uint8_t> shown_;     // palette index of each pixel the viewer shows
    std::vector<std::uint8_t> previous_;  // the last frame's colours

    std::vector<GifByteType> pending_;  // the frame waiting for its delay
    PixelRect pendingRect_;
    std::int64_t pendingStart_ = 0;
    bool pendingTransparent_ = false;
    bool pendingDispose_ = false;  // restored to the transparent background after it shows
    bool pendingValid_ = false;
    std::int64_t written_ = 0;
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeGifEncoder(ByteSink& out, const EncoderOptions& options)
{
    return std::make_unique<GifEncoder>(out, options);
}

}  // namespace blinkcheck
