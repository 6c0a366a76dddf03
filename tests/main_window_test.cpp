#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChartWindow.h"
#include "DropDownComboBox.h"
#include "ErrorReport.h"
#include "ExportDialogs.h"
#include "FileDialogs.h"
#include "Memo.h"
#include "PaintBox.h"
#include "PatternFile.h"
#include "PictureTray.h"
#include "UBlink.h"
#include "Unit1.h"
#include "default_text.h"
#include "temp_folder.h"
#include "uSetting.h"

namespace blinkcheck {
namespace {

using blinkcheck::testing::FileExists;
using blinkcheck::testing::ReadBytes;
using blinkcheck::testing::TempFolder;
using blinkcheck::testing::WriteBytes;

std::vector<int> Steps(const PlaybackState& s)
{
    return {s.Pattern.begin(), s.Pattern.end()};
}

QRgb PixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

// A window started as the program starts it, with the settings in a private folder, the
// file dialogs answered from a queue and the error reports collected.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseSettingsFile(Folder / "blinkcheck.sys");
        SetErrorReporter([this](QWidget*, const QString& text) { Reports.append(text); });
        SetFileDialogRunner([this](QWidget*, const FileDialogRequest& request) {
            Requests.push_back(request);
            std::optional<QString> answer;
            if (!Answers.empty()) {
                answer = Answers.front();
                Answers.pop_front();
            }
            return answer;
        });
    }

    void TearDown() override
    {
        Quit();
        SetErrorReporter({});
        SetFileDialogRunner({});
        ResetSettings();
    }

    // Creates and shows the window and waits until its first show has started the display.
    TForm1& Start()
    {
        Form = std::make_unique<TForm1>();
        Form->show();
        EXPECT_TRUE(QTest::qWaitFor([] { return FirstShowDone(); }, 5000));
        return *Form;
    }

    // Ends the run as the program does: the window goes, then the units finish.
    void Quit()
    {
        Form.reset();
        FinalizeBlink();
        FinalizeSettings();
    }

    TForm1& Restart()
    {
        Quit();
        return Start();
    }

    void RememberFile(const std::string& path, std::string_view bytes)
    {
        WriteBytes(path, bytes);
        WriteSetting("SaveFileName", path);
    }

    QString Path(const char* name) const { return QString::fromStdString(Folder / name); }

    QTabBar* TabBar() const { return Form->PageControl1->findChild<QTabBar*>(); }

    // The user brings tab `index` to the front with a click on it.
    void ClickTab(int index)
    {
        QTest::mouseClick(TabBar(), Qt::LeftButton, {}, TabBar()->tabRect(index).center());
    }

    // The user opens the selector's list from the keyboard.
    void OpenSelector()
    {
        QTest::keyClick(Form->ComboBox2, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Form->ComboBox2->view()->isVisible(); }));
    }

    // The user opens the selector and picks entry `index` with the keyboard.
    void PickEntry(int index)
    {
        OpenSelector();
        QAbstractItemView* list = Form->ComboBox2->view();
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
    }

    QStringList SelectorTexts() const
    {
        QStringList texts;
        for (int i = 0; i < Form->ComboBox2->count(); ++i) {
            texts.append(Form->ComboBox2->itemText(i));
        }
        return texts;
    }

    QList<int> SelectorLines() const
    {
        QList<int> lines;
        for (int i = 0; i < Form->ComboBox2->count(); ++i) {
            lines.append(Form->ComboBox2->itemData(i).toInt());
        }
        return lines;
    }

    TempFolder Folder;
    QStringList Reports;
    std::deque<std::optional<QString>> Answers;
    std::vector<FileDialogRequest> Requests;
    std::unique_ptr<TForm1> Form;
};

TEST_F(MainWindowTest, FirstStartShowsDefaultTextAndPlaysFirstPattern)
{
    TForm1& form = Start();

    EXPECT_EQ(form.Memo1->Text(), TForm1::DefaultPatternText());
    const MemoLines rows(*form.Memo1);
    ASSERT_EQ(rows.Count(), static_cast<int>(testdata::DefaultTextLines.size()));
    for (int i = 0; i < rows.Count(); ++i) {
        EXPECT_EQ(rows.Line(i), testdata::DefaultTextLines[static_cast<std::size_t>(i)])
            << "row " << i;
    }

    EXPECT_EQ(form.PageControl1->currentWidget(), form.Disp);
    EXPECT_EQ(SelectorTexts(),
              QStringList({QStringLiteral("4ミヅレカ標準"), QStringLiteral("4-２灯２滅"),
                           QStringLiteral("6-4灯2滅"), QStringLiteral("2ミヅレカ標準２回路")}));
    EXPECT_EQ(SelectorLines(), QList<int>({1, 17, 31, 47}));
    EXPECT_EQ(form.ComboBox2->currentIndex(), 0);
    EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("4ミヅレカ標準"));

    EXPECT_EQ(Playback().LampCount, 4);
    ASSERT_EQ(Playback().Pattern.size(), 34u);
    EXPECT_EQ(Steps(Playback()).front(), 14);
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join('\n').toStdString();
}

