/*
 * Picks an encoder by format, checks every export limit, and runs the renderer into that encoder.
 * CheckLimits is shared by the check-only call and by EncodeAnimation, so both refuse the same
 * inputs. The three output paths differ only in the ByteSink the encoder is given: one that drops
 * bytes, one that gathers a string, or the one SaveFileStreamed supplies.
 */
#include <new>

#include "AnimationEncoders.h"
#include "Errors.h"
#include "PathNames.h"
#include "SafeFile.h"

namespace blinkcheck {

std::optional<ImageFormat> ImageFormatOf(std::string_view path)
{
    // The extensions come from ExtensionOf, so the two functions cannot disagree, but a format
    // missing from this list is not recognised by its extension.
    for (const ImageFormat f : {ImageFormat::Gif, ImageFormat::Webp, ImageFormat::Png}) {
        if (HasExtension(path, ExtensionOf(f))) {
            return f;
        }
    }
    return std::nullopt;
}

std::string_view ExtensionOf(ImageFormat format)
{
    switch (format) {
        case ImageFormat::Gif:
            return "gif";
        case ImageFormat::Webp:
            return "webp";
        case ImageFormat::Png:
            return "png";
    }
    return "";
}

std::unique_ptr<AnimationEncoder> MakeEncoder(ImageFormat format, ByteSink& out,
                                              const EncoderOptions& options)
{
    switch (format) {
        case ImageFormat::Gif:
            return MakeGifEncoder(out, options);
        case ImageFormat::Webp:
            return MakeWebpEncoder(out, options);
        case ImageFormat::Png:
            return MakePngEncoder(out, options);
    }
    return nullptr;
}

namespace {

void CheckLimits(const AnimationEncoder& encoder, const StepBytes& pattern, int lampCount,
                 const AnimationOptions& options, const LampPictures& pictures)
{
    // The order matters: CheckFrameSize multiplies in 64 bits and throws on huge rows before
    // RenderedFrameSize multiplies lamps by picture width in plain int.
    const CycleTiming timing = CheckRenderable(pattern, lampCount, options);
    CheckFrameSize(pictures, options);
    const FrameSize size = RenderedFrameSize(pictures, options);
    encoder.CheckFits(size.width, size.height, MaxChangedFrames(timing, options));
}

// Lets an encoder be made just to ask its CheckFits, since making one takes a ByteSink.
class NoOutput : public ByteSink {
public:
    void Write(const void* /*data*/, std::size_t /*size*/) override {}
};

class StringOutput : public ByteSink {
public:
    void Write(const void* data, std::size_t size) override
    {
        bytes.append(static_cast<const char*>(data), size);
    }
    std::string bytes;
};

}  // namespace

void CheckAnimationExport(ImageFormat format, const StepBytes& pattern, int lampCount,
                          const AnimationOptions& options, const EncoderOptions& encoderOptions,
                          const LampPictures& pictures)
{
    NoOutput out;
    CheckLimits(*MakeEncoder(format, out, encoderOptions), pattern, lampCount, options, pictures);
}

void EncodeAnimation(ByteSink& out, ImageFormat format, const StepBytes& pattern, int lampCount,
                     const AnimationOptions& options, const EncoderOptions& encoderOptions,
                     const LampPictures& pictures, const ExportProgress& progress)
{
    try {
        // Inside the try, so that running out of memory while the encoder is made is reported like
        // a failure during rendering. Other exceptions, ExportCancelled among them, pass through
        // unchanged.
        const auto encoder = MakeEncoder(format, out, encoderOptions);
        CheckLimits(*encoder, pattern, lampCount, options, pictures);
        RenderAnimation(pattern, lampCount, options, pictures, *encoder, progress);
    } catch (const std::bad_alloc&) {
        ErrorInfo info;
        info.kind = ErrorKind::ExportNoMemory;
        info.text = format == ImageFormat::Gif    ? "GIF"
                    : format == ImageFormat::Webp ? "WebP"
                                                  : "PNG";
        throw Error(std::move(info));
    }
}

std::string EncodeAnimation(ImageFormat format, const StepBytes& pattern, int lampCount,
                            const AnimationOptions& options, const EncoderOptions& encoderOptions,
                            const LampPictures& pictures, const ExportProgress& progress)
{
    StringOutput out;
    EncodeAnimation(out, format, pattern, lampCount, options, encoderOptions, pictures, progress);
    // The move is needed: a member of a local object is not moved implicitly on return, and the
    // whole file would be copied.
    return std::move(out.bytes);
}

void ExportAnimation(const std::string& path, ImageFormat format, const StepBytes& pattern,
                     int lampCount, const AnimationOptions& options,
                     const EncoderOptions& encoderOptions, const LampPictures& pictures,
                     const ExportProgress& progress)
{
    // Refused before the temporary file is made.
    CheckAnimationExport(format, pattern, lampCount, options, encoderOptions, pictures);
    // EncodeAnimation repeats the limit checks, which costs little because nothing is rendered for
    // them. If it throws, on a cancel for instance, the exception leaves SaveFileStreamed before
    // the save, so a file already at `path` stays as it was.
    SaveFileStreamed(path, [&](ByteSink& out) {
        EncodeAnimation(out, format, pattern, lampCount, options, encoderOptions, pictures,
                        progress);
    });
}

}  // namespace blinkcheck
