#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>
#include <optional>

#include "AnimationEncoders.h"
#include "ChartPainter.h"
#include "ChartWindow.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "ExportDialogs.h"
#include "FileDialogs.h"
#include "JapaneseMessages.h"
#include "FrameTimer.h"
#include "MainWindow.h"
#include "PaintArea.h"
#include "PictureBlender.h"
#include "SettingsStore.h"
#include "temp_folder.h"

namespace blinkcheck {
namespace {

using blinkcheck::testing::FileExists;
using blinkcheck::testing::ReadBytes;
using blinkcheck::testing::TempFolder;

const StepBytes kChase = {14, 13, 11, 7, 0, 0, 15, 15};

// Cells of the chart painted in the lit colour, found at the cells' centres.
int LitCells(const QImage& image, const ChartLayout& layout)
{
    int lit = 0;
    for (const ChartBand& band : layout.Bands) {
        for (int i = 0; i < band.Steps; ++i) {
            for (int c = 0; c < layout.Circuits; ++c) {
                const PixelRect r = layout.Cell(band, i, c);
                lit +=
                    image.pixelColor(r.X + r.Width / 2, r.Y + r.Height / 2) == QColor(255, 170, 0);
            }
        }
    }
    return lit;
}

TEST(Chart, SvgAndPngShowOneLitCellPerLitCircuitOfEachStep)
{
    ChartInput input;
    input.Title = "チェイス";
    input.Info = "4 lamps, 70 steps";
    for (int i = 0; i < 70; ++i) {
        input.Pattern.push_back(static_cast<std::uint8_t>(1 << (i % 5)));  // bit 4: no circuit
    }
    input.LampCount = 4;
    input.BandSteps = 32;
    const ChartLayout layout = LayoutChart(input.Pattern.size(), 4, 32);
    const int expected = 70 / 5 * 4;

    const QImage png = QImage::fromData(ChartBytes(ChartFormat::Png, input), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(layout.Width, layout.Height));
    EXPECT_EQ(layout.Bands.size(), 3U);
    EXPECT_EQ(LitCells(png, layout), expected);

    QSvgRenderer svg(ChartBytes(ChartFormat::Svg, input));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, layout.Width, layout.Height));
    QImage drawn(layout.Width, layout.Height, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    EXPECT_EQ(LitCells(drawn, layout), expected);
}

struct SvgText {
    QString Text;
    qreal X = 0;
    qreal Baseline = 0;
    int Size = 0;
    QString Anchor;
    bool Bold = false;
};

// The chart's SVG read back: every font-family it names and every <text>.
struct ParsedSvg {
    QStringList FontLists;
    std::vector<SvgText> Texts;
};

ParsedSvg ParseSvg(const QByteArray& bytes)
{
    ParsedSvg svg;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.hasAttribute(QStringLiteral("font-family"))) {
            svg.FontLists.append(a.value(QStringLiteral("font-family")).toString());
        }
        if (xml.name() == QStringLiteral("text")) {
            SvgText t;
            t.X = a.value(QStringLiteral("x")).toDouble();
            t.Baseline = a.value(QStringLiteral("y")).toDouble();
            t.Size = a.value(QStringLiteral("font-size")).toInt();
            t.Anchor = a.value(QStringLiteral("text-anchor")).toString();
            t.Bold = a.value(QStringLiteral("font-weight")) == QStringLiteral("bold");
            t.Text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            svg.Texts.push_back(t);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

// Where `text` lands when drawn in `family`.
QRectF TextBox(const SvgText& text, const QString& family)
{
    QFont font(family);
    font.setPixelSize(text.Size);
    font.setBold(text.Bold);
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text.Text);
    qreal left = text.X;
    if (text.Anchor == QStringLiteral("middle")) left -= width / 2;
    if (text.Anchor == QStringLiteral("end")) left -= width;
    return {left, text.Baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()};
}

TEST(Chart, SvgNamesOneFontListAndItsTextsNeverOverlapInAnotherFont)
{
    ChartInput input;
    input.Title = "ミヅレカ標準（8 circuits, WWW）";
    input.Pattern.assign(130, 0x5A);
    input.LampCount = 8;
    input.BandSteps = 64;
    for (const bool japanese : {true, false}) {
        SCOPED_TRACE(japanese ? "Japanese words" : "English words");
        input.Info = japanese ? ja::ChartCounts(8, 130) : "8 circuits, 130 steps";
        input.CircuitAxis = japanese ? ja::ChartCircuitAxis() : "circuit";
        input.StepAxis = japanese ? ja::ChartStepAxis() : "step";
        const ParsedSvg svg = ParseSvg(ChartBytes(ChartFormat::Svg, input));

        ASSERT_EQ(svg.FontLists.size(), 1);
        EXPECT_TRUE(svg.FontLists[0].startsWith(QStringLiteral("IPAPGothic,")));
        EXPECT_TRUE(svg.FontLists[0].endsWith(QStringLiteral(", sans-serif")));

        QStringList texts;
        for (const SvgText& t : svg.Texts) texts.append(t.Text);
        for (const QString& wanted :
             {QStringLiteral("1"), QStringLiteral("65"), QStringLiteral("129"), QStringLiteral("8"),
              QString::fromStdString(input.CircuitAxis), QString::fromStdString(input.StepAxis)}) {
            EXPECT_TRUE(texts.contains(wanted)) << wanted.toStdString();
        }
        EXPECT_FALSE(texts.contains(QStringLiteral("0"))) << "circuits count from 1";

        // IPAPGothic is proportional, IPAGothic fixed-width with wider Latin letters.
        for (const QString& family : {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}) {
            SCOPED_TRACE(family.toStdString());
            ASSERT_EQ(QFontInfo(QFont(family)).family(), family) << "font not installed";
            for (std::size_t i = 0; i < svg.Texts.size(); ++i) {
                const QRectF a = TextBox(svg.Texts[i], family);
                for (std::size_t j = i + 1; j < svg.Texts.size(); ++j) {
                    const QRectF b = TextBox(svg.Texts[j], family);
                    EXPECT_FALSE(a.intersects(b))
                        << svg.Texts[i].Text.toStdString() << " runs into "
                        << svg.Texts[j].Text.toStdString();
                }
            }
        }
    }
}

// The window as the program starts it, with the file dialogs answered and reports collected.
class ExportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseSettingsFile(Folder / "blinkcheck.sys");
        SetErrorReporter([this](QWidget*, const QString& text) { Reports.append(text); });
        SetFileDialogRunner([this](QWidget*, const FileDialogRequest&) { return Answer; });
        Form = std::make_unique<MainWindow>();
        Form->show();
        EXPECT_TRUE(QTest::qWaitFor([] { return FirstShowDone(); }, 5000));
    }

    void TearDown() override
    {
        Form.reset();
        FinalizeMainWindow();
        FinalizeSettings();
        SetErrorReporter({});
        SetFileDialogRunner({});
        ResetSettings();
    }

    TempFolder Folder;
    std::unique_ptr<MainWindow> Form;
    std::optional<QString> Answer;
    QStringList Reports;
};

