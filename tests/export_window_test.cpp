/*
 * Checks chart and animation export, and the chart window's editable grid, from the user's side.
 * The chart tests render or parse the exported bytes and compare them with the layout computed for
 * the same input. The window tests run a real MainWindow whose file dialogs and error reports are
 * replaced by hooks, so a test sets the path first, triggers the save and then looks in a
 * temporary folder. The grid tests build on that fixture: they open a pattern text in the editor,
 * send mouse or key events to the grid and compare the editor's text afterwards.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSvgRenderer>
#include <QTableView>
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
#include "FrameTimer.h"
#include "JapaneseMessages.h"
#include "MainWindow.h"
#include "PaintArea.h"
#include "PatternEditor.h"
#include "PictureBlender.h"
#include "SettingsStore.h"
#include "StepGrid.h"
#include "WindowMessages.h"
#include "temp_folder.h"

namespace blinkcheck {
namespace {

using blinkcheck::testing::FileExists;
using blinkcheck::testing::ReadBytes;
using blinkcheck::testing::TempFolder;

// One byte per step, bit 0 for circuit 1. In the first four steps a single dark lamp walks up the
// row (14 is 1110, so circuit 1 is dark), then come two dark steps and two fully lit ones.
const StepBytes kChase = {14, 13, 11, 7, 0, 0, 15, 15};

// Cells of the chart painted in the lit colour, found at the cells' centres.
int LitCells(const QImage& image, const ChartLayout& layout)
{
    int lit = 0;
    for (const ChartBand& band : layout.bands) {
        for (int i = 0; i < band.steps; ++i) {
            for (int c = 0; c < layout.circuits; ++c) {
                const PixelRect r = layout.Cell(band, i, c);
                lit +=
                    image.pixelColor(r.x + r.width / 2, r.y + r.height / 2) == QColor(255, 170, 0);
            }
        }
    }
    return lit;
}

TEST(Chart, SvgAndPngShowOneLitCellPerLitCircuitOfEachStep)
{
    ChartInput input;
    input.title = "チェイス";
    input.info = "4 lamps, 70 steps";
    for (int i = 0; i < 70; ++i) {
        // The pattern repeats every five steps and every fifth step sets only bit 4, which must be
        // ignored with four lamps. That leaves 4 lit cells in each of the 14 rounds, 56 in all.
        input.pattern.push_back(static_cast<std::uint8_t>(1 << (i % 5)));  // bit 4: no circuit
    }
    input.lampCount = 4;
    input.bandSteps = 32;
    const ChartLayout layout = LayoutChart(input.pattern.size(), 4, 32);
    const int expected = 70 / 5 * 4;

    const QImage png = QImage::fromData(ChartBytes(ChartFormat::Png, input), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(layout.width, layout.height));
    // 70 steps at 32 to a band make bands of 32, 32 and 6.
    EXPECT_EQ(layout.bands.size(), 3U);
    EXPECT_EQ(LitCells(png, layout), expected);

    QSvgRenderer svg(ChartBytes(ChartFormat::Svg, input));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, layout.width, layout.height));
    QImage drawn(layout.width, layout.height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before drawing; black also cannot be
    // mistaken for the lit colour.
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    EXPECT_EQ(LitCells(drawn, layout), expected);
}

// Position and style of one text element as written in the SVG. The anchor stays empty when the
// attribute is absent, which TextBox treats as text starting at x.
struct SvgText {
    QString text;
    qreal x = 0;
    qreal baseline = 0;
    int size = 0;
    QString anchor;
    bool bold = false;
};

// The chart's SVG read back: every font-family it names and every <text>.
struct ParsedSvg {
    QStringList fontLists;
    std::vector<SvgText> texts;
};

// Walks the XML once, looking at start elements only. The font list is collected from whatever
// element carries it, so the caller can tell whether it is named once or repeated.
ParsedSvg ParseSvg(const QByteArray& bytes)
{
    ParsedSvg svg;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // The attributes are copied out first, because readElementText below moves the reader on
        // to the closing tag.
        const QXmlStreamAttributes a = xml.attributes();
        if (a.hasAttribute(QStringLiteral("font-family"))) {
            svg.fontLists.append(a.value(QStringLiteral("font-family")).toString());
        }
        if (xml.name() == QStringLiteral("text")) {
            SvgText t;
            t.x = a.value(QStringLiteral("x")).toDouble();
            t.baseline = a.value(QStringLiteral("y")).toDouble();
            t.size = a.value(QStringLiteral("font-size")).toInt();
            t.anchor = a.value(QStringLiteral("text-anchor")).toString();
            t.bold = a.value(QStringLiteral("font-weight")) == QStringLiteral("bold");
            t.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            svg.texts.push_back(t);
        }
    }
    // The loop also ends at malformed XML, since atEnd is true after an error; without this check
    // a truncated chart would pass as one with fewer texts.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return svg;
}

// Where `text` lands when drawn in `family`.
QRectF TextBox(const SvgText& text, const QString& family)
{
    QFont font(family);
    font.setPixelSize(text.size);
    font.setBold(text.bold);
    const QFontMetricsF metrics(font);
    // SVG gives the baseline and an anchor point, while a rectangle needs its top left corner.
    // With x at 100 and a width of 40, the left edge is 100 for the default anchor, 80 for
    // "middle" and 60 for "end"; the top lies one ascent above the baseline.
    const qreal width = metrics.horizontalAdvance(text.text);
    qreal left = text.x;
    if (text.anchor == QStringLiteral("middle")) left -= width / 2;
    if (text.anchor == QStringLiteral("end")) left -= width;
    return {left, text.baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()};
}

TEST(Chart, SvgNamesOneFontListAndItsTextsNeverOverlapInAnotherFont)
{
    ChartInput input;
    input.title = "ミヅレカ標準（8 circuits, WWW）";
    // 130 steps at 64 to a band start bands at steps 1, 65 and 129, the step labels looked for
    // below. The last band holds just two steps, so its texts have little room.
    input.pattern.assign(130, 0x5A);
    input.lampCount = 8;
    input.bandSteps = 64;
    for (const bool japanese : {true, false}) {
        SCOPED_TRACE(japanese ? "Japanese words" : "English words");
        input.info = japanese ? ja::ChartCounts(8, 130) : "8 circuits, 130 steps";
        input.circuitAxis = japanese ? ja::ChartCircuitAxis() : "circuit";
        input.stepAxis = japanese ? ja::ChartStepAxis() : "step";
        const ParsedSvg svg = ParseSvg(ChartBytes(ChartFormat::Svg, input));

        // ASSERT rather than EXPECT, because the next lines index the first entry.
        ASSERT_EQ(svg.fontLists.size(), 1);
        EXPECT_TRUE(svg.fontLists[0].startsWith(QStringLiteral("IPAPGothic,")));
        EXPECT_TRUE(svg.fontLists[0].endsWith(QStringLiteral(", sans-serif")));

        QStringList texts;
        for (const SvgText& t : svg.texts) texts.append(t.text);
        for (const QString& wanted :
             {QStringLiteral("1"), QStringLiteral("65"), QStringLiteral("129"), QStringLiteral("8"),
              QString::fromStdString(input.circuitAxis), QString::fromStdString(input.stepAxis)}) {
            EXPECT_TRUE(texts.contains(wanted)) << wanted.toStdString();
        }
        EXPECT_FALSE(texts.contains(QStringLiteral("0"))) << "circuits count from 1";

        // IPAPGothic is proportional, IPAGothic fixed-width with wider Latin letters.
        for (const QString& family : {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")}) {
            SCOPED_TRACE(family.toStdString());
            // Qt silently substitutes another font for a missing one, so the resolved family is
            // compared; otherwise the boxes would be measured in the wrong font.
            ASSERT_EQ(QFontInfo(QFont(family)).family(), family) << "font not installed";
            for (std::size_t i = 0; i < svg.texts.size(); ++i) {
                const QRectF a = TextBox(svg.texts[i], family);
                // Starting at i + 1 compares each pair once and no text with itself.
                for (std::size_t j = i + 1; j < svg.texts.size(); ++j) {
                    const QRectF b = TextBox(svg.texts[j], family);
                    EXPECT_FALSE(a.intersects(b))
                        << svg.texts[i].text.toStdString() << " runs into "
                        << svg.texts[j].text.toStdString();
                }
            }
        }
    }
}

// The window as the program starts it, with the file dialogs answered and reports collected.
class ExportWindowTest : public ::testing::Test {
protected:
    // The settings file and both hooks are in place before the window exists, so its start-up
    // already meets them. The dialog hook reads answer_ when it is called, which lets a test
    // change the path between two saves.
    void SetUp() override
    {
        UseSettingsFile(folder_ / "blinkcheck.sys");
        SetErrorReporter([this](QWidget*, const QString& text) { reports_.append(text); });
        SetFileDialogRunner([this](QWidget*, const FileDialogRequest&) { return answer_; });
        window_ = std::make_unique<MainWindow>();
        window_->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return window_->FirstShowDone(); }, 5000));
    }

    // The window goes first, while the hooks it may call still work. The hooks capture this
    // fixture, so they must be replaced before it is destroyed.
    void TearDown() override
    {
        window_.reset();
        FinalizeSettings();
        SetErrorReporter({});
        SetFileDialogRunner({});
        ResetSettings();
    }

    TempFolder folder_;
    std::unique_ptr<MainWindow> window_;
    // Has no value until a test sets a path; the dialog hook returns it as it is.
    std::optional<QString> answer_;
    QStringList reports_;
};

TEST_F(ExportWindowTest, LampRowPicturesAreTheOnesTheExporterIsBuiltWith)
{
    EXPECT_EQ(CopyImage(window_->lampPictures->Unlit().Pixels()), BuiltInLampPictures().unlit);
    EXPECT_EQ(CopyImage(window_->lampPictures->Lit().Pixels()), BuiltInLampPictures().lit);
    EXPECT_EQ(window_->lampView->contextMenuPolicy(), Qt::CustomContextMenu);
}

// The expected file comes from calling the encoder directly with the same settings, so the
// comparison is byte for byte. The options set there must mirror the look given to the playing
// pattern.
TEST_F(ExportWindowTest, SavesThePlayingPatternWhileTheLampsGoOn)
{
    PlayingPattern playing;
    playing.title = QStringLiteral("chase");
    playing.pattern = kChase;
    playing.lampCount = 4;
    playing.look.speed = 150;
    playing.look.afterglow = 80;
    playing.look.rowWidth = 300;
    playing.pictures = BuiltInLampPictures();
    answer_ = QString::fromStdString(folder_ / "row.webp");
    FrameTimer frameTimer(window_.get());
    const std::uint32_t lastStep = window_->Playback().lastStepTick;
    SaveAnimation(window_.get(), playing);
    // SaveAnimation can return before the file exists, so the wait runs the event loop. The bytes
    // are read as soon as the name appears, which also requires the file to appear complete.
    EXPECT_TRUE(QTest::qWaitFor([&] { return FileExists(folder_ / "row.webp"); }, 10000));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join("\n").toStdString();

    AnimationOptions o;
    o.speed = 150;
    o.afterglow = 80;
    o.rowWidth = 300;
    EXPECT_EQ(ReadBytes(folder_ / "row.webp"),
              EncodeAnimation(ImageFormat::Webp, kChase, 4, o, {}, BuiltInLampPictures()));
    QTest::qWait(300);
    EXPECT_NE(window_->Playback().lastStepTick, lastStep) << "the lamps stopped";

    // A pattern without steps is refused before any dialog.
    playing.pattern.clear();
    // With a valid path ready, an unrefused save could write this file, so its absence means
    // something. The report is expected by the time the call returns, as nothing waits for it.
    answer_ = QString::fromStdString(folder_ / "empty.gif");
    SaveAnimation(window_.get(), playing);
    EXPECT_EQ(reports_.size(), 1);
    EXPECT_FALSE(FileExists(folder_ / "empty.gif"));
}

TEST_F(ExportWindowTest, EscapeInTheProgressDialogCancelsAndLeavesNothing)
{
    PlayingPattern playing;
    playing.title = QStringLiteral("long");
    // The many steps keep the job busy long enough for the progress dialog to be seen and
    // answered.
    for (int i = 0; i < 4000; ++i) {
        playing.pattern.push_back(static_cast<std::uint8_t>(1U << (i % 4)));
    }
    playing.lampCount = 4;
    playing.look.speed = 300;
    playing.look.afterglow = 50;
    playing.look.rowWidth = kDesignRowWidth;
    playing.pictures = BuiltInLampPictures();
    answer_ = QString::fromStdString(folder_ / "long.gif");
    SaveAnimation(window_.get(), playing);
    QProgressDialog* progress = nullptr;
    // The pointer is looked up anew on each poll and must not be null for the key press below,
    // hence ASSERT.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            progress = window_->findChild<QProgressDialog*>();
            return progress != nullptr && progress->isVisible();
        },
        10000));
    QTest::keyClick(progress, Qt::Key_Escape);
    // The job ends (its dialog goes) and has written nothing.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window_->findChild<QProgressDialog*>() == nullptr; }, 60000));
    EXPECT_FALSE(FileExists(folder_ / "long.gif"));
    // The settings file named in SetUp would lie in this folder too, so the check also relies on
    // it not having been written yet.
    EXPECT_TRUE(folder_.Names().empty()) << "left behind";
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join("\n").toStdString();
}

TEST_F(ExportWindowTest, ChartWindowShowsAndSavesTheChart)
{
    // A local object with a Qt parent: it is destroyed at the end of the test, before TearDown
    // deletes the parent, so it is not deleted twice.
    ChartWindow chartWindow(window_.get(), QStringLiteral("chase"), kChase, 4);
    const ChartLayout layout = LayoutChart(kChase.size(), 4);
    EXPECT_EQ(chartWindow.Chart().size(), QSize(layout.width, layout.height));
    answer_ = QString::fromStdString(folder_ / "chart.png");
    chartWindow.findChild<QPushButton*>(QStringLiteral("SaveButton"))->click();
    EXPECT_EQ(QImage(QString::fromStdString(folder_ / "chart.png")).size(),
              chartWindow.Chart().size());
    // An empty pattern has no chart, so the constructor itself must throw.
    EXPECT_THROW(ChartWindow(window_.get(), QStringLiteral("none"), {}, 4), blinkcheck::Error);
}

// The chart window's grid: cells are clicked and typed on as a user would, and the
// editor's lines read back.
class ChartGridTest : public ExportWindowTest {
protected:
    // The unique_ptr and the Qt parent both own the chart window. Deleting it first removes it
    // from the parent's children; the other way round it would be deleted twice.
    void TearDown() override
    {
        chartWindow_.reset();  // before the main window, its parent, goes
        ExportWindowTest::TearDown();
    }

    // titleRow is the 0-based editor row of the pattern's title line, 1 when a comment line stands
    // above it. The steps in the grid then come from the text, not from kChase. A failed ASSERT
    // here leaves only this method, not the calling test.
    void Open(const QString& text, int titleRow)
    {
        editor_ = window_->patternEditor;
        editor_->SetText(text);
        chartWindow_ =
            std::make_unique<ChartWindow>(window_.get(), QStringLiteral("chase"), kChase, 4);
        chartWindow_->EditIn(editor_, titleRow, [this] { ++edits_; });
        chartWindow_->show();
        grid_ = chartWindow_->Grid();
        ASSERT_NE(grid_, nullptr);
        // Lets the pending show and layout events run, so that cell rectangles are valid for the
        // mouse events.
        QApplication::processEvents();
    }

    // Clicks the cell of step (0-based) and circuit (0-based).
    void Click(int step, int circuit, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Model rows are circuits and columns are steps, so the arguments swap places. The cell is
        // scrolled into view first, as a click outside the viewport's visible part would miss it.
        const QModelIndex index = grid_->model()->index(circuit, step);
        grid_->scrollTo(index);
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, modifiers,
                          grid_->visualRect(index).center());
    }

    PatternEditor* editor_ = nullptr;
    std::unique_ptr<ChartWindow> chartWindow_;
    StepGrid* grid_ = nullptr;
    int edits_ = 0;
};

TEST_F(ChartGridTest, ClickFlipsTheCellInItsLineAndUndoBringsItBack)
{
    Open(QStringLiteral("; top\n*4 chase\nLOOP 2 ; twice\n  1110B\n  0DH ; two\nEND"), 1);
    // Two lines played twice give four columns, in the order 1110B, 0DH, 1110B, 0DH.
    ASSERT_EQ(grid_->model()->columnCount(), 4);
    ASSERT_EQ(grid_->model()->rowCount(), 4);
    Click(2, 0);  // step 3, circuit 1: line "  1110B" in both passes
    EXPECT_EQ(editor_->RowText(3), QStringLiteral("  1111B"));
    EXPECT_EQ(edits_, 1);
    // Step 1 is the same line in the first pass, so it lights up although step 3 was clicked.
    EXPECT_EQ(grid_->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    editor_->undo();
    EXPECT_EQ(editor_->Text(),
              QStringLiteral("; top\n*4 chase\nLOOP 2 ; twice\n  1110B\n  0DH ; two\nEND"));
    EXPECT_EQ(grid_->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // With Shift only this pass: the LOOP splits, its comment kept.
    Click(3, 1, Qt::ShiftModifier);
    EXPECT_EQ(editor_->Text(),
              QStringLiteral(
                  "; top\n*4 chase\n; twice\n  1110B\n  0DH ; two\n  1110B\n  0FH ; two"));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join("\n").toStdString();
}

TEST_F(ChartGridTest, DragPaintsCellsAsOneChange)
{
    const QString text = QStringLiteral("*4 chase\n0000B\n$00\n0\n");
    Open(text, 0);
    auto at = [&](int step, int circuit) {
        return QPointF(grid_->visualRect(grid_->model()->index(circuit, step)).center());
    };
    // Follows Qt's convention for mouse events: a move names no button of its own but lists those
    // held, and a release no longer lists the released one.
    auto send = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, grid_->viewport()->mapToGlobal(pos),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(grid_->viewport(), &event);
    };
    send(QEvent::MouseButtonPress, at(0, 1), Qt::LeftButton);
    send(QEvent::MouseMove, at(1, 1), Qt::LeftButton);
    send(QEvent::MouseMove, at(2, 1), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(2, 1), Qt::NoButton);
    // Circuit 2 has the value 2, and each line keeps its own notation: 0010B in binary, $02 in
    // hexadecimal, 2 in decimal.
    EXPECT_EQ(editor_->Text(), QStringLiteral("*4 chase\n0010B\n$02\n2\n"));
    // The callback runs once for each painted step, while a single undo takes back the whole drag.
    EXPECT_EQ(edits_, 3);
    editor_->undo();
    EXPECT_EQ(editor_->Text(), text);
}

TEST_F(ChartGridTest, KeyboardMovesAndToggles)
{
    Open(QStringLiteral("*4 chase\n0001B\n$02\n"), 0);
    grid_->setFocus();
    grid_->setCurrentIndex(grid_->model()->index(0, 0));
    QTest::keyClick(grid_, Qt::Key_Right);
    QTest::keyClick(grid_, Qt::Key_Down);
    // Circuit 2 is bit 1, so $02 becomes $00. One row further down, circuit 3 is bit 2 and gives
    // $04.
    QTest::keyClick(grid_, Qt::Key_Space);  // step 2, circuit 2
    EXPECT_EQ(editor_->RowText(2), QStringLiteral("$00"));
    QTest::keyClick(grid_, Qt::Key_Down);
    QTest::keyClick(grid_, Qt::Key_Space, Qt::ShiftModifier);  // step 2, circuit 3
    EXPECT_EQ(editor_->RowText(2), QStringLiteral("$04"));
    EXPECT_EQ(edits_, 2);
}

TEST_F(ChartGridTest, CellsAreNamedTogglesForScreenReadersAndShowWhatChangesTogether)
{
    Open(QStringLiteral("*4 chase\nLOOP 3\n0001B\nEND\n0010B\n"), 0);
    // Qt keeps ownership of accessible interfaces, so they are not deleted here.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid_);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    // cellAt takes row, then column: circuit 1 of step 2, the second pass of 0001B and therefore
    // lit.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("ステップ 2 回路 1"));
    EXPECT_TRUE(cell->state().checkable);
    EXPECT_TRUE(cell->state().checked);
    EXPECT_FALSE(table->tableInterface()->cellAt(1, 1)->state().checked);

    // The steps of the LOOP's line change together; the step after it does not.
    grid_->setCurrentIndex(grid_->model()->index(0, 0));
    auto together = [&](int step) {
        return grid_->model()->index(0, step).data(StepGridModel::kTogetherRole).toBool();
    };
    EXPECT_TRUE(together(1));
    EXPECT_TRUE(together(2));
    EXPECT_FALSE(together(3));
}

TEST_F(ChartGridTest, TransformsOfTheToolbarEditTheText)
{
    Open(QStringLiteral("*4 chase\n0001B ; one\n$03\n"), 0);
    // The buttons are found by their label. If none matches, nothing is clicked and the text
    // comparison below fails.
    for (QPushButton* button : chartWindow_->findChildren<QPushButton*>()) {
        if (button->text() == Words(ja::MirrorCommand())) button->click();
    }
    // Mirroring swaps circuits 1 and 4, and 2 and 3: 0001 becomes 1000, and $03 (0011) becomes $0C
    // (1100).
    EXPECT_EQ(editor_->Text(), QStringLiteral("*4 chase\n1000B ; one\n$0C\n"));
    for (QPushButton* button : chartWindow_->findChildren<QPushButton*>()) {
        if (button->text() == Words(ja::ReverseCommand())) button->click();
    }
    // Reversing moves whole lines, so the comment travels with its step.
    EXPECT_EQ(editor_->Text(), QStringLiteral("*4 chase\n$0C\n1000B ; one\n"));
    EXPECT_EQ(edits_, 2);
}

TEST_F(ChartGridTest, EditsKeepTheCharactersTheCodePageLacks)
{
    // The core reads an emoji or an accented letter as '?': an edit must never write that.
    Open(QStringLiteral("*4 chase\n\t0001B ; \U0001F389\n$03 ; caf\u00E9\n; \u00E9 end\n"), 0);
    Click(0, 1);
    EXPECT_EQ(editor_->RowText(1), QStringLiteral("\t0011B ; \U0001F389"));
    for (QPushButton* button : chartWindow_->findChildren<QPushButton*>()) {
        if (button->text() == Words(ja::ReverseCommand())) button->click();
    }
    // The two step lines change places, while the comment line after them stays last.
    EXPECT_EQ(editor_->Text(),
              QStringLiteral("*4 chase\n$03 ; caf\u00E9\n\t0011B ; \U0001F389\n; \u00E9 end\n"));
    // After the reversal step 1 is the $03 line; clearing bit 0 gives $02.
    Click(0, 0, Qt::ShiftModifier);
    EXPECT_EQ(editor_->RowText(1), QStringLiteral("$02 ; caf\u00E9"));
    EXPECT_EQ(edits_, 3);
    // Each edit is one change undo takes back.
    editor_->undo();
    editor_->undo();
    EXPECT_EQ(editor_->RowText(1), QStringLiteral("\t0011B ; \U0001F389"));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join("\n").toStdString();
}

}  // namespace
}  // namespace blinkcheck