TEST_F(MainWindowTest, TickDrawsLampRowOverWindowColour)
{
    TForm1& form = Start();
    form.Timer1Timer(&form);

    const QImage& row = form.PaintBox1->BackingImage();
    const QRgb window = form.palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    const QImage unlit = form.BlendBMP1->BMP1().Image();
    ASSERT_EQ(unlit.size(), QSize(68, 112));
    ASSERT_EQ(row.width(), 809);
    const int lampTop = 1;
    struct Case {
        const char* name;
        int x;
        int y;
        QRgb expected;
    };
    const Case cases[] = {
        {"top row above the lamps keeps the window colour", 5, 0, window},
        {"strip below the lamps keeps the window colour", 5, lampTop + 112, window},
        {"picture background of the first lamp", 0, lampTop, 0x0000FFu},
        {"picture background of the last, cut-off lamp", 808, lampTop, 0x0000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PixelAt(row, c.x, c.y), c.expected);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.PaintBox1->ShownFrames() > 0; }, 2000));
}

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThem)
{
    TForm1& form = Start();
    EXPECT_EQ(form.Disp->size(), TForm1::kDesignPageSize);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ミヅレカ　点滅器パターン確認"));
    EXPECT_EQ(form.PageControl1->tabText(0), QStringLiteral("Disp"));
    EXPECT_EQ(form.PageControl1->tabText(1), QStringLiteral("設定"));

    struct Case {
        const char* name;
        QRect placement;
        bool visible;
    };
    const Case cases[] = {
        {"TrackBar1", {0, 0, 809, 40}, true},    {"PaintBox1", {0, 40, 809, 154}, true},
        {"BlendBMP1", {12, 48, 68, 112}, false}, {"ComboBox2", {3, 166, 155, 20}, true},
        {"Label1", {182, 166, 60, 12}, true},    {"TrackBar2", {249, 164, 150, 23}, true},
        {"Memo1", {15, 2, 289, 194}, true},      {"PaintBox2", {432, 9, 105, 105}, true},
        {"Button1", {729, 8, 75, 25}, true},     {"Button2", {730, 49, 75, 25}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.placement);
        EXPECT_EQ(control->isVisibleTo(control->parentWidget()), c.visible);
    }

    // Memo1 and the lamp row follow the window; the controls at fixed places stay.
    form.resize(form.size() + QSize(100, 50));
    ClickTab(1);
    EXPECT_EQ(form.Memo1->geometry(), QRect(15, 2, 389, 244));
    ClickTab(0);
    EXPECT_EQ(form.PaintBox1->geometry(), QRect(0, 40, 909, 204));
    EXPECT_EQ(form.ComboBox2->geometry(), QRect(3, 166, 155, 20));
}

TEST_F(MainWindowTest, ControlSettings)
{
    TForm1& form = Start();
    struct Bar {
        const char* name;
        QSlider* bar;
        int max;
        int position;
        int pageStep;
        QString hint;
    };
    const Bar bars[] = {
        {"speed", form.TrackBar1, 1000, 300, 20, QStringLiteral("速度")},
        {"afterglow", form.TrackBar2, 90, 50, 2, QStringLiteral("電球の残光具合の程度")},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.bar->minimum(), 0);
        EXPECT_EQ(b.bar->maximum(), b.max);
        EXPECT_EQ(b.bar->value(), b.position);
        EXPECT_EQ(b.bar->singleStep(), 10);
        EXPECT_EQ(b.bar->pageStep(), b.pageStep);
        EXPECT_EQ(b.bar->tickInterval(), 10);
        EXPECT_EQ(b.bar->tickPosition(), QSlider::TicksBelow);
        EXPECT_EQ(b.bar->toolTip(), b.hint);
    }
    EXPECT_EQ(form.Label1->text(), QStringLiteral("消灯時残光"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("保存"));
    EXPECT_EQ(form.Button2->text(), QStringLiteral("読込"));
    EXPECT_TRUE(form.ComboBox2->isEditable());
    EXPECT_EQ(form.ComboBox2->maxVisibleItems(), 8);
    EXPECT_EQ(form.BlendBMP1->BlendRatio(), 0);
    EXPECT_EQ(form.BlendBMP1->TransparentColor(), 0x00FF0000u);
    EXPECT_FALSE(form.BlendBMP1->Transparent());
    EXPECT_TRUE(form.BlendBMP1->CanBlend());
    EXPECT_EQ(form.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // The Windows font names are drawn with the installed IPA fonts, 12 pixels high.
    EXPECT_EQ(QFontInfo(form.font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QFontInfo(form.Memo1->font()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(form.Memo1->font()).pixelSize(), 12);
}

TEST_F(MainWindowTest, TabKeyWalksEachPageInLayoutOrder)
{
    TForm1& form = Start();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const auto walk = [](QWidget* first, std::vector<QWidget*> expected) {
        first->setFocus();
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == next || (focus != nullptr && focus->parentWidget() == next))
                << "expected " << next->objectName().toStdString() << ", got "
                << (focus ? focus->objectName().toStdString() : "nothing");
        }
    };
    walk(form.TrackBar1, {form.ComboBox2, form.TrackBar2});

    ClickTab(1);
    const QString text = form.Memo1->Text();
    walk(form.Memo1, {form.Button1, form.Button2});
    EXPECT_EQ(form.Memo1->Text(), text) << "TAB must not go into the text";
}

TEST_F(MainWindowTest, RememberedFileThatNoLongerExistsLeavesDefaultText)
{
    WriteSetting("SaveFileName", Folder / "gone.txt");
    TForm1& form = Start();
    EXPECT_EQ(form.Memo1->Text(), TForm1::DefaultPatternText());
    EXPECT_EQ(Playback().LampCount, 4);
    EXPECT_TRUE(Reports.isEmpty());
}

TEST_F(MainWindowTest, RememberedFileTooLargeIsReportedAndDefaultTextStays)
{
    const std::string big = Folder / "big.txt";
    WriteBytes(big, "*1big\r\n");
    std::filesystem::resize_file(big, MaxPatternFileSize + 1);
    WriteSetting("SaveFileName", big);
    TForm1& form = Start();
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].contains(QString::fromStdString(big))) << Reports[0].toStdString();
    EXPECT_EQ(form.Memo1->Text(), TForm1::DefaultPatternText());
    EXPECT_EQ(Playback().LampCount, 4) << "the display starts all the same";
}

