#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "AnimationEncoders.h"
#include "Errors.h"

namespace blinkcheck {

namespace {

// Where libpng's output goes. An exception must not cross libpng's C frames: a failed write is
// kept here and libpng is stopped with png_error.
struct PngOutput {
    ByteSink* sink = nullptr;
    std::exception_ptr failure;
};

void AppendOutput(png_structp png, png_bytep data, png_size_t length)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    try {
        output->sink->Write(data, length);
        return;
    } catch (...) {
        output->failure = std::current_exception();
    }
    png_error(png, "write failed");
}

void NoFlush(png_structp /*png*/) {}

// The failure is reported as an Error; libpng prints nothing of its own.
void QuietError(png_structp png, png_const_charp /*message*/)
{
    png_longjmp(png, 1);
}

void QuietWarning(png_structp /*png*/, png_const_charp /*message*/) {}

[[noreturn]] void PngFailed(ErrorKind kind, const char* text)
{
    ErrorInfo info;
    info.kind = kind;
    info.text = text;
    throw Error(std::move(info));
}

// The rows libpng writes: blue, green, red, or red, green, blue, alpha.
struct PngRows {
    const std::uint8_t* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
    int width = 0;
    int height = 0;
    bool alpha = false;
};

// libpng's part of WritePng, between its setjmp and a longjmp from QuietError: false when
// libpng failed. No C++ object with a destructor and no exception may live in this frame
// (a longjmp would skip them, and WebAssembly cannot mix the two in one function).
bool WritePngRows(png_structp png, png_infop info, const PngRows& rows, PngOutput& out)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, &out, AppendOutput, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width),
                 static_cast<png_uint_32>(rows.height), 8,
                 rows.alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!rows.alpha) {
        png_set_bgr(png);
    }
    for (int y = 0; y < rows.height; ++y) {
        png_write_row(png, rows.bits + y * rows.bytesPerLine);
    }
    png_write_end(png, nullptr);
    return true;
}

// Writes the PNG file of `image` into `out`, with its blue background as transparency when
// `transparent`. Throws what `out` throws, Error ExportNoMemory when libpng cannot start,
// ExportFailed when it fails.
void WritePng(const Image24& image, bool transparent, PngOutput& out)
{
    std::vector<std::uint8_t> rgba;
    PngRows rows{image.pixels.data(), image.BytesPerLine(), image.width, image.height, false};
    if (transparent) {
        rgba = RgbaWithoutBlue(image.View());
        rows.bits = rgba.data();
        rows.bytesPerLine = static_cast<std::ptrdiff_t>(image.width) * 4;
        rows.alpha = true;
    }

    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (png == nullptr) {
        PngFailed(ErrorKind::ExportNoMemory, "PNG");
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, &info);
        PngFailed(ErrorKind::ExportNoMemory, "PNG");
    }
    const bool written = WritePngRows(png, info, rows, out);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        if (out.failure) {
            std::rethrow_exception(out.failure);
        }
        PngFailed(ErrorKind::ExportFailed, "PNG: libpng failed");
    }
}

class PngEncoder : public AnimationEncoder {
public:
    PngEncoder(ByteSink& out, const EncoderOptions& options)
        : atMs_(options.atMs), transparent_(options.transparentBackground)
    {
        output_.sink = &out;
    }

    void CheckFits(int width, int height, std::int64_t /*frames*/) const override
    {
        if (width > kPngMaxSide || height > kPngMaxSide) {
            throw Error(TooLargeInfo(ExportBound::PngSide, std::max(width, height), kPngMaxSide));
        }
    }

    void Begin(int /*width*/, int /*height*/,
               const std::vector<ConstBitmap24View>& /*sources*/) override
    {
    }

    bool Frame(ConstBitmap24View frame, const FrameInfo& info) override
    {
        if (atMs_ < 0) {
            // The first frame stands in until one with a lamp lit comes.
            if (chosen_.pixels.empty() || info.anyLampLit) {
                chosen_ = CopyImage(frame);
            }
            return !info.anyLampLit;
        }
        if (info.startMs > atMs_) {
            return false;
        }
        chosen_ = CopyImage(frame);
        return true;
    }

    void End(std::int64_t /*endMs*/) override { WritePng(chosen_, transparent_, output_); }

private:
    std::int64_t atMs_;
    bool transparent_;
    Image24 chosen_;
    PngOutput output_;
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakePngEncoder(ByteSink& out, const EncoderOptions& options)
{
    return std::make_unique<PngEncoder>(out, options);
}

}  // namespace blinkcheck
