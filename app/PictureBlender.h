#pragma once
// PictureBlender: a control that shows a mix of two pictures of equal size in a chosen proportion,
// and renders that mix into a bitmap for others to draw (the lamp row uses it that way).

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "BlendMath.h"

namespace blinkcheck {

// A view of a Format_BGR888 image's pixels; an empty view for any other format. The writable
// view's Identity is the image data's serial number, new for every image created or copied.
Bitmap24View PixelsOf(QImage& image);
ConstBitmap24View PixelsOf(const QImage& image);

// A picture container that knows what it holds: nothing, a bitmap with its real bits per pixel
// (a 24-bit one kept as Format_BGR888, byte for byte as in the file), or another graphic.
class Picture {
public:
    // Called after every change of the content or of the bitmap's transparent colour.
    std::function<void()> onChange;

    bool IsEmpty() const { return image_.isNull(); }
    // Whether the graphic is a bitmap (a BMP file or a bitmap set with SetBitmap).
    bool IsBitmap() const { return !image_.isNull() && bitmap_; }
    // Bits per pixel of a bitmap (24 for the pictures that can be mixed); 0 for anything else.
    int PixelBits() const { return IsBitmap() ? bits_ : 0; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& Image() const { return image_; }

    // The pixels of a 24-bit bitmap; an empty view for anything else.
    ConstBitmap24View Pixels() const;

    // The graphic's own transparency flag (not the control's): a transparent graphic does not
    // cover the control. False unless set.
    bool GraphicTransparent() const { return graphicTransparent_; }
    void SetGraphicTransparent(bool on);

    // The bitmap's transparent colour (0x00BBGGRR): the one set with SetTransparentColor, else
    // the colour of its bottom-left pixel; 0 without a bitmap.
    Color TransparentColor() const;
    // Fixes the bitmap's transparent colour, in place of the bottom-left pixel.
    void SetTransparentColor(Color color);

    // Reads a picture file. A BMP file becomes a bitmap with the bit count of its header
    // (a 24-bit uncompressed one read by our own reader, so its format stays 24-bit); any other
    // format Qt reads becomes a graphic that is not a bitmap. Returns false, leaving the picture
    // as it was, when the file cannot be read; `error` then says why and names the file.
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
    // The same for a file's bytes already in memory; `source` names them in `error`.
    bool LoadFromBytes(const QByteArray& data, const QString& source, QString* error = nullptr);

    // Holds `image` as a bitmap of `pixelBits` bits per pixel (24 keeps it as Format_BGR888).
    void SetBitmap(const QImage& image, int pixelBits);
    // Holds `image` as a graphic that is not a bitmap (it never blends).
    void SetGraphic(const QImage& image);
    // Copies content, kind, bit count and transparency settings of `other`.
    void Assign(const Picture& other);
    void Clear();

private:
    void Changed();

    QImage image_;
    bool bitmap_ = false;
    int bits_ = 0;
    bool graphicTransparent_ = false;
    bool fixedTransparentColor_ = false;
    Color transparentColor_ = 0;
};

class PictureBlender : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BlendRatio READ BlendRatio WRITE SetBlendRatio)
    Q_PROPERTY(uint TransparentColor READ TransparentColor WRITE SetTransparentColor)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
    // Where a control is docked in its parent; only the auto-size answer depends on it.
    enum class Alignment { None, Top, Bottom, Left, Right, Fill };

    // Starts 105 x 105 with BlendRatio 50, empty pictures, TransparentColor 0, Transparent and
    // AutoSize off.
    explicit PictureBlender(QWidget* parent = nullptr);
    ~PictureBlender() override;

    // Share of the unlit picture in the mix, in percent (the lit one gets the rest). Not
    // range-checked; writing it requests a repaint even when unchanged.
    std::int32_t BlendRatio() const { return blendRatio_; }
    void SetBlendRatio(std::int32_t ratio);

    // The two pictures, owned. Changing them in place (LoadFromFile, SetBitmap, ...) runs
    // PicturesChanged; SetUnlit/SetLit copy a picture in and request a repaint.
    Picture& Unlit() { return unlit_; }
    const Picture& Unlit() const { return unlit_; }
    void SetUnlit(const Picture& picture);
    Picture& Lit() { return lit_; }
    const Picture& Lit() const { return lit_; }
    void SetLit(const Picture& picture);

    // In painting with Transparent on, unlit-picture pixels of this colour (compared in all 32
    // bits) are left out. Stored as given and a repaint requested.
    Color TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(Color color);

    // Painting skips TransparentColor pixels. A change runs PicturesChanged.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

    // True while the control paints.
    bool Painting() const { return painting_; }

    // With AutoSize on the control takes the unlit picture's size (see CanAutoSize).
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

    Alignment Align() const { return align_; }
    void SetAlign(Alignment align);

    // Placeholder mode (the control is being laid out, not played): it paints a dashed outline and
    // keeps its size while the unlit picture is empty.
    bool PlaceholderMode() const { return placeholderMode_; }
    void SetPlaceholderMode(bool on);

    // Whether the picture covers the whole control (so nothing behind it needs painting).
    bool Opaque() const { return opaque_; }

    // The blend conditions: both pictures are 24-bit bitmaps of equal width and height.
    bool CanBlend() const;

    // Renders the current mix into `target` (24-bit, at least the pictures' size; what does not
    // fit is left out) at the same pixel positions. Does nothing unless CanBlend(). Transparent
    // plays no part.
    void BlendInto(Bitmap24View target) const;
    // The same into a Format_BGR888 image; an image of another format is left alone.
    void BlendInto(QImage& target) const;

    // The size auto-sizing gives: always true. In placeholder mode with an empty unlit picture both
    // values are left alone; otherwise the width becomes the unlit picture's width for Align none,
    // left or right, and the height its height for Align none, top or bottom.
    bool CanAutoSize(int& newWidth, int& newHeight) const;

    // Reacts to a change of either picture: auto-size, opacity, TransparentColor taken from a
    // 24-bit unlit picture, and a repaint request unless painting.
    void PicturesChanged();

    // The message painted when the pictures cannot be mixed.
    static QString MismatchMessage();

signals:
    // Emitted at the end of PicturesChanged, so users of the pictures (the lamp row) can
    // take them afresh.
    void PicturesUpdated();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AdjustSize();
    void ApplyOpacity(const Picture& picture);

    std::int32_t blendRatio_ = 50;
    Picture unlit_;
    Picture lit_;
    Color transparentColor_ = 0;
    bool transparent_ = false;
    bool painting_ = false;
    bool autoSize_ = false;
    bool placeholderMode_ = false;
    bool opaque_ = false;
    Alignment align_ = Alignment::None;
};

}  // namespace blinkcheck
