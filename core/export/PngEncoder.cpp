#include <png.h>

#include <csetjmp>

#include "AnimationEncoders.h"
#include "Errors.h"

namespace blinkcheck {

namespace {

void AppendOutput(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp /*png*/) {}

// The PNG file of `image` into `out`; false when libpng failed.
bool WritePng(const Image24& image, std::string& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendOutput, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width),
                 static_cast<png_uint_32>(image.Height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < image.Height; ++y) {
        png_write_row(png, image.Pixels.data() + y * image.BytesPerLine());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

class PngEncoder : public AnimationEncoder {
public:
    explicit PngEncoder(const EncoderOptions& options) : atMs_(options.AtMs) {}

    void Begin(int /*width*/, int /*height*/,
               const std::vector<ConstBitmap24View>& /*sources*/) override
    {
    }

    bool Frame(ConstBitmap24View frame, const FrameInfo& info) override
    {
        if (atMs_ < 0) {
            // The first frame stands in until one with a lamp lit comes.
            if (chosen_.Pixels.empty() || info.AnyLampLit) {
                chosen_ = CopyImage(frame);
            }
            return !info.AnyLampLit;
        }
        if (info.StartMs > atMs_) {
            return false;
        }
        chosen_ = CopyImage(frame);
        return true;
    }

    void End(std::int64_t /*endMs*/) override
    {
        if (!WritePng(chosen_, bytes_)) {
            ErrorInfo info;
            info.Kind = ErrorKind::ExportFailed;
            info.Text = "PNG: libpng failed";
            throw Error(std::move(info));
        }
    }

    std::string TakeBytes() override { return std::move(bytes_); }

private:
    std::int64_t atMs_;
    Image24 chosen_;
    std::string bytes_;
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakePngEncoder(const EncoderOptions& options)
{
    return std::make_unique<PngEncoder>(options);
}

}  // namespace blinkcheck