TEST_F(MainWindowTest, EditingThenOpeningSelectorListsNewTitlesAndPickPlaysAtOnce)
{
    TForm1& form = Start();
    form.Memo1->SetText(QStringLiteral("*3alpha\n1B\n\n*5ベータ\n10B\n100B\n"));

    OpenSelector();
    EXPECT_EQ(SelectorTexts(), QStringList({QStringLiteral("3alpha"), QStringLiteral("5ベータ")}));
    EXPECT_EQ(SelectorLines(), QList<int>({0, 3}));
    EXPECT_EQ(form.ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("4ミヅレカ標準"));
    EXPECT_EQ(Playback().LampCount, 4) << "opening the list compiles nothing";
    form.ComboBox2->hidePopup();

    PickEntry(1);
    EXPECT_EQ(Playback().LampCount, 5);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({2, 4}));
    EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("5ベータ"));
}

TEST_F(MainWindowTest, ListClosedWithoutPickLeavesNothingSelectedForTabSwitches)
{
    TForm1& form = Start();
    OpenSelector();
    QTest::keyClick(form.ComboBox2->view(), Qt::Key_Escape);
    form.Memo1->SetText(QStringLiteral("\n*1other\n1B"));
    ClickTab(1);
    ClickTab(0);
    EXPECT_EQ(Playback().LampCount, 4);
    EXPECT_EQ(Playback().Pattern.size(), 34u);
}

