#include <webp/encode.h>
#include <webp/mux.h>

#include <climits>

#include "AnimationEncoders.h"
#include "Errors.h"

namespace blinkcheck {

namespace {

[[noreturn]] void WebpFailed(const std::string& what)
{
    ErrorInfo info;
    info.Kind = ErrorKind::ExportFailed;
    info.Text = "WebP: " + what;
    throw Error(std::move(info));
}

class WebpEncoder : public AnimationEncoder {
public:
    explicit WebpEncoder(const EncoderOptions& /*options*/)
    {
        WebPPictureInit(&picture_);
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
        if (!WebPPictureImportBGR(&picture_, frame.Bits, static_cast<int>(frame.BytesPerLine)) ||
            !WebPAnimEncoderAdd(encoder_, &picture_, static_cast<int>(info.StartMs), &config_)) {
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
        bytes_.assign(reinterpret_cast<const char*>(data.bytes), data.size);
        WebPDataClear(&data);
    }

    std::string TakeBytes() override { return std::move(bytes_); }

private:
    WebPAnimEncoder* encoder_ = nullptr;
    WebPConfig config_{};
    WebPPicture picture_{};
    std::string bytes_;
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeWebpEncoder(const EncoderOptions& options)
{
    return std::make_unique<WebpEncoder>(options);
}

}  // namespace blinkcheck
