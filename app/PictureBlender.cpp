/*
 * Holds two pictures, each of which knows whether it is a true 24-bit bitmap, and paints or
 * renders a percentage mix of them. Loaded bytes end in SetBitmap or SetGraphic; each change of a
 * Picture calls its onChange, which runs PicturesChanged to bring size, opacity and key colour up
 * to date, ask for a repaint and tell listeners. The mixing itself is left to the blend functions,
 * which get plain views of the pixels. A view borrows the image's memory, so it must not outlive
 * the image or a change of it.
 */
#include "PictureBlender.h"

#include <QFile>
#include <QPainter>
#include <QPen>

namespace blinkcheck {

namespace {

constexpr Color kColorMask = 0x00FFFFFF;

// Bits per pixel from a BMP file's header, or 0 when `data` is not a BMP file.
int BmpBitCount(const QByteArray& data)
{
    // Goes through unsigned char because a plain char may be signed: 0xFF would widen to
    // 0xFFFFFFFF and spoil the values it is combined with.
    const auto byte = [&data](int i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i]));
    };
    // The last byte read below is at + 1, at most 29, so 30 bytes are enough for either header.
    if (data.size() < 30 || data[0] != 'B' || data[1] != 'M') {
        return 0;
    }
    const std::uint32_t headerSize = byte(14) | byte(15) << 8 | byte(16) << 16 | byte(17) << 24;
    // The old 12-byte core header has 16-bit sizes, so its bit count sits earlier.
    const int at = headerSize == 12 ? 24 : 28;
    // Little-endian: bytes 0x18 0x00 give 24. A stored count of 0 reads like "not a BMP", and
    // LoadFromBytes then lets Qt detect the format.
    return static_cast<int>(byte(at) | byte(at + 1) << 8);
}

// Mix pixels set one by one, on a transparent image drawn over the control afterwards, so
// pixels left out show what was behind.
class ImageCanvas : public PixelCanvas {
public:
    explicit ImageCanvas(QImage& image) : image_(image) {}
    void SetPixel(int x, int y, Color color) override
    {
        if (image_.rect().contains(x, y)) {
            // Color has red in its lowest byte and QRgb has blue there, so the channels are
            // swapped: 0x000080FF becomes red 255, green 128, blue 0. qRgb also sets alpha to 255,
            // which makes each written pixel opaque.
            image_.setPixel(
                x, y,
                qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                     static_cast<int>((color >> 16) & 0xFF)));
        }
    }

private:
    QImage& image_;
};

}  // namespace

Bitmap24View PixelsOf(QImage& image)
{
    if (image.isNull() || image.format() != QImage::Format_BGR888) {
        return {};
    }
    std::uint8_t* bits = image.bits();  // detaches first, so the serial is that of these bytes
    // The high half of the cache key numbers the image data; the low half counts writes.
    const auto serial = static_cast<std::uint64_t>(image.cacheKey()) >> 32;
    // The stride is passed along because rows are padded to four bytes: 105 pixels take 315 bytes
    // in a row of 316.
    return Bitmap24View{image.width(), image.height(),
                        static_cast<std::ptrdiff_t>(image.bytesPerLine()), bits, serial};
}

// Reads through constBits, which does not detach, so looking at a shared image never copies it.
// The view carries no serial.
ConstBitmap24View PixelsOf(const QImage& image)
{
    if (image.isNull() || image.format() != QImage::Format_BGR888) {
        return {};
    }
    return ConstBitmap24View{image.width(), image.height(),
                             static_cast<std::ptrdiff_t>(image.bytesPerLine()), image.constBits()};
}

// The bit count is tested besides the image format, so a graphic that happens to be stored as
// BGR888 still yields an empty view.
ConstBitmap24View Picture::Pixels() const
{
    return PixelBits() == 24 ? PixelsOf(image_) : ConstBitmap24View{};
}

void Picture::SetGraphicTransparent(bool on)
{
    graphicTransparent_ = on;
    Changed();
}

Color Picture::TransparentColor() const
{
    if (fixedTransparentColor_) {
        return transparentColor_;
    }
    if (!IsBitmap() || image_.width() <= 0 || image_.height() <= 0) {
        return 0;
    }
    // QImage counts rows from the top, so the bottom-left pixel is in row height - 1.
    const QRgb p = image_.pixel(0, image_.height() - 1);
    return static_cast<Color>(qRed(p)) | static_cast<Color>(qGreen(p)) << 8 |
           static_cast<Color>(qBlue(p)) << 16;
}