// With the keyboard focus in the selector, as after a click on its arrow, the list taking
// the focus and the focus moving on must not select the entry named by the edit text.
TEST_F(MainWindowTest, FocusedSelectorSelectsNothingUntilPicked)
{
    struct Case {
        const char* name;
        std::function<void(TForm1&)> afterClose;
    };
    const std::vector<Case> cases = {
        {"list opened and closed", [](TForm1&) {}},
        {"TAB to the next control",
         [](TForm1&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
        {"settings tab brought to the front", [this](TForm1&) { ClickTab(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& form = Restart();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The selector's text names the first title of the new text.
        form.Memo1->SetText(QStringLiteral("*4ミヅレカ標準\n3"));
        form.ComboBox2->setFocus();
        OpenSelector();
        EXPECT_EQ(form.ComboBox2->currentIndex(), -1) << "opening the list";
        QTest::keyClick(form.ComboBox2->view(), Qt::Key_Escape);
        c.afterClose(form);
        EXPECT_EQ(form.ComboBox2->currentIndex(), -1);
        EXPECT_EQ(Playback().Pattern.size(), 34u) << "nothing compiled";
    }
}

TEST_F(MainWindowTest, TypingInSelectorDropsItsSelection)
{
    TForm1& form = Start();
    form.ComboBox2->lineEdit()->selectAll();
    QTest::keyClicks(form.ComboBox2->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(form.ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("x"));
}

// Each way the user brings the other tab to the front compiles the selected entry again;
// the text is changed before each switch so that every compile shows.
TEST_F(MainWindowTest, EveryUserTabSwitchCompilesSelectedEntry)
{
    TForm1& form = Start();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case {
        const char* name;
        std::function<void()> action;
        QWidget* front;
    };
    const std::vector<Case> cases = {
        {"click on the settings tab", [this] { ClickTab(1); }, form.TabSheet1},
        {"click on the display tab", [this] { ClickTab(0); }, form.Disp},
        {"arrow key on the focused tab row",
         [this] {
             TabBar()->setFocus();
             QTest::keyClick(TabBar(), Qt::Key_Right);
         },
         form.TabSheet1},
        {"Ctrl+Tab from the editor",
         [&form] { QTest::keyClick(form.Memo1, Qt::Key_Tab, Qt::ControlModifier); }, form.Disp},
        {"Ctrl+Shift+Tab from a slider",
         [&form] {
             QTest::keyClick(form.TrackBar1, Qt::Key_Backtab,
                             Qt::ControlModifier | Qt::ShiftModifier);
         },
         form.TabSheet1},
    };
    int step = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selected entry remembers the title on row 1.
        form.Memo1->SetText(QStringLiteral("\n*4ミヅレカ標準\n%1").arg(step));
        c.action();
        EXPECT_EQ(form.PageControl1->currentWidget(), c.front);
        EXPECT_EQ(Steps(Playback()), std::vector<int>({step}));
        ++step;
    }
}

TEST_F(MainWindowTest, TabSwitchFromCodeCompilesNothing)
{
    TForm1& form = Start();
    form.Memo1->SetText(QStringLiteral("\n*2x\n3"));
    form.SetActivePage(form.TabSheet1);
    form.SetActivePage(form.Disp);
    EXPECT_EQ(Playback().Pattern.size(), 34u);
}

TEST_F(MainWindowTest, EditedStepsOfSelectedPatternPlayAfterTabSwitch)
{
    TForm1& form = Start();
    ClickTab(1);
    QTextCursor cursor = form.Memo1->document()->find(QStringLiteral("1110B"));
    ASSERT_FALSE(cursor.isNull());
    cursor.insertText(QStringLiteral("0001B"));
    ClickTab(0);
    EXPECT_EQ(Steps(Playback()).front(), 1);
    EXPECT_EQ(Playback().Pattern.size(), 34u);
}

// Edits far from the selected pattern, before and after it, in a long library: a tab switch
// compiles from the index of the last refresh, and the next refresh lists the titles where
// the edited rows put them.
TEST_F(MainWindowTest, EditFarFromSelectedPatternKeepsItsStepsAndShiftsTitleIndices)
{
    TForm1& form = Start();
    QString library = QStringLiteral("; ") + QStringLiteral("long comment ").repeated(40);
    for (int i = 0; i < 200; ++i) {
        library += QStringLiteral("\n*8p%1\n%1\n; end of p%1").arg(i);
    }
    form.Memo1->SetText(library);
    PickEntry(150);
    const int titleRow = SelectorLines().at(150);
    ASSERT_EQ(form.Memo1->DisplayRows().at(titleRow), QStringLiteral("*8p150"));
    EXPECT_EQ(Steps(Playback()), std::vector<int>({150}));

    // The rows' titles as the selector must list them after a refresh.
    auto titleRows = [&form] {
        QList<int> rows;
        const QStringList shown = form.Memo1->DisplayRows();
        for (int i = 0; i < shown.size(); ++i) {
            if (shown[i].startsWith(QLatin1Char('*'))) rows.append(i);
        }
        return rows;
    };
    ClickTab(1);
    QTextCursor cursor(form.Memo1->document());
    cursor.insertText(QStringLiteral("; a new first line\n"));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n*8late\n99"));
    QTextCursor after = form.Memo1->document()->find(QStringLiteral("*8p190"));
    after.movePosition(QTextCursor::NextBlock);
    after.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    after.insertText(QStringLiteral("77"));
    ClickTab(0);
    // The title moved one row down, the first title at or after its old row is still its.
    EXPECT_EQ(Steps(Playback()), std::vector<int>({150}));
    EXPECT_EQ(SelectorLines().at(150), titleRow);

    OpenSelector();
    form.ComboBox2->hidePopup();
    EXPECT_EQ(form.ComboBox2->count(), 201);
    EXPECT_EQ(SelectorLines(), titleRows());
    EXPECT_EQ(SelectorLines().at(150), titleRow + 1);

    // More text in the wrapped comment at the top adds rows before every title.
    ClickTab(1);
    cursor.setPosition(form.Memo1->document()->findBlockByNumber(1).position() + 3);
    cursor.insertText(QStringLiteral("wider ").repeated(60));
    ClickTab(0);
    PickEntry(150);
    EXPECT_EQ(SelectorLines(), titleRows());
    EXPECT_GT(SelectorLines().at(150), titleRow + 1);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({150}));
    PickEntry(190);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({77}));
    PickEntry(200);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({99}));
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join('\n').toStdString();
}

TEST_F(MainWindowTest, TextWithoutTitlesCompilesNothingAndLampsStayDark)
{
    RememberFile(Folder / "plain.txt", "just words\r\n1B\r\n");
    TForm1& form = Start();
    EXPECT_EQ(form.ComboBox2->count(), 0);
    EXPECT_EQ(form.ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("ComboBox1"));
    EXPECT_TRUE(Playback().Pattern.empty());
    EXPECT_EQ(Playback().LampCount, 2);
    EXPECT_TRUE(Reports.isEmpty());

    form.Timer1Timer(&form);
    const QImage lamp = form.PaintBox1->BackingImage().copy(0, 1, 68, 112);
    EXPECT_EQ(lamp, form.BlendBMP1->BMP1().Image()) << "the first lamp shows the unlit bulb";
}

// A comment wider than the editor wraps; its continuation row is read as a line of its own.
// The rows follow the editor's width also while the settings tab is hidden, and rows far
// below the visible part count as well.
TEST_F(MainWindowTest, WrappedCommentContinuationThatStartsWithNumberAddsStep)
{
    TForm1& form = Start();
    QString filler;
    for (int i = 0; i < 200; ++i) {
        filler += QStringLiteral("filler\n");
    }
    QString text;
    for (int width = 1; width < 300; ++width) {
        text = filler + QStringLiteral("*2wrap\n1B\n;") + QString(width, QLatin1Char('c')) +
               QStringLiteral(" 3B");
        form.Memo1->SetText(text);
        if (form.Memo1->DisplayRows().size() == 204) {
            break;
        }
    }
    ASSERT_EQ(form.Memo1->DisplayRows().size(), 204);
    EXPECT_EQ(form.Memo1->DisplayRows().constLast(), QStringLiteral("3B"));

    PickEntry(0);
    EXPECT_EQ(SelectorLines(), QList<int>({200}));
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1, 3}));

    form.resize(form.width() + 300, form.height());
    PickEntry(0);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1}));
}

