#include <cctype>

#include "AnimationEncoders.h"
#include "SafeFile.h"

namespace blinkcheck {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view tail)
{
    if (text.size() < tail.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[text.size() - tail.size() + i]);
        if (std::tolower(c) != tail[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<ImageFormat> ImageFormatOf(std::string_view path)
{
    for (const ImageFormat f : {ImageFormat::Gif, ImageFormat::Webp, ImageFormat::Png}) {
        const std::string_view extension = ExtensionOf(f);
        if (EndsWithNoCase(path, extension) && path.size() > extension.size() &&
            path[path.size() - extension.size() - 1] == '.') {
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
