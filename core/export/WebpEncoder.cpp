#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <climits>
#include <string>

#include "AnimationEncoders.h"
#include "Errors.h"

namespace blinkcheck {

namespace {

// What libwebp's animation encoder holds per pixel of each frame it is given, at most: the
// encoded frames, and their copy made when the file is assembled. Measured on the lamp row
// with 8 random circuits changing every frame: about 0.4 bytes (always lossless); with room
// to spare.
constexpr double kWebpHeldBytesPerPixel = 0.5;

[[noreturn]] void WebpFailed(const std::string& what)
{
    ErrorInfo info;
    // libwebp names a failed allocation only by its error number.
    const bool noMemory =
        what.find("WebPEncodingError: " + std::to_string(VP8_ENC_ERROR_OUT_OF_MEMORY) + ".") !=
        std::string::npos;
    info.kind = noMemory ? ErrorKind::ExportNoMemory : ErrorKind::ExportFailed;
    info.text = noMemory ? "WebP" : "WebP: " + what;
    throw Error(std::move(info));
}

class WebpEncoder : public AnimationEncoder {
public:
    WebpEncoder(ByteSink& out, const EncoderOptions& options)
        : out_(out), transparent_(options.transparentBackground)
    {
        WebPPictureInit(&picture_);
    }

    void CheckFits(int width, int height, std::int64_t frames) const override
    {
        if (width > kWebpMaxSide || height > kWebpMaxSide) {
            throw Error(TooLargeInfo(ExportBound::WebpSide, std::max(width, height), kWebpMaxSide));
        }
        const double held =
            static_cast<double>(frames) * width * height * kWebpHeldBytesPerPixel;
        if (held > static_cast<double>(kWebpMaxHeldBytes)) {
            throw Error(TooLargeInfo(ExportBound::WebpMemory,
                                     static_cast<std::int64_t>(std::min(held, 9.0e18)),
                                     kWebpMaxHeldBytes));
        }
    }

    ~WebpEncoder() override
    {
        WebPPictureFree(&picture_);
        if (encoder_ != nullptr) {
            WebPAnimEncoderDelete(encoder_);
        }
    }

    void Begin(int width, int height, const std::vector<ConstBitmap24View>& /*sources*/) override
    {
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options)) {
            WebpFailed("library version");
        }
        options.anim_params.loop_count = 0;
        // Only the first frame whole: later frames store what changed.
        options.kmin = INT_MAX - 1;
        options.kmax = INT_MAX;
        encoder_ = WebPAnimEncoderNew(width, height, &options);
        if (encoder_ == nullptr || !WebPConfigInit(&config_)) {
            WebpFailed("cannot start");
        }
        // Lossless at a low effort: the frames are few colours and large flat areas.
        if (!WebPConfigLosslessPreset(&config_, 0)) {
            WebpFailed("settings");
        }
        picture_.width = width;
        picture_.height = height;
        picture_.use_argb = 1;
    }

    bool Frame(ConstBitmap24View frame, const FrameInfo& info) override
    {
        const bool imported =
            transparent_ ? WebPPictureImportRGBA(&picture_, RgbaWithoutBlue(frame).data(),
                                                 frame.width * 4) != 0
                         : WebPPictureImportBGR(&picture_, frame.bits,
                                                static_cast<int>(frame.bytesPerLine)) != 0;
        if (!imported) {
            WebpFailed("WebPEncodingError: " + std::to_string(picture_.error_code) + ".");
        }
        if (!WebPAnimEncoderAdd(encoder_, &picture_, static_cast<int>(info.startMs), &config_)) {
            WebpFailed(WebPAnimEncoderGetError(encoder_));
        }
        return true;
    }

    void End(std::int64_t endMs) override
    {
        WebPData data;
        WebPDataInit(&data);
        if (!WebPAnimEncoderAdd(encoder_, nullptr, static_cast<int>(endMs), nullptr) ||
            !WebPAnimEncoderAssemble(encoder_, &data)) {
            WebpFailed(WebPAnimEncoderGetError(encoder_));
        }
        // The encoder's frames are no longer needed once the file is assembled.
        WebPAnimEncoderDelete(encoder_);
        encoder_ = nullptr;
        try {
            out_.Write(data.bytes, data.size);
        } catch (...) {
            WebPDataClear(&data);
            throw;
        }
        WebPDataClear(&data);
    }

private:
    ByteSink& out_;
    bool transparent_;
    WebPAnimEncoder* encoder_ = nullptr;
    WebPConfig config_{};
    WebPPicture picture_{};
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeWebpEncoder(ByteSink& out, const EncoderOptions& options)
{
    return std::make_unique<WebpEncoder>(out, options);
}

}  // namespace blinkcheck