// The rows the compiler reads are the rows the editor lays out on screen.
TEST_F(MainWindowTest, DisplayRowsMatchWhatTheEditorShows)
{
    TForm1& form = Start();
    ClickTab(1);
    form.Memo1->SetText(QStringLiteral("short\n") + QString(400, QChar(u'あ')) +
                        QStringLiteral("\n") + QStringLiteral("word ").repeated(60));
    QApplication::processEvents();
    int shown = 0;
    for (QTextBlock block = form.Memo1->document()->begin(); block.isValid();
         block = block.next()) {
        form.Memo1->document()->documentLayout()->blockBoundingRect(block);
        shown += block.layout()->lineCount();
    }
    EXPECT_GT(shown, 3);
    EXPECT_EQ(form.Memo1->DisplayRows().size(), shown);
}

TEST_F(MainWindowTest, DisplayRowsLeaveOutOnlyAnEmptyLastRow)
{
    TForm1& form = Start();
    struct Case {
        const char* name;
        QString text;
        QStringList rows;
    };
    const Case cases[] = {
        {"empty text has no rows", QString(), {}},
        {"final line break adds no row", QStringLiteral("a\n"), {QStringLiteral("a")}},
        {"empty lines inside count",
         QStringLiteral("a\n\nb"),
         {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"only the very last empty row goes",
         QStringLiteral("a\n\n"),
         {QStringLiteral("a"), QString()}},
        {"TAB stays in the row", QStringLiteral("1B\t;x"), {QStringLiteral("1B\t;x")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.Memo1->SetText(c.text);
        EXPECT_EQ(form.Memo1->DisplayRows(), c.rows);
        EXPECT_EQ(form.Memo1->Text(), c.text);
    }
}

TEST_F(MainWindowTest, LineBreaksTypedOrPastedAreRealLineBreaks)
{
    TForm1& form = Start();
    ClickTab(1);
    form.Memo1->SetText(QString());
    form.Memo1->setFocus();
    QTest::keyClicks(form.Memo1, QStringLiteral("1B"));
    QTest::keyClick(form.Memo1, Qt::Key_Return, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("2B") + QChar(QChar::LineSeparator) +
                                          QStringLiteral("3B"));
    form.Memo1->paste();
    EXPECT_EQ(form.Memo1->Text(), QStringLiteral("1B\n2B\n3B"));
    EXPECT_EQ(form.Memo1->document()->blockCount(), 3);
}

TEST_F(MainWindowTest, BadFirstTitleIsReportedAtStartAndOnEachTabSwitchUntilMended)
{
    RememberFile(Folder / "bad.txt",
                 "\r\n*A\x83"
                 "e\x83X\x83g\r\n1B\r\n");  // *Aテスト
    TForm1& form = Start();
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].startsWith(QStringLiteral("2 行目のタイトルに回路数がありません")))
        << Reports[0].toStdString();
    EXPECT_TRUE(Reports[0].contains(QStringLiteral("「*Aテスト」"))) << Reports[0].toStdString();
    EXPECT_EQ(form.PageControl1->currentWidget(), form.Disp);
    EXPECT_TRUE(Playback().Pattern.empty());
    EXPECT_EQ(Playback().LampCount, 2);

    ClickTab(1);
    EXPECT_EQ(Reports.size(), 2);
    ClickTab(0);
    EXPECT_EQ(Reports.size(), 3);

    ClickTab(1);
    form.Memo1->SetText(QStringLiteral("\n*3テスト\n1B"));
    ClickTab(0);
    EXPECT_EQ(Reports.size(), 4) << "the switch to the settings tab still reported";
    EXPECT_EQ(Playback().LampCount, 3);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1}));
}

// After a failed compile the lamp row goes on with the pattern that compiled last; the
// exports take that one, named without its circuit digit, and say so.
TEST_F(MainWindowTest, ExportAndChartAfterAFailedCompileTakeThePlayingPattern)
{
    TForm1& form = Start();
    const aByte standard = Playback().Pattern;
    form.Memo1->SetText(TForm1::DefaultPatternText() + QStringLiteral("\n*X bad\n1B"));
    PickEntry(4);
    ASSERT_EQ(Reports.size(), 1);
    ASSERT_EQ(form.ComboBox2->currentText(), QStringLiteral("X bad"));

    const PlayingPattern playing = form.PlayingNow();
    EXPECT_EQ(playing.Title, QStringLiteral("ミヅレカ標準"));
    EXPECT_EQ(playing.Pattern, standard);
    EXPECT_EQ(playing.LampCount, 4);

    Answers.push_back(std::nullopt);
    SaveAnimation(&form, playing);
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].FileName, QStringLiteral("ミヅレカ標準.gif"));
    EXPECT_TRUE(Requests[0].Note.contains(QStringLiteral("再生中のパターン「ミヅレカ標準」")))
        << Requests[0].Note.toStdString();

    ShowTimingChart(&form, playing);
    auto* chart = form.findChild<ChartWindow*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->windowTitle().contains(QStringLiteral("「ミヅレカ標準」")))
        << chart->windowTitle().toStdString();
    const ChartLayout layout = LayoutChart(standard.size(), 4);
    EXPECT_EQ(chart->Chart().size(), QSize(layout.Width, layout.Height));
    chart->close();
    EXPECT_EQ(Reports.size(), 1) << Reports.join('\n').toStdString();
}

