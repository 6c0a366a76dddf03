#pragma once
// Picture formats the lamp row is exported to, each a FrameSink that collects a file's bytes:
// animated GIF, animated WebP, and a single PNG frame. The output file's extension picks one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AnimationRenderer.h"

namespace blinkcheck {

enum class ImageFormat { Gif, Webp, Png };

// The format named by the extension of `path` (".gif", ".webp", ".png", any letter case);
// nullopt for any other.
std::optional<ImageFormat> ImageFormatOf(std::string_view path);

// The extension of `format` without the dot ("gif").
std::string_view ExtensionOf(ImageFormat format);

struct EncoderOptions {
    std::int64_t AtMs = -1;    // PNG: the frame shown at this time; -1 the first with a lamp lit
    bool WholeFrames = false;  // GIF: every 22 ms frame stored whole (for size comparisons)
};

// A FrameSink that turns the frames into a file's bytes.
class AnimationEncoder : public FrameSink {
public:
    // The whole file, after End. Throws Error ExportFailed when the library failed.
    virtual std::string TakeBytes() = 0;
};

// GIF: one palette for all frames (from the sources given to Begin), each frame stored as the
// rectangle that changed, unchanged pixels in it transparent, delays in hundredths of a second
// whose running sum follows the frames' times; loops forever.
std::unique_ptr<AnimationEncoder> MakeGifEncoder(const EncoderOptions& options = {});
// WebP through libwebp's animation encoder, lossless (lossy WebP of the lamp row came out
// larger and blurred at any quality); loops forever.
std::unique_ptr<AnimationEncoder> MakeWebpEncoder(const EncoderOptions& options = {});
// PNG of one frame chosen by options.AtMs (the last frame when AtMs is beyond the end; the
// first frame when no lamp is ever lit).
std::unique_ptr<AnimationEncoder> MakePngEncoder(const EncoderOptions& options = {});
std::unique_ptr<AnimationEncoder> MakeEncoder(ImageFormat format, const EncoderOptions& options);

// Renders `pattern` (RenderAnimation) and encodes it as `format`; returns the file's bytes.
// Throws what RenderAnimation and the encoder throw.
std::string EncodeAnimation(ImageFormat format, const aByte& pattern, int lampCount,
                            const AnimationOptions& options, const EncoderOptions& encoderOptions,
                            const LampPictures& pictures, const ExportProgress& progress = {});

// EncodeAnimation written to `path` whole or not at all (a temporary file beside it, renamed
// into place). Throws those errors and FileError (FileWrite) naming `path`.
void ExportAnimation(const std::string& path, ImageFormat format, const aByte& pattern,
                     int lampCount, const AnimationOptions& options,
                     const EncoderOptions& encoderOptions, const LampPictures& pictures,
                     const ExportProgress& progress = {});

}  // namespace blinkcheck
