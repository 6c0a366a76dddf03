#pragma once
// Picture formats the lamp row is exported to, each a FrameSink that writes a file's bytes:
// animated GIF, animated WebP, and a single PNG frame. The output file's extension picks one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AnimationRenderer.h"
#include "ByteSink.h"

namespace blinkcheck {

enum class ImageFormat { Gif, Webp, Png };

// The format named by the extension of `path` (".gif", ".webp", ".png", any letter case);
// nullopt for any other.
std::optional<ImageFormat> ImageFormatOf(std::string_view path);

// The extension of `format` without the dot ("gif").
std::string_view ExtensionOf(ImageFormat format);

struct EncoderOptions {
    std::int64_t atMs = -1;    // PNG: the frame shown at this time; -1 the first with a lamp lit
    bool wholeFrames = false;  // GIF: every 22 ms frame stored whole (for size comparisons)
    // The frames' pure-blue background becomes transparent (WithoutBlueBackground): alpha in
    // WebP and PNG; in GIF, pixels at least half background are transparent.
    bool transparentBackground = false;
};

// The largest side each format stores, in pixels: GIF's 16-bit fields, libwebp's
// WEBP_MAX_DIMENSION, and libpng's default user limit (PNG_USER_WIDTH_MAX), which Qt's PNG
// writer also meets.
inline constexpr int kGifMaxSide = 65535;
inline constexpr int kWebpMaxSide = 16383;
inline constexpr int kPngMaxSide = 1000000;

// libwebp's animation encoder keeps every encoded frame until the file is assembled, and
// assembling copies them once more: what it may hold, as estimated before rendering.
inline constexpr std::int64_t kWebpMaxHeldBytes = std::int64_t{1} << 30;

// A FrameSink that turns the frames into a file's bytes, written to the ByteSink it was made
// with as they are ready (GIF frame by frame; WebP and PNG at End). Throws Error ExportFailed
// when the library failed, ExportNoMemory when it ran out of memory, and what the ByteSink
// throws.
class AnimationEncoder : public FrameSink {
public:
    // Throws Error ExportTooLarge when frames of width x height, at most `frames` of them,
    // pass this format's limits. Called before anything is rendered or allocated.
    virtual void CheckFits(int width, int height, std::int64_t frames) const = 0;
};

// GIF: one palette for all frames (from the sources given to Begin), each frame stored as the
// rectangle that changed, unchanged pixels in it transparent, delays in hundredths of a second
// whose running sum follows the frames' times; loops forever. Holds one frame, not the file.
std::unique_ptr<AnimationEncoder> MakeGifEncoder(ByteSink& out, const EncoderOptions& options = {});
// WebP through libwebp's animation encoder, lossless (lossy WebP of the lamp row came out
// larger and blurred at any quality); loops forever. Holds the whole file until End (see
// kWebpMaxHeldBytes).
std::unique_ptr<AnimationEncoder> MakeWebpEncoder(ByteSink& out,
                                                  const EncoderOptions& options = {});
// PNG of one frame chosen by options.AtMs (the last frame when AtMs is beyond the end; the
// first frame when no lamp is ever lit).
std::unique_ptr<AnimationEncoder> MakePngEncoder(ByteSink& out, const EncoderOptions& options = {});
std::unique_ptr<AnimationEncoder> MakeEncoder(ImageFormat format, ByteSink& out,
                                              const EncoderOptions& options);

// Checks every limit of the export (CheckRenderable, CheckFrameSize, the encoder's CheckFits)
// without rendering; throws what they throw.
void CheckAnimationExport(ImageFormat format, const StepBytes& pattern, int lampCount,
                          const AnimationOptions& options, const EncoderOptions& encoderOptions,
                          const LampPictures& pictures);

// Checks the limits as CheckAnimationExport does, then renders `pattern` (RenderAnimation) and
// encodes it as `format` into `out`. Throws what those throw; an allocation that fails is
// Error ExportNoMemory.
void EncodeAnimation(ByteSink& out, ImageFormat format, const StepBytes& pattern, int lampCount,
                     const AnimationOptions& options, const EncoderOptions& encoderOptions,
                     const LampPictures& pictures, const ExportProgress& progress = {});
// The same, returning the file's bytes.
std::string EncodeAnimation(ImageFormat format, const StepBytes& pattern, int lampCount,
                            const AnimationOptions& options, const EncoderOptions& encoderOptions,
                            const LampPictures& pictures, const ExportProgress& progress = {});

// EncodeAnimation streamed to `path`, which gets the file whole or not at all (a temporary
// file beside it, renamed into place). Throws those errors and FileError naming `path`.
void ExportAnimation(const std::string& path, ImageFormat format, const StepBytes& pattern,
                     int lampCount, const AnimationOptions& options,
                     const EncoderOptions& encoderOptions, const LampPictures& pictures,
                     const ExportProgress& progress = {});

}  // namespace blinkcheck
