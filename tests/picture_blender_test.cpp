/*
 * Tests the picture container and the widget that mixes an unlit and a lit picture. Small BMP
 * files are built byte by byte in a temporary directory, loaded, and handed to the control. The
 * results are then read back as pixels, either from a blend into an image or from a paint onto a
 * green surface. Widgets need a running QApplication, so a global test environment creates one
 * before the first test. Colours come in two orders: BMP input is written as 0x00RRGGBB, while the
 * control's transparent colour has blue in the high position, 0x00BBGGRR.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "AnimationRenderer.h"
#include "PictureBlender.h"

namespace blinkcheck {
namespace {

// The application object lives from before the first test to after the last, and is gone
// before the program's exit handlers run.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    // QApplication takes argc by reference and keeps using argv, so both must live as long as the
    // application and are members instead of locals.
    int argc_ = 1;
    // 20 characters and the closing zero. It is a writable array because argv needs a char pointer
    // that is not const.
    char name_[21] = "picture_blender_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Runs while globals are initialised, which registers the environment before the tests start.
// GoogleTest takes ownership of it, so it must not be deleted here; the variable exists just to
// make the call happen.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

QString SourceFile(const char* relative)
{
    return QString::fromUtf8(BLINKCHECK_SOURCE_DIR) + "/" + QString::fromUtf8(relative);
}

// Passes the length along, since picture files contain zero bytes and would otherwise be cut at
// the first one.
QByteArray Bytes(std::string_view bytes)
{
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

// Appends the lowest bytes of the value, least significant first, as BMP needs. A pixel 0x123456
// written with 3 bytes becomes 56 34 12: blue, green, red.
void Put(std::vector<char>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// An uncompressed bottom-up BMP file of 24 or 32 bits per pixel; pixels given top row first
// as 0x00RRGGBB.
QByteArray BmpFile(int width, int height, int bits, const std::vector<std::uint32_t>& rgb)
{
    const int pixelBytes = bits / 8;
    // BMP rows are padded to a multiple of four bytes: two 24-bit pixels take 6 bytes and are
    // stored as 8.
    const int rowBytes = (width * pixelBytes + 3) / 4 * 4;
    std::vector<char> out{'B', 'M'};
    // 54 is the size of both headers, 14 + 40 bytes, and so also the offset of the first pixel. A
    // 2 x 2 file of 24 bits has 54 + 2 x 8 = 70 bytes.
    Put(out, static_cast<std::uint32_t>(54 + rowBytes * height), 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(width), 4);
    Put(out, static_cast<std::uint32_t>(height), 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(bits), 2);
    // Leaves the remaining header fields at zero, among them the compression field, where zero
    // means uncompressed.
    for (int i = 0; i < 6; ++i) Put(out, 0, 4);
    // A positive height in the header means that the bottom row comes first, so the rows given are
    // written backwards.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            Put(out, rgb[static_cast<std::size_t>(y * width + x)], pixelBytes);
        }
        for (int pad = width * pixelBytes; pad < rowBytes; ++pad) out.push_back(0);
    }
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

// GoogleTest makes a new fixture for each test, so every test starts with an empty directory of
// its own, removed again when the fixture goes.
class PictureBlenderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Writes over a file of the same name. The path can be read as soon as this returns, because
    // the QFile is closed when it goes out of scope.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A 2 x 2 24-bit picture: top row red, white; bottom row `bottomLeft`, black.
    Picture Bitmap24(std::uint32_t bottomLeft = 0x0000FF)
    {
        Picture picture;
        EXPECT_TRUE(picture.LoadFromFile(
            Write("p24.bmp", BmpFile(2, 2, 24, {0xFF0000, 0xFFFFFF, bottomLeft, 0x000000}))));
        return picture;
    }

    QTemporaryDir dir_;
};

// The later tests build on these values: the size of 105 x 105 is why some of them resize the
// control, and the colour 0 is what remains when no rule sets another.
TEST_F(PictureBlenderTest, StartValues)
{
    PictureBlender control;
    EXPECT_EQ(control.BlendRatio(), 50);
    EXPECT_EQ(control.size(), QSize(105, 105));
    EXPECT_EQ(control.TransparentColor(), 0u);
    EXPECT_FALSE(control.Transparent());
    EXPECT_FALSE(control.AutoSize());
    EXPECT_FALSE(control.Painting());
    EXPECT_TRUE(control.Unlit().IsEmpty());
    EXPECT_TRUE(control.Lit().IsEmpty());
    EXPECT_FALSE(control.CanBlend());
}

TEST_F(PictureBlenderTest, PictureContainerKnowsTheRealPixelFormat)
{
    QImage indexed(2, 2, QImage::Format_Indexed8);
    // An indexed image needs its colour table before its pixels can refer to entries of it.
    indexed.setColorCount(256);
    indexed.setColor(0, qRgb(0, 0, 0));
    indexed.setColor(1, qRgb(255, 255, 255));
    indexed.fill(1);
    const QString bmp8 = dir_.filePath("p8.bmp");
    ASSERT_TRUE(indexed.save(bmp8, "BMP"));
    const QString png = dir_.filePath("p.png");
    ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(png, "PNG"));

    const struct {
        const char* name;
        QString file;
        bool bitmap;
        int bits;
    } cases[] = {
        {"24-bit BMP stays 24-bit", Write("a.bmp", BmpFile(2, 2, 24, {1, 2, 3, 4})), true, 24},
        {"32-bit BMP", Write("b.bmp", BmpFile(2, 2, 32, {1, 2, 3, 4})), true, 32},
        {"8-bit BMP", bmp8, true, 8},
        {"PNG is not a bitmap", png, false, 0},
        {"the unlit lamp picture", SourceFile("resources/lamp_off.bmp"), true, 24},
        {"the lit lamp picture built into the program",
         Write("lit.bmp", Bytes(BuiltInLampPictureFiles().lit)), true, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        QString error;
        ASSERT_TRUE(picture.LoadFromFile(c.file, &error)) << error.toStdString();
        EXPECT_EQ(picture.IsBitmap(), c.bitmap);
        EXPECT_EQ(picture.PixelBits(), c.bits);
        // Pixel access exists for 24-bit bitmaps alone; other pictures load without error but give
        // an empty view.
        EXPECT_EQ(picture.Pixels().IsEmpty(), c.bits != 24);
    }
}

TEST_F(PictureBlenderTest, TwentyFourBitPixelsAreTheFilesBytes)
{
    Picture picture = Bitmap24(0x123456);
    const ConstBitmap24View pixels = picture.Pixels();
    ASSERT_EQ(pixels.width, 2);
    // Row 1 is the bottom one: the view counts from the top, although the file stores the bottom
    // row first.
    const std::uint8_t* bottomLeft = pixels.ScanLine(1);
    EXPECT_EQ(bottomLeft[0], 0x56) << "blue first";
    EXPECT_EQ(bottomLeft[1], 0x34);
    EXPECT_EQ(bottomLeft[2], 0x12);
    EXPECT_EQ(pixels.ScanLine(0)[2], 0xFF) << "top row red";
}

// The identity lets a holder of a view notice that the image behind it was replaced, which the
// size alone would not show.
TEST_F(PictureBlenderTest, PixelViewsTellARecreatedImageApart)
{
    QImage image(4, 2, QImage::Format_BGR888);
    const Bitmap24View first = PixelsOf(image);
    EXPECT_EQ(PixelsOf(image).identity, first.identity) << "the same image, written again";
    image = QImage(4, 2, QImage::Format_BGR888);
    // From the assignment on, just the identity of the first view is used, because the image it
    // was taken from has been replaced.
    EXPECT_NE(PixelsOf(image).identity, first.identity) << "a new image of the same size";
    QImage other(4, 2, QImage::Format_RGB32);
    EXPECT_TRUE(PixelsOf(other).IsEmpty()) << "not 24-bit";
}

TEST_F(PictureBlenderTest, UnreadableFilesSayWhichFile)
{
    const struct {
        const char* name;
        QString file;
    } cases[] = {
        {"missing file", dir_.filePath("missing.bmp")},
        {"truncated BMP", Write("cut.bmp", BmpFile(2, 2, 24, {1, 2, 3, 4}).left(40))},
        {"not a picture", Write("text.bmp", "hello, this is text")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a loaded picture, so that a failed load can be seen to leave it alone.
        Picture picture = Bitmap24();
        QString error;
        EXPECT_FALSE(picture.LoadFromFile(c.file, &error));
        EXPECT_TRUE(error.contains(c.file)) << error.toStdString();
        EXPECT_EQ(picture.PixelBits(), 24) << "the picture keeps what it held";
    }

    Picture picture = Bitmap24();
    QString error;
    // Bytes have no path, so the name passed along is what the error shows, in quotes.
    EXPECT_FALSE(picture.LoadFromBytes("hello, this is text", QStringLiteral("lamp.bmp"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"lamp.bmp\""))) << error.toStdString();
    EXPECT_EQ(picture.PixelBits(), 24) << "bytes in memory leave a failed picture as it was too";
}

TEST_F(PictureBlenderTest, LampPicturesBlendAndKeepTheirBlueBackground)
{
    PictureBlender control;
    // Switched on before loading, so that filling the pictures in place is what resizes the
    // control.
    control.SetAutoSize(true);
    ASSERT_TRUE(control.Unlit().LoadFromBytes(Bytes(BuiltInLampPictureFiles().unlit), "unlit"));
    ASSERT_TRUE(control.Lit().LoadFromBytes(Bytes(BuiltInLampPictureFiles().lit), "lit"));
    ASSERT_TRUE(control.CanBlend());
    EXPECT_EQ(control.size(), QSize(68, 112)) << "auto-sized to the picture";
    EXPECT_EQ(control.TransparentColor(), 0x00FF0000u) << "the pure blue background";

    QImage target(68, 112, QImage::Format_BGR888);
    // Blue mixed with the same blue must stay exact at uneven ratios too. If rounding moved it by
    // one, the background would no longer equal the transparent colour and would show when
    // painted.
    for (const int ratio : {0, 1, 37, 50, 99, 100}) {
        SCOPED_TRACE(ratio);
        control.SetBlendRatio(ratio);
        control.BlendInto(target);
        for (const QPoint corner : {QPoint(0, 0), QPoint(67, 0), QPoint(0, 111), QPoint(67, 111)}) {
            EXPECT_EQ(target.pixel(corner), qRgb(0, 0, 255));
        }
    }
    // The ratio is the share of the unlit picture in percent, so 0 leaves the lit one alone and
    // 100 the unlit one.
    control.SetBlendRatio(0);
    control.BlendInto(target);
    EXPECT_EQ(target, control.Lit().Image()) << "ratio 0 shows the lit bulb alone";
    control.SetBlendRatio(100);
    control.BlendInto(target);
    EXPECT_EQ(target, control.Unlit().Image()) << "ratio 100 shows the unlit bulb alone";
}

TEST_F(PictureBlenderTest, BlendIntoNeedsTwoEqual24BitBitmaps)
{
    const QString other24 = Write("c.bmp", BmpFile(3, 2, 24, {1, 2, 3, 4, 5, 6}));
    const QString taller24 = Write("d.bmp", BmpFile(2, 3, 24, {1, 2, 3, 4, 5, 6}));
    const QString same32 = Write("e.bmp", BmpFile(2, 2, 32, {1, 2, 3, 4}));
    // Each row pairs the same 2 x 2 unlit picture with another second one. Width, height and pixel
    // depth must all match, otherwise the target stays untouched.
    const struct {
        const char* name;
        QString second;  // empty: the lit picture stays empty
        bool blends;
    } cases[] = {
        {"equal 24-bit bitmaps", Write("f.bmp", BmpFile(2, 2, 24, {9, 9, 9, 9})), true},
        {"different width", other24, false},
        {"different height", taller24, false},
        {"32-bit second picture", same32, false},
        {"second picture empty", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBlender control;
        control.SetUnlit(Bitmap24());
        if (!c.second.isEmpty()) {
            ASSERT_TRUE(control.Lit().LoadFromFile(c.second));
        }
        EXPECT_EQ(control.CanBlend(), c.blends);
        // Larger than the pictures, so that the pixels outside them can be checked as well.
        QImage target(4, 4, QImage::Format_BGR888);
        target.fill(qRgb(7, 7, 7));
        const QImage before = target;
        control.SetTransparent(true);  // plays no part in BlendInto
        // With the unlit picture alone, the expected pixels are simply those of Bitmap24: red on
        // top, blue at the bottom left.
        control.SetBlendRatio(100);
        control.BlendInto(target);
        if (c.blends) {
            EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
            EXPECT_EQ(target.pixel(0, 1), qRgb(0, 0, 255)) << "keyed colour written too";
            EXPECT_EQ(target.pixel(2, 2), qRgb(7, 7, 7)) << "outside the pictures";
        } else {
            EXPECT_EQ(target, before);
        }
    }
}

// The order a stored layout applies: pictures, TransparentColor, then Transparent.
TEST_F(PictureBlenderTest, TransparentColorRules)
{
    // Each row is a sequence of calls, because the result depends on their order. The bottom-left
    // pixel 0x123456 comes back as 0x00563412, with red and blue changed over. A colour fixed on
    // the bitmap loses its top byte, while one set on the control keeps it. A real change of
    // Transparent, in either direction, fetches the bitmap's colour again and replaces a stored
    // one.
    const struct {
        const char* name;
        std::function<void(PictureBlender&)> actions;
        Color expected;
    } cases[] = {
        {"a 24-bit unlit picture gives its bottom-left pixel",
         [this](PictureBlender& c) { c.SetUnlit(Bitmap24(0x123456)); }, 0x00563412},
        {"a colour fixed on the bitmap wins, top byte cleared",
         [this](PictureBlender& c) {
             Picture p = Bitmap24(0x123456);
             p.SetTransparentColor(0x02ABCDEF);
             c.SetUnlit(p);
         },
         0x00ABCDEF},
        {"a stored colour after the picture overrides it",
         [this](PictureBlender& c) {
             c.SetUnlit(Bitmap24(0x123456));
             c.SetTransparentColor(0x00FF0000);
         },
         0x00FF0000},
        {"the stored colour is kept as given, top byte too",
         [this](PictureBlender& c) {
             c.SetUnlit(Bitmap24(0x123456));
             c.SetTransparentColor(0x80000005);
         },
         0x80000005},
        {"switching Transparent on takes the bitmap's colour again",
         [this](PictureBlender& c) {
             c.SetUnlit(Bitmap24(0x123456));
             c.SetTransparentColor(0x00FF0000);
             c.SetTransparent(true);
         },
         0x00563412},
        {"switching it off again does too",
         [this](PictureBlender& c) {
             c.SetUnlit(Bitmap24(0x123456));
             c.SetTransparent(true);
             c.SetTransparentColor(0x00FF0000);
             c.SetTransparent(false);
         },
         0x00563412},
        {"Transparent set to its current value changes nothing",
         [this](PictureBlender& c) {
             c.SetUnlit(Bitmap24(0x123456));
             c.SetTransparentColor(0x00FF0000);
             c.SetTransparent(false);
         },
         0x00FF0000},
        {"a 32-bit unlit picture leaves the colour alone",
         [this](PictureBlender& c) {
             c.SetTransparentColor(0x00112233);
             // An ASSERT here leaves the lambda, not the test; the colour check after it still
             // runs.
             ASSERT_TRUE(
                 c.Unlit().LoadFromFile(Write("g.bmp", BmpFile(2, 2, 32, {1, 2, 0x123456, 4}))));
             c.SetTransparent(true);
         },
         0x00112233},
        {"a 24-bit lit picture alone leaves the colour alone",
         [this](PictureBlender& c) { c.SetLit(Bitmap24(0x123456)); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBlender control;
        c.actions(control);
        EXPECT_EQ(control.TransparentColor(), c.expected);
    }
}

// The width and height go in as the proposed size and come back as the answer. An aligned control
// keeps the dimension that its alignment governs: with Left and a 2 x 2 picture, 10 x 20 becomes 2
// x 20.
TEST_F(PictureBlenderTest, AutoSizeAnswer)
{
    using A = PictureBlender::Alignment;
    const struct {
        const char* name;
        A align;
        bool placeholder;
        bool withPicture;
        QSize expected;  // from a start of 10 x 20, picture 2 x 2
    } cases[] = {
        {"no align takes both", A::None, false, true, {2, 2}},
        {"left takes the width", A::Left, false, true, {2, 20}},
        {"right takes the width", A::Right, false, true, {2, 20}},
        {"top takes the height", A::Top, false, true, {10, 2}},
        {"bottom takes the height", A::Bottom, false, true, {10, 2}},
        {"client takes neither", A::Fill, false, true, {10, 20}},
        {"placeholder without a picture keeps the size", A::None, true, false, {10, 20}},
        {"placeholder with a picture takes it", A::None, true, true, {2, 2}},
        {"running without a picture takes the empty size", A::None, false, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBlender control;
        control.SetAlign(c.align);
        control.SetPlaceholderMode(c.placeholder);
        if (c.withPicture) control.SetUnlit(Bitmap24());
        int width = 10, height = 20;
        // The answer is true in every row, even where the size stays as it was.
        EXPECT_TRUE(control.CanAutoSize(width, height));
        EXPECT_EQ(QSize(width, height), c.expected);
    }
}

// The steps build on each other and share one control, so their order matters.
TEST_F(PictureBlenderTest, OpaqueOnlyWhenTheUnlitPictureCoversTheControl)
{
    PictureBlender control;
    EXPECT_FALSE(control.Opaque());
    // The start size is far larger than the 2 x 2 picture, which could not cover it.
    control.resize(2, 2);
    control.SetUnlit(Bitmap24());
    EXPECT_TRUE(control.Opaque());
    control.resize(3, 2);
    // Resizing comes first and a picture change second, because the change is what makes the
    // control work out its opacity again.
    control.Unlit().SetGraphicTransparent(false);  // any change re-evaluates
    EXPECT_FALSE(control.Opaque()) << "narrower than the control";
    control.resize(2, 2);
    control.Unlit().SetGraphicTransparent(true);
    EXPECT_FALSE(control.Opaque()) << "transparent graphic";
    control.Unlit().Clear();
    control.SetLit(Bitmap24());
    EXPECT_TRUE(control.Opaque()) << "the lit picture decides when the unlit one is empty";
}

// Counts the paint events of the object it is installed on, without taking them away from it.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        // The base class answers false, which lets the event go on to the control; true would
        // swallow it and nothing would be painted.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(PictureBlenderTest, SettersRequestARepaint)
{
    const struct {
        const char* name;
        std::function<void(PictureBlender&)> change;
    } cases[] = {
        {"BlendRatio, even unchanged", [](PictureBlender& c) { c.SetBlendRatio(c.BlendRatio()); }},
        {"TransparentColor", [](PictureBlender& c) { c.SetTransparentColor(5); }},
        {"Transparent", [](PictureBlender& c) { c.SetTransparent(true); }},
        {"unlit picture", [this](PictureBlender& c) { c.SetUnlit(Bitmap24()); }},
        {"lit picture loaded in place", [this](PictureBlender& c) { c.Lit().Assign(Bitmap24()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBlender control;
        control.show();
        // Lets the first paint after show() pass before the counter is installed, or it would be
        // counted as the result of the setter.
        QApplication::processEvents();
        PaintCounter counter;
        control.installEventFilter(&counter);
        c.change(control);
        // A repaint is only queued by the setter, so the events have to run before the count is
        // read.
        QApplication::processEvents();
        EXPECT_GE(counter.paints, 1);
    }
}

// Both ways of changing a picture must signal once: loading in place through the reference, and
// setting a whole picture.
TEST_F(PictureBlenderTest, PicturesChangedIsSignalled)
{
    PictureBlender control;
    int emitted = 0;
    QObject::connect(&control, &PictureBlender::PicturesUpdated, [&emitted] { ++emitted; });
    control.Unlit().LoadFromBytes(Bytes(BuiltInLampPictureFiles().unlit), "unlit");
    control.SetLit(control.Unlit());
    EXPECT_EQ(emitted, 2);
}

// What painting leaves on a green surface.
QImage Painted(PictureBlender& control)
{
    QImage surface(control.size(), QImage::Format_ARGB32);
    surface.fill(qRgb(0, 255, 0));
    // The empty flags leave out the window background that render() draws by default. What the
    // control does not paint stays green, and the tests rely on that.
    control.render(&surface, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_FALSE(control.Painting()) << "restored after painting";
    return surface;
}

// Both pictures are the same, so the mix at ratio 33 must equal either of them and the expected
// colours need no arithmetic. In the last row the top byte of the key is set, so it matches no
// pixel and the blue is drawn.
TEST_F(PictureBlenderTest, PaintDrawsTheMixLeavingOutTheKeyColour)
{
    const struct {
        const char* name;
        bool transparent;
        Color key;
        QRgb background;  // what the blue background pixel (0, 1) shows
    } cases[] = {
        {"opaque", false, 0x00FF0000, qRgb(0, 0, 255)},
        {"transparent with the background's colour", true, 0x00FF0000, qRgb(0, 255, 0)},
        {"transparent with a key whose top byte is set", true, 0x80FF0000, qRgb(0, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBlender control;
        control.SetAutoSize(true);
        control.SetUnlit(Bitmap24(0x0000FF));
        control.SetLit(Bitmap24(0x0000FF));
        control.SetTransparent(c.transparent);
        // Has to follow SetTransparent, which takes the colour from the bitmap when it changes and
        // would replace the key.
        control.SetTransparentColor(c.key);
        control.SetBlendRatio(33);
        const QImage surface = Painted(control);
        EXPECT_EQ(surface.pixel(0, 1), c.background);
        EXPECT_EQ(surface.pixel(0, 0), qRgb(255, 0, 0)) << "red mixed with red";
        EXPECT_EQ(surface.pixel(1, 0), qRgb(255, 255, 255));
    }
}

TEST_F(PictureBlenderTest, PaintShowsTheMessageWhenPicturesDoNotMatch)
{
    EXPECT_EQ(PictureBlender::MismatchMessage(),
              QString::fromUtf8("BMP1,BMP2に同じサイズの24色BMPを設定して下さい"));
    PictureBlender control;
    // Gives the text room; the lit picture stays empty, so the two cannot be blended.
    control.resize(300, 40);
    control.SetUnlit(Bitmap24());
    const QImage surface = Painted(control);
    int marked = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) != qRgb(0, 255, 0)) {
                ++marked;
                // The message starts three pixels in from the left and from the top, so anything
                // nearer to those edges was not drawn by it.
                EXPECT_GE(x, 3);
                EXPECT_GE(y, 3);
            }
        }
    }
    // Without this the test would also pass if nothing were drawn, since the checks in the loop
    // would not run.
    EXPECT_GT(marked, 0) << "text drawn";
}

TEST_F(PictureBlenderTest, DashedOutlineOnlyInPlaceholderMode)
{
    for (const bool placeholder : {false, true}) {
        SCOPED_TRACE(placeholder ? "placeholder" : "playing");
        PictureBlender control;
        // Much larger than the 2 x 2 pictures, so they do not reach the bottom row and whatever is
        // drawn there comes from the outline.
        control.resize(40, 40);
        control.SetUnlit(Bitmap24());
        control.SetLit(Bitmap24());
        control.SetPlaceholderMode(placeholder);
        const QImage surface = Painted(control);
        // The loop raises one of the two counters for each pixel of row 39, the last one. A dashed
        // line leaves both above zero, a solid one would leave none unmarked.
        int marked = 0, unmarked = 0;
        for (int x = 0; x < 40; ++x) {
            (surface.pixel(x, 39) == qRgb(0, 255, 0) ? unmarked : marked)++;
        }
        if (placeholder) {
            EXPECT_GT(marked, 0) << "a dashed bottom edge";
            EXPECT_GT(unmarked, 0) << "a dashed bottom edge";
        } else {
            EXPECT_EQ(marked, 0);
        }
    }
}

}  // namespace
}  // namespace blinkcheck