// A pattern that never compiled has nothing playing: the export repeats the compile's own
// message, naming the failing line, and never claims the pattern has no steps.
TEST_F(MainWindowTest, ExportBeforeAnyPatternCompiledRepeatsTheCompileError)
{
    RememberFile(Folder / "loop.txt", "*4 loop\r\nLOOP 123456789H\r\n1B\r\nEND\r\n");
    TForm1& form = Start();
    ASSERT_EQ(Reports.size(), 1);
    try {
        form.PlayingNow();
        ADD_FAILURE() << "nothing compiled, yet there is a pattern to export";
    } catch (const WrappedRowError& error) {
        EXPECT_EQ(ErrorText(error), Reports[0]);
        EXPECT_TRUE(ErrorText(error).startsWith(QStringLiteral("2 行目の LOOP")))
            << Reports[0].toStdString();
    }
}

TEST_F(MainWindowTest, SavedTextComesBackAfterRestart)
{
    TForm1& form = Start();
    const QString text = QStringLiteral("*2テスト\n01B\n10B");
    form.Memo1->SetText(text);
    Answers.push_back(Path("mine"));
    form.Button1Click();

    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Kind, FileDialogRequest::Mode::Save);
    EXPECT_EQ(Requests[0].FileName, QString());
    EXPECT_EQ(NameFiltersFromPairs(Requests[0].Filter),
              QStringList({QStringLiteral("パターンファイル (*.txt)"),
                           QStringLiteral("すべてのファイル (*)")}));
    EXPECT_EQ(Requests[0].DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(form.SaveDialog1.FileName, Path("mine.txt"));
    EXPECT_EQ(ReadBytes(Folder / "mine.txt"),
              "*2\x83"
              "e\x83X\x83g\r\n01B\r\n10B");
    EXPECT_EQ(ReadSetting("SaveFileName"), Folder / "mine.txt");
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join('\n').toStdString();

    TForm1& again = Restart();
    EXPECT_EQ(again.Memo1->Text(), text);
    EXPECT_EQ(again.SaveDialog1.FileName, QString()) << "a new run offers no name yet";
    EXPECT_EQ(Playback().LampCount, 2);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1, 2}));

    // Both dialogs open in the remembered file's folder, captioned with their action.
    Answers.push_back(std::nullopt);
    again.Button1Click();
    Answers.push_back(std::nullopt);
    again.Button2Click();
    ASSERT_EQ(Requests.size(), 3u);
    for (const FileDialogRequest& request : {Requests[1], Requests[2]}) {
        EXPECT_EQ(request.Folder, QFileInfo(Path("mine.txt")).absolutePath());
        EXPECT_TRUE(request.Title.startsWith(QStringLiteral("パターンファイルを")))
            << request.Title.toStdString();
    }
}

TEST_F(MainWindowTest, SaveDialogKeepsChosenNameAndLoadStartsFromIt)
{
    TForm1& form = Start();
    Answers.push_back(Path("first.txt"));
    form.Button1Click();
    WriteBytes(Folder / "other.txt", "*1a\r1B\n2B\r\n");
    Answers.push_back(Path("other.txt"));
    form.Button2Click();
    Answers.push_back(std::nullopt);
    form.Button1Click();

    ASSERT_EQ(Requests.size(), 3u);
    EXPECT_EQ(Requests[1].Kind, FileDialogRequest::Mode::Open);
    EXPECT_EQ(Requests[1].FileName, Path("first.txt"));
    EXPECT_EQ(Requests[1].Filter, Requests[0].Filter);
    EXPECT_EQ(Requests[2].FileName, Path("first.txt")) << "loading does not change the name";
    EXPECT_EQ(form.Memo1->Text(), QStringLiteral("*1a\n1B\n2B\n"));
    EXPECT_EQ(Playback().LampCount, 4) << "loading compiles nothing";
}

TEST_F(MainWindowTest, LoadDoesNotChangeRememberedFile)
{
    TForm1& form = Start();
    form.Memo1->SetText(QStringLiteral("*1saved"));
    Answers.push_back(Path("saved.txt"));
    form.Button1Click();
    WriteBytes(Folder / "loaded.txt", "*1loaded");
    Answers.push_back(Path("loaded.txt"));
    form.Button2Click();
    EXPECT_EQ(form.Memo1->Text(), QStringLiteral("*1loaded"));

    TForm1& again = Restart();
    EXPECT_EQ(again.Memo1->Text(), QStringLiteral("*1saved"));
}