// The fixed colour lasts until SetBitmap, SetGraphic or Clear drops it, or Assign overwrites it.
// It is stored before Changed because the listener reads it back at once.
void Picture::SetTransparentColor(Color color)
{
    transparentColor_ = color;
    fixedTransparentColor_ = true;
    Changed();
}

bool Picture::LoadFromFile(const QString& fileName, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error != nullptr) {
            *error = QStringLiteral("cannot read \"%1\": %2").arg(fileName, why);
        }
        return false;
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(file.errorString());
    }
    const QByteArray data = file.readAll();
    // readAll returns whatever it got before a failure, so only the error state tells a cut-off
    // read from a complete one.
    if (file.error() != QFileDevice::NoError) {
        return fail(file.errorString());
    }
    return LoadFromBytes(data, fileName, error);
}

bool Picture::LoadFromBytes(const QByteArray& data, const QString& source, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error != nullptr) {
            *error = QStringLiteral("cannot read \"%1\": %2").arg(source, why);
        }
        return false;
    };
    const int bits = BmpBitCount(data);
    // A file with a BMP header is decoded as BMP or not at all; for others Qt detects the format
    // from the content. Decoding goes into a local image, so a failure leaves the picture
    // untouched.
    const QImage image = QImage::fromData(data, bits != 0 ? "BMP" : nullptr);
    if (image.isNull()) {
        return fail(bits != 0 ? QStringLiteral("not a valid BMP file")
                              : QStringLiteral("not a picture format this program reads"));
    }
    if (bits != 0) {
        SetBitmap(image, bits);
    } else {
        SetGraphic(image);
    }
    return true;
}

void Picture::SetBitmap(const QImage& image, int pixelBits)
{
    // Qt reads a 24-bit BMP as a 32-bit image; converting back to blue-green-red bytes loses
    // nothing, and only a true 24-bit bitmap is kept this way.
    image_ = pixelBits == 24 ? image.convertToFormat(QImage::Format_BGR888) : image;
    bitmap_ = true;
    bits_ = pixelBits;
    fixedTransparentColor_ = false;
    Changed();
}

void Picture::SetGraphic(const QImage& image)
{
    image_ = image;
    bitmap_ = false;
    bits_ = 0;
    fixedTransparentColor_ = false;
    Changed();
}

// Pixel data is shared until one side writes to it. onChange is not copied: each picture keeps its
// own listener. Assigning a picture to itself still notifies.
void Picture::Assign(const Picture& other)
{
    if (&other == this) {
        Changed();
        return;
    }
    image_ = other.image_;
    bitmap_ = other.bitmap_;
    bits_ = other.bits_;
    graphicTransparent_ = other.graphicTransparent_;
    fixedTransparentColor_ = other.fixedTransparentColor_;
    transparentColor_ = other.transparentColor_;
    Changed();
}

// transparentColor_ may keep its old value; with the flag off and no image, TransparentColor gives
// 0.
void Picture::Clear()
{
    image_ = QImage();
    bitmap_ = false;
    bits_ = 0;
    graphicTransparent_ = false;
    fixedTransparentColor_ = false;
    Changed();
}

// Runs the listener inside the setter, so setters must finish all their fields before calling
// this.
void Picture::Changed()
{
    if (onChange) {
        onChange();
    }
}

PictureBlender::PictureBlender(QWidget* parent) : QWidget(parent)
{
    unlit_.onChange = [this] { PicturesChanged(); };
    lit_.onChange = [this] { PicturesChanged(); };
    resize(105, 105);
    SetBlendRatio(50);
}

PictureBlender::~PictureBlender()
{
    // The pictures go with the control; nothing may call back into a half-destroyed widget.
    unlit_.onChange = nullptr;
    lit_.onChange = nullptr;
}

void PictureBlender::SetBlendRatio(std::int32_t ratio)
{
    blendRatio_ = ratio;
    update();
}

void PictureBlender::SetUnlit(const Picture& picture)
{
    unlit_.Assign(picture);
    update();
}

void PictureBlender::SetLit(const Picture& picture)
{
    lit_.Assign(picture);
    update();
}

// With a 24-bit unlit picture the value holds only until the next PicturesChanged, which takes the
// picture's own colour again. SetTransparent can trigger that, so switch it first and set a
// special colour afterwards.
void PictureBlender::SetTransparentColor(Color color)
{
    transparentColor_ = color;
    update();
}

void PictureBlender::SetTransparent(bool on)
{
    if (on != transparent_) {
        transparent_ = on;
        PicturesChanged();
    }
}

void PictureBlender::SetAutoSize(bool on)
{
    if (on != autoSize_) {
        autoSize_ = on;
        AdjustSize();
    }
}