TEST_F(ExportWindowTest, LampRowPicturesAreTheOnesTheExporterIsBuiltWith)
{
    EXPECT_EQ(CopyImage(Form->lampPictures->BMP1().Pixels()), BuiltInLampPictures().Unlit);
    EXPECT_EQ(CopyImage(Form->lampPictures->BMP2().Pixels()), BuiltInLampPictures().Lit);
    EXPECT_EQ(Form->lampView->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(ExportWindowTest, SavesThePlayingPatternWhileTheLampsGoOn)
{
    PlayingPattern playing;
    playing.Title = QStringLiteral("chase");
    playing.Pattern = kChase;
    playing.LampCount = 4;
    playing.Speed = 150;
    playing.Afterglow = 80;
    playing.RowWidth = 300;
    playing.Pictures = BuiltInLampPictures();
    Answer = QString::fromStdString(Folder / "row.webp");
    FrameTimer frameTimer(Form.get());
    const std::uint32_t lastStep = Playback().LastStepTick;
    SaveAnimation(Form.get(), playing);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileExists(Folder / "row.webp"); }, 10000));
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join("\n").toStdString();

    AnimationOptions o;
    o.Speed = 150;
    o.Afterglow = 80;
    o.RowWidth = 300;
    EXPECT_EQ(ReadBytes(Folder / "row.webp"),
              EncodeAnimation(ImageFormat::Webp, kChase, 4, o, {}, BuiltInLampPictures()));
    QTest::qWait(300);
    EXPECT_NE(Playback().LastStepTick, lastStep) << "the lamps stopped";

    // A pattern without steps is refused before any dialog.
    playing.Pattern.clear();
    Answer = QString::fromStdString(Folder / "empty.gif");
    SaveAnimation(Form.get(), playing);
    EXPECT_EQ(Reports.size(), 1);
    EXPECT_FALSE(FileExists(Folder / "empty.gif"));
}

TEST_F(ExportWindowTest, ChartWindowShowsAndSavesTheChart)
{
    ChartWindow window(Form.get(), QStringLiteral("chase"), kChase, 4);
    const ChartLayout layout = LayoutChart(kChase.size(), 4);
    EXPECT_EQ(window.Chart().size(), QSize(layout.Width, layout.Height));
    Answer = QString::fromStdString(Folder / "chart.png");
    window.findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
    EXPECT_EQ(QImage(QString::fromStdString(Folder / "chart.png")).size(), window.Chart().size());
    EXPECT_THROW(ChartWindow(Form.get(), QStringLiteral("none"), {}, 4), blinkcheck::Error);
}

}  // namespace
}  // namespace blinkcheck