TEST_F(MainWindowTest, CancellingEitherDialogChangesNothing)
{
    TForm1& form = Start();
    Answers = {std::nullopt, std::nullopt};
    form.Button1Click();
    form.Button2Click();
    EXPECT_EQ(Requests.size(), 2u);
    EXPECT_EQ(form.Memo1->Text(), TForm1::DefaultPatternText());
    EXPECT_EQ(form.SaveDialog1.FileName, QString());
    EXPECT_EQ(ReadSetting("SaveFileName"), "");
    EXPECT_FALSE(SettingsDirty());
    EXPECT_TRUE(Reports.isEmpty());
}

TEST_F(MainWindowTest, SavingOverExistingFileReplacesIt)
{
    TForm1& form = Start();
    WriteBytes(Folder / "old.txt", "older and longer content\r\n");
    form.Memo1->SetText(QStringLiteral("*1new"));
    Answers.push_back(Path("old.txt"));
    form.Button1Click();
    EXPECT_EQ(ReadBytes(Folder / "old.txt"), "*1new");
    EXPECT_TRUE(Reports.isEmpty());
}

// A failed file command is reported, names where it failed, and changes nothing else.
TEST_F(MainWindowTest, FailedFileCommandsAreReportedAndChangeNothing)
{
    struct Case {
        const char* name;
        QString memoText;
        bool saving;
        QString answer;
        QString reportHas;
        QString reportSays;
        int markedLine;
    };
    const Case cases[] = {
        {"loading a file that does not exist", QStringLiteral("*1keep"), false, Path("missing.txt"),
         Path("missing.txt"),
         QStringLiteral("読み込めませんでした。\n「") + Path("missing.txt") +
             QStringLiteral("」\nファイルまたはフォルダーが見つかりません。"), -1},
        {"saving a character the file cannot store", QStringLiteral("*1a\n1B\n2B 😀"), true,
         Path("emoji.txt"), Path("emoji.txt"),
         QStringLiteral("3 行目の文字「😀」（U+1F600）は、\nShift-JIS のファイルに保存できません。\n"
                        "「2B 😀」"),
         2},
        {"saving into a folder that does not exist", QStringLiteral("*1a"), true,
         Path("nowhere/x.txt"), Path("nowhere/x.txt"),
         QStringLiteral("保存できませんでした。\n「") + Path("nowhere/x.txt") +
             QStringLiteral("」\nファイルまたはフォルダーが見つかりません。"), -1},
    };
    TForm1& form = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reports.clear();
        form.Memo1->SetText(c.memoText);
        Answers.push_back(c.answer);
        if (c.saving) {
            form.Button1Click();
        } else {
            form.Button2Click();
        }
        ASSERT_EQ(Reports.size(), 1);
        EXPECT_TRUE(Reports[0].contains(c.reportHas)) << Reports[0].toStdString();
        EXPECT_TRUE(Reports[0].contains(c.reportSays)) << Reports[0].toStdString();
        EXPECT_EQ(form.Memo1->MarkedLine(), c.markedLine);
        EXPECT_EQ(form.Memo1->Text(), c.memoText);
        EXPECT_FALSE(FileExists(QFile::encodeName(c.answer).toStdString()));
        EXPECT_EQ(ReadSetting("SaveFileName"), "");
    }
}

TEST_F(MainWindowTest, ErrorReportIsModalBoxWithErrorIconAndTheWindowsCaption)
{
    SetErrorReporter({});
    TForm1& form = Start();
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool answered = false;
    QTimer::singleShot(0, &form, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answered = true;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->accept();
    });
    form.Memo1->SetText(QStringLiteral("\n*xテスト\n1B"));
    form.ComboBox2->setCurrentIndex(0);
    form.ComboBox2Click();
    EXPECT_TRUE(answered);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(title, form.windowTitle());
    EXPECT_TRUE(text.startsWith(QStringLiteral("2 行目のタイトルに回路数がありません")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("「*xテスト」"))) << text.toStdString();
}

