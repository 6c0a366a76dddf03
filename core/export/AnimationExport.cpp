#include "AnimationEncoders.h"
#include "PathNames.h"
#include "SafeFile.h"

namespace blinkcheck {

std::optional<ImageFormat> ImageFormatOf(std::string_view path)
{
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

std::unique_ptr<AnimationEncoder> MakeEncoder(ImageFormat format, const EncoderOptions& options)
{
    switch (format) {
        case ImageFormat::Gif:
            return MakeGifEncoder(options);
        case ImageFormat::Webp:
            return MakeWebpEncoder(options);
        case ImageFormat::Png:
            return MakePngEncoder(options);
    }
    return nullptr;
}

std::string EncodeAnimation(ImageFormat format, const aByte& pattern, int lampCount,
                            const AnimationOptions& options, const EncoderOptions& encoderOptions,
                            const LampPictures& pictures, const ExportProgress& progress)
{
    const auto encoder = MakeEncoder(format, encoderOptions);
    RenderAnimation(pattern, lampCount, options, pictures, *encoder, progress);
    return encoder->TakeBytes();
}

void ExportAnimation(const std::string& path, ImageFormat format, const aByte& pattern,
                     int lampCount, const AnimationOptions& options,
                     const EncoderOptions& encoderOptions, const LampPictures& pictures,
                     const ExportProgress& progress)
{
    SaveFile(path, EncodeAnimation(format, pattern, lampCount, options, encoderOptions,
                                              pictures, progress));
}

}  // namespace blinkcheck