void PictureBlender::SetAlign(Alignment align)
{
    if (align != align_) {
        align_ = align;
        AdjustSize();
    }
}

void PictureBlender::SetPlaceholderMode(bool on)
{
    placeholderMode_ = on;
    update();
}

bool PictureBlender::CanBlend() const
{
    return blinkcheck::CanBlend(unlit_.Pixels(), lit_.Pixels());
}

void PictureBlender::BlendInto(Bitmap24View target) const
{
    if (CanBlend()) {
        BlendToBitmap(target, blendRatio_, unlit_.Pixels(), lit_.Pixels());
    }
}

void PictureBlender::BlendInto(QImage& target) const
{
    // The checks come before PixelsOf, whose writable form detaches the target; a target that gets
    // no mix is thus not copied.
    if (CanBlend() && target.format() == QImage::Format_BGR888) {
        BlendInto(PixelsOf(target));
    }
}

// Callers must pass in the current size, since a value may be left as it is. For a 120 x 80 unlit
// picture and a 50 x 400 control, Left gives 120 x 400, Top gives 50 x 80 and Fill changes
// nothing.
bool PictureBlender::CanAutoSize(int& newWidth, int& newHeight) const
{
    if (placeholderMode_ && (unlit_.Width() <= 0 || unlit_.Height() <= 0)) {
        return true;
    }
    if (align_ == Alignment::None || align_ == Alignment::Left || align_ == Alignment::Right) {
        newWidth = unlit_.Width();
    }
    if (align_ == Alignment::None || align_ == Alignment::Top || align_ == Alignment::Bottom) {
        newHeight = unlit_.Height();
    }
    return true;
}

void PictureBlender::AdjustSize()
{
    if (!autoSize_) {
        return;
    }
    int w = width();
    int h = height();
    if (CanAutoSize(w, h)) {
        resize(w, h);
    }
}

// The mix is drawn unscaled from the top-left corner, so a picture smaller than the control in
// either direction leaves part of it uncovered.
void PictureBlender::ApplyOpacity(const Picture& picture)
{
    opaque_ =
        !(picture.GraphicTransparent() || picture.Width() < width() || picture.Height() < height());
}

void PictureBlender::PicturesChanged()
{
    // Resizing comes first because ApplyOpacity compares the picture with the control's size.
    if (autoSize_ && unlit_.Width() > 0 && unlit_.Height() > 0) {
        setGeometry(x(), y(), unlit_.Width(), unlit_.Height());
    }
    if (!unlit_.IsEmpty()) {
        ApplyOpacity(unlit_);
        if (unlit_.PixelBits() == 24) {
            // The mask clears the top byte that a colour fixed by a caller may carry; the key is
            // compared in all 32 bits.
            SetTransparentColor(unlit_.TransparentColor() & kColorMask);
        }
    } else if (!lit_.IsEmpty()) {
        ApplyOpacity(lit_);
    } else {
        opaque_ = false;
    }
    // A picture changed during painting must not request another paint, or painting could keep
    // triggering itself.
    if (!painting_) {
        update();
    }
    emit PicturesUpdated();
}

QString PictureBlender::MismatchMessage()
{
    return QStringLiteral("BMP1,BMP2に同じサイズの24色BMPを設定して下さい");
}

void PictureBlender::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (placeholderMode_) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // drawRect's outline reaches one pixel past the given width and height, hence the - 1 to
        // keep it inside the control.
        painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
    }

    // Puts the old value back however the function is left; saving it, instead of writing false,
    // keeps the flag true for an outer paint if painting nests.
    struct PaintingFlag {
        bool& flag;
        bool saved;
        ~PaintingFlag() { flag = saved; }
    } restore{painting_, painting_};
    painting_ = true;

    if (CanBlend()) {
        QImage mix(unlit_.Width(), unlit_.Height(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and the keyed blend leaves pixels out, so the image
        // must be cleared first.
        mix.fill(Qt::transparent);
        ImageCanvas canvas(mix);
        if (transparent_) {
            BlendToCanvasKeyed(canvas, 0, 0, blendRatio_, unlit_.Pixels(), lit_.Pixels(),
                               transparentColor_);
        } else {
            BlendToCanvas(canvas, 0, 0, blendRatio_, unlit_.Pixels(), lit_.Pixels());
        }
        painter.drawImage(0, 0, mix);
    } else {
        painter.setFont(font());
        // drawText takes the baseline, so the ascent is added to put the top of the text 3 pixels
        // down.
        painter.drawText(QPoint(3, 3 + painter.fontMetrics().ascent()), MismatchMessage());
    }
}

}  // namespace blinkcheck