TEST_F(MainWindowTest, FrameTimerDrivesTheWindowEvery22Milliseconds)
{
    TForm1& form = Start();
    TDataModule1 module(&form);
    EXPECT_EQ(module.Timer1->interval(), 22);
    EXPECT_EQ(module.Timer1->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(module.Timer1->isActive());
    const std::uint32_t before = Playback().LastStepTick;
    form.TrackBar1->setValue(0);  // a step on every tick
    EXPECT_TRUE(QTest::qWaitFor([&] { return Playback().LastStepTick != before; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.PaintBox1->ShownFrames() > 0; }, 2000));
}

TEST(FileDialogsTest, FilterPairsAndDefaultSuffix)
{
    EXPECT_EQ(NameFiltersFromPairs(QStringLiteral("*.txt|*.txt")),
              QStringList({QStringLiteral("*.txt")}));
    EXPECT_EQ(NameFiltersFromPairs(QStringLiteral("Text|*.txt;*.pat|All|*")),
              QStringList({QStringLiteral("Text (*.txt *.pat)"), QStringLiteral("All (*)")}));

    struct Case {
        const char* name;
        QString typed;
        QString saved;
    };
    const Case cases[] = {
        {"name without suffix gets .txt", QStringLiteral("/d/a"), QStringLiteral("/d/a.txt")},
        {"name with a suffix keeps it", QStringLiteral("/d/a.pat"), QStringLiteral("/d/a.pat")},
        {"dot in a folder is no suffix", QStringLiteral("/d.x/a"), QStringLiteral("/d.x/a.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithDefaultExt(c.typed, QStringLiteral("txt")), c.saved);
    }
}

// The line of the editor marked after a failed compile: its paragraph, or -1.
int MarkedParagraph(const TMemo& memo)
{
    const QList<QTextEdit::ExtraSelection> marks = memo.extraSelections();
    if (marks.isEmpty()) return -1;
    // One mark per row of the line, each as wide as the editor.
    const int paragraph = marks[0].cursor.block().blockNumber();
    for (const QTextEdit::ExtraSelection& mark : marks) {
        EXPECT_TRUE(mark.format.property(QTextFormat::FullWidthSelection).toBool());
        EXPECT_EQ(mark.cursor.block().blockNumber(), paragraph);
    }
    return paragraph;
}

TEST_F(MainWindowTest, FailingCompileMarksItsLineUntilEditedAndBringsItIntoView)
{
    TForm1& form = Start();
    QString text = QStringLiteral("*2good\n1B\n");
    for (int i = 0; i < 200; ++i) text += QStringLiteral("; filler\n");
    text += QStringLiteral("*Xbad\n1B");  // line 203
    form.Memo1->SetText(text);

    PickEntry(1);
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].startsWith(QStringLiteral("203 行目"))) << Reports[0].toStdString();
    EXPECT_EQ(form.PageControl1->currentWidget(), form.Disp) << "the tab stays";
    EXPECT_EQ(MarkedParagraph(*form.Memo1), 202);
    EXPECT_EQ(form.Memo1->textCursor().blockNumber(), 202);
    EXPECT_EQ(form.Memo1->textCursor().positionInBlock(), 0);

    ClickTab(1);
    EXPECT_EQ(Reports.size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return form.Memo1->viewport()->rect().contains(form.Memo1->cursorRect());
    })) << "the marked line is in view on the settings tab";

    form.Memo1->setFocus();
    QTest::keyClick(form.Memo1, Qt::Key_End);
    EXPECT_EQ(MarkedParagraph(*form.Memo1), 202) << "moving the cursor keeps the mark";
    QTest::keyClicks(form.Memo1, QStringLiteral(" "));
    EXPECT_EQ(MarkedParagraph(*form.Memo1), -1) << "an edit clears the mark";
    EXPECT_EQ(form.Memo1->MarkedLine(), -1);

    ClickTab(0);  // compiles the bad title again
    EXPECT_EQ(MarkedParagraph(*form.Memo1), 202);
    PickEntry(0);
    EXPECT_EQ(Reports.size(), 3);
    EXPECT_EQ(MarkedParagraph(*form.Memo1), -1) << "a compile that succeeds clears the mark";
}

// The compiler reads wrapped rows; the message and the mark name the file's line.
TEST_F(MainWindowTest, ErrorOnWrappedContinuationRowNamesTheFileLine)
{
    TForm1& form = Start();
    // A comment that wraps so that its second row begins with "*": a title to the compiler.
    int titleRow = -1;
    QString comment;
    for (int width = 1; width < 300 && titleRow < 0; ++width) {
        comment = QStringLiteral(";") + QString(width, QLatin1Char('c')) + QStringLiteral(" *Xbad");
        form.Memo1->SetText(QStringLiteral("*2good\n1B\n") + comment + QStringLiteral("\n1B"));
        titleRow = static_cast<int>(form.Memo1->DisplayRows().indexOf(QStringLiteral("*Xbad")));
    }
    ASSERT_EQ(titleRow, 3);
    EXPECT_EQ(form.Memo1->RowPlaceOf(2).Paragraph, 2);
    EXPECT_EQ(form.Memo1->RowPlaceOf(3).Paragraph, 2);
    EXPECT_EQ(form.Memo1->RowPlaceOf(3).Segment, 1);
    EXPECT_EQ(form.Memo1->RowPlaceOf(4).Paragraph, 3);
    EXPECT_EQ(form.Memo1->RowPlaceOf(4).Segment, 0);
    EXPECT_EQ(form.Memo1->RowPlaceOf(5).Paragraph, -1);
    EXPECT_EQ(form.Memo1->RowPlaceOf(-1).Paragraph, -1);

    PickEntry(1);
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].startsWith(QStringLiteral("3 行目（折り返し 2 段目）のタイトル")))
        << Reports[0].toStdString();
    EXPECT_EQ(MarkedParagraph(*form.Memo1), 2);
    EXPECT_EQ(form.Memo1->extraSelections().size(), 2) << "both rows of the line are marked";
    EXPECT_EQ(form.Memo1->textCursor().blockNumber(), 2);
    EXPECT_EQ(form.Memo1->textCursor().positionInBlock(), comment.indexOf(QLatin1Char('*')))
        << "the cursor starts the failing row";
}

TEST_F(MainWindowTest, RowPlaceLeavesOutTheEmptyRowAfterAFinalLineBreak)
{
    TForm1& form = Start();
    form.Memo1->SetText(QStringLiteral("a\n\nb\n"));
    EXPECT_EQ(form.Memo1->RowPlaceOf(1).Paragraph, 1);
    EXPECT_EQ(form.Memo1->RowPlaceOf(2).Paragraph, 2);
    EXPECT_EQ(form.Memo1->RowPlaceOf(3).Paragraph, -1);
}

}  // namespace
}  // namespace blinkcheck
