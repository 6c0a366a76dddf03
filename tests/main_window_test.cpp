#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChartWindow.h"
#include "CheckWindow.h"
#include "ErrorReport.h"
#include "ExportDialogs.h"
#include "FileDialogs.h"
#include "FrameTimer.h"
#include "MainWindow.h"
#include "PaintArea.h"
#include "PatternEditor.h"
#include "PatternFile.h"
#include "PatternSelector.h"
#include "PictureBlender.h"
#include "SettingsStore.h"
#include "default_text.h"
#include "temp_folder.h"

namespace blinkcheck {
namespace {

using blinkcheck::testing::FileExists;
using blinkcheck::testing::ReadBytes;
using blinkcheck::testing::TempFolder;
using blinkcheck::testing::WriteBytes;

std::vector<int> Steps(const PlaybackState& s)
{
    return {s.pattern.begin(), s.pattern.end()};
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
        UseSettingsFile(folder_ / "blinkcheck.sys");
        SetErrorReporter([this](QWidget*, const QString& text) { reports_.append(text); });
        SetFileDialogRunner([this](QWidget*, const FileDialogRequest& request) {
            requests_.push_back(request);
            std::optional<QString> answer;
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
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
    MainWindow& Start()
    {
        form_ = std::make_unique<MainWindow>();
        form_->show();
        EXPECT_TRUE(QTest::qWaitFor([] { return FirstShowDone(); }, 5000));
        return *form_;
    }

    // Ends the run as the program does: the window goes, then the units finish.
    void Quit()
    {
        form_.reset();
        FinalizeMainWindow();
        FinalizeSettings();
    }

    MainWindow& Restart()
    {
        Quit();
        return Start();
    }

    void RememberFile(const std::string& path, std::string_view bytes)
    {
        WriteBytes(path, bytes);
        WriteSetting("SaveFileName", path);
    }

    QString Path(const char* name) const { return QString::fromStdString(folder_ / name); }

    QTabBar* TabBar() const { return form_->tabs->findChild<QTabBar*>(); }

    // The user brings tab `index` to the front with a click on it.
    void ClickTab(int index)
    {
        QTest::mouseClick(TabBar(), Qt::LeftButton, {}, TabBar()->tabRect(index).center());
    }

    // The user opens the selector's list from the keyboard.
    void OpenSelector()
    {
        QTest::keyClick(form_->patternSelector, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return form_->patternSelector->view()->isVisible(); }));
    }

    // The user opens the selector and picks entry `index` with the keyboard.
    void PickEntry(int index)
    {
        OpenSelector();
        QAbstractItemView* list = form_->patternSelector->view();
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
    }

    QStringList SelectorTexts() const
    {
        QStringList texts;
        for (int i = 0; i < form_->patternSelector->count(); ++i) {
            texts.append(form_->patternSelector->itemText(i));
        }
        return texts;
    }

    QList<int> SelectorLines() const
    {
        QList<int> lines;
        for (int i = 0; i < form_->patternSelector->count(); ++i) {
            lines.append(form_->patternSelector->itemData(i).toInt());
        }
        return lines;
    }

    TempFolder folder_;
    QStringList reports_;
    std::deque<std::optional<QString>> answers_;
    std::vector<FileDialogRequest> requests_;
    std::unique_ptr<MainWindow> form_;
};

TEST_F(MainWindowTest, FirstStartShowsDefaultTextAndPlaysFirstPattern)
{
    MainWindow& form = Start();

    EXPECT_EQ(form.patternEditor->Text(), MainWindow::DefaultPatternText());
    const EditorRows rows(*form.patternEditor);
    ASSERT_EQ(rows.Count(), static_cast<int>(testdata::kDefaultTextLines.size()));
    for (int i = 0; i < rows.Count(); ++i) {
        EXPECT_EQ(rows.Line(i), testdata::kDefaultTextLines[static_cast<std::size_t>(i)])
            << "row " << i;
    }

    EXPECT_EQ(form.tabs->currentWidget(), form.displayPage);
    EXPECT_EQ(SelectorTexts(),
              QStringList({QStringLiteral("4ミヅレカ標準"), QStringLiteral("4-２灯２滅"),
                           QStringLiteral("6-4灯2滅"), QStringLiteral("2ミヅレカ標準２回路")}));
    EXPECT_EQ(SelectorLines(), QList<int>({1, 17, 31, 47}));
    EXPECT_EQ(form.patternSelector->currentIndex(), 0);
    EXPECT_EQ(form.patternSelector->currentText(), QStringLiteral("4ミヅレカ標準"));

    EXPECT_EQ(Playback().lampCount, 4);
    ASSERT_EQ(Playback().pattern.size(), 34u);
    EXPECT_EQ(Steps(Playback()).front(), 14);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();
}

TEST_F(MainWindowTest, TickDrawsLampRowOverWindowColour)
{
    MainWindow& form = Start();
    form.OnFrameTick();

    const QImage& row = form.lampView->BackingImage();
    const QRgb window = form.palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    const QImage unlit = form.lampPictures->BMP1().Image();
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.lampView->ShownFrames() > 0; }, 2000));
}

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThem)
{
    MainWindow& form = Start();
    EXPECT_EQ(form.displayPage->size(), MainWindow::kDesignPageSize);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ミヅレカ　点滅器パターン確認"));
    EXPECT_EQ(form.tabs->tabText(0), QStringLiteral("Disp"));
    EXPECT_EQ(form.tabs->tabText(1), QStringLiteral("設定"));

    struct Case {
        const char* name;
        QRect placement;
        bool visible;
    };
    const Case cases[] = {
        {"speedSlider", {0, 0, 809, 40}, true},
        {"lampView", {0, 40, 809, 154}, true},
        {"lampPictures", {12, 48, 68, 112}, false},
        {"patternSelector", {3, 166, 155, 20}, true},
        {"afterglowLabel", {182, 166, 60, 12}, true},
        {"afterglowSlider", {249, 164, 150, 23}, true},
        {"patternEditor", {15, 2, 289, 194}, true},
        {"editorPagePainter", {432, 9, 105, 105}, true},
        {"saveButton", {729, 8, 75, 25}, true},
        {"loadButton", {730, 49, 75, 25}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.placement);
        EXPECT_EQ(control->isVisibleTo(control->parentWidget()), c.visible);
    }

    // patternEditor and the lamp row follow the window; the controls at fixed places stay.
    form.resize(form.size() + QSize(100, 50));
    ClickTab(1);
    EXPECT_EQ(form.patternEditor->geometry(), QRect(15, 2, 389, 244));
    ClickTab(0);
    EXPECT_EQ(form.lampView->geometry(), QRect(0, 40, 909, 204));
    EXPECT_EQ(form.patternSelector->geometry(), QRect(3, 166, 155, 20));
}

TEST_F(MainWindowTest, ControlSettings)
{
    MainWindow& form = Start();
    struct Bar {
        const char* name;
        QSlider* bar;
        int max;
        int position;
        int pageStep;
        QString hint;
    };
    const Bar bars[] = {
        {"speed", form.speedSlider, 1000, 300, 20, QStringLiteral("速度")},
        {"afterglow", form.afterglowSlider, 90, 50, 2, QStringLiteral("電球の残光具合の程度")},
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
    EXPECT_EQ(form.afterglowLabel->text(), QStringLiteral("消灯時残光"));
    EXPECT_EQ(form.saveButton->text(), QStringLiteral("保存"));
    EXPECT_EQ(form.loadButton->text(), QStringLiteral("読込"));
    EXPECT_TRUE(form.patternSelector->isEditable());
    EXPECT_EQ(form.patternSelector->maxVisibleItems(), 8);
    EXPECT_EQ(form.lampPictures->BlendRatio(), 0);
    EXPECT_EQ(form.lampPictures->TransparentColor(), 0x00FF0000u);
    EXPECT_FALSE(form.lampPictures->Transparent());
    EXPECT_TRUE(form.lampPictures->CanBlend());
    EXPECT_EQ(form.patternEditor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form.patternEditor->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // The Windows font names are drawn with the installed IPA fonts, 12 pixels high.
    EXPECT_EQ(QFontInfo(form.font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QFontInfo(form.patternEditor->font()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(form.patternEditor->font()).pixelSize(), 12);
}

TEST_F(MainWindowTest, TabKeyWalksEachPageInLayoutOrder)
{
    MainWindow& form = Start();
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
    walk(form.speedSlider, {form.patternSelector, form.afterglowSlider});

    ClickTab(1);
    const QString text = form.patternEditor->Text();
    walk(form.patternEditor, {form.saveButton, form.loadButton});
    EXPECT_EQ(form.patternEditor->Text(), text) << "TAB must not go into the text";
}

TEST_F(MainWindowTest, RememberedFileThatNoLongerExistsLeavesDefaultText)
{
    WriteSetting("SaveFileName", folder_ / "gone.txt");
    MainWindow& form = Start();
    EXPECT_EQ(form.patternEditor->Text(), MainWindow::DefaultPatternText());
    EXPECT_EQ(Playback().lampCount, 4);
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(MainWindowTest, RememberedFileTooLargeIsReportedAndDefaultTextStays)
{
    const std::string big = folder_ / "big.txt";
    WriteBytes(big, "*1big\r\n");
    std::filesystem::resize_file(big, kMaxPatternFileSize + 1);
    WriteSetting("SaveFileName", big);
    MainWindow& form = Start();
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].contains(QString::fromStdString(big))) << reports_[0].toStdString();
    EXPECT_EQ(form.patternEditor->Text(), MainWindow::DefaultPatternText());
    EXPECT_EQ(Playback().lampCount, 4) << "the display starts all the same";
}

TEST_F(MainWindowTest, EditingThenOpeningSelectorListsNewTitlesAndPickPlaysAtOnce)
{
    MainWindow& form = Start();
    form.patternEditor->SetText(QStringLiteral("*3alpha\n1B\n\n*5ベータ\n10B\n100B\n"));

    OpenSelector();
    EXPECT_EQ(SelectorTexts(), QStringList({QStringLiteral("3alpha"), QStringLiteral("5ベータ")}));
    EXPECT_EQ(SelectorLines(), QList<int>({0, 3}));
    EXPECT_EQ(form.patternSelector->currentIndex(), -1);
    EXPECT_EQ(form.patternSelector->currentText(), QStringLiteral("4ミヅレカ標準"));
    EXPECT_EQ(Playback().lampCount, 4) << "opening the list compiles nothing";
    form.patternSelector->hidePopup();

    PickEntry(1);
    EXPECT_EQ(Playback().lampCount, 5);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({2, 4}));
    EXPECT_EQ(form.patternSelector->currentText(), QStringLiteral("5ベータ"));
}

TEST_F(MainWindowTest, ListClosedWithoutPickLeavesNothingSelectedForTabSwitches)
{
    MainWindow& form = Start();
    OpenSelector();
    QTest::keyClick(form.patternSelector->view(), Qt::Key_Escape);
    form.patternEditor->SetText(QStringLiteral("\n*1other\n1B"));
    ClickTab(1);
    ClickTab(0);
    EXPECT_EQ(Playback().lampCount, 4);
    EXPECT_EQ(Playback().pattern.size(), 34u);
}

// With the keyboard focus in the selector, as after a click on its arrow, the list taking
// the focus and the focus moving on must not select the entry named by the edit text.
TEST_F(MainWindowTest, FocusedSelectorSelectsNothingUntilPicked)
{
    struct Case {
        const char* name;
        std::function<void(MainWindow&)> afterClose;
    };
    const std::vector<Case> cases = {
        {"list opened and closed", [](MainWindow&) {}},
        {"TAB to the next control",
         [](MainWindow&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
        {"settings tab brought to the front", [this](MainWindow&) { ClickTab(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& form = Restart();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The selector's text names the first title of the new text.
        form.patternEditor->SetText(QStringLiteral("*4ミヅレカ標準\n3"));
        form.patternSelector->setFocus();
        OpenSelector();
        EXPECT_EQ(form.patternSelector->currentIndex(), -1) << "opening the list";
        QTest::keyClick(form.patternSelector->view(), Qt::Key_Escape);
        c.afterClose(form);
        EXPECT_EQ(form.patternSelector->currentIndex(), -1);
        EXPECT_EQ(Playback().pattern.size(), 34u) << "nothing compiled";
    }
}

TEST_F(MainWindowTest, TypingInSelectorDropsItsSelection)
{
    MainWindow& form = Start();
    form.patternSelector->lineEdit()->selectAll();
    QTest::keyClicks(form.patternSelector->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(form.patternSelector->currentIndex(), -1);
    EXPECT_EQ(form.patternSelector->currentText(), QStringLiteral("x"));
}

// Each way the user brings the other tab to the front compiles the selected entry again;
// the text is changed before each switch so that every compile shows.
TEST_F(MainWindowTest, EveryUserTabSwitchCompilesSelectedEntry)
{
    MainWindow& form = Start();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case {
        const char* name;
        std::function<void()> action;
        QWidget* front;
    };
    const std::vector<Case> cases = {
        {"click on the settings tab", [this] { ClickTab(1); }, form.editorPage},
        {"click on the display tab", [this] { ClickTab(0); }, form.displayPage},
        {"arrow key on the focused tab row",
         [this] {
             TabBar()->setFocus();
             QTest::keyClick(TabBar(), Qt::Key_Right);
         },
         form.editorPage},
        {"Ctrl+Tab from the editor",
         [&form] { QTest::keyClick(form.patternEditor, Qt::Key_Tab, Qt::ControlModifier); },
         form.displayPage},
        {"Ctrl+Shift+Tab from a slider",
         [&form] {
             QTest::keyClick(form.speedSlider, Qt::Key_Backtab,
                             Qt::ControlModifier | Qt::ShiftModifier);
         },
         form.editorPage},
    };
    int step = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selected entry remembers the title on row 1.
        form.patternEditor->SetText(QStringLiteral("\n*4ミヅレカ標準\n%1").arg(step));
        c.action();
        EXPECT_EQ(form.tabs->currentWidget(), c.front);
        EXPECT_EQ(Steps(Playback()), std::vector<int>({step}));
        ++step;
    }
}

TEST_F(MainWindowTest, TabSwitchFromCodeCompilesNothing)
{
    MainWindow& form = Start();
    form.patternEditor->SetText(QStringLiteral("\n*2x\n3"));
    form.SetActivePage(form.editorPage);
    form.SetActivePage(form.displayPage);
    EXPECT_EQ(Playback().pattern.size(), 34u);
}

TEST_F(MainWindowTest, EditedStepsOfSelectedPatternPlayAfterTabSwitch)
{
    MainWindow& form = Start();
    ClickTab(1);
    QTextCursor cursor = form.patternEditor->document()->find(QStringLiteral("1110B"));
    ASSERT_FALSE(cursor.isNull());
    cursor.insertText(QStringLiteral("0001B"));
    ClickTab(0);
    EXPECT_EQ(Steps(Playback()).front(), 1);
    EXPECT_EQ(Playback().pattern.size(), 34u);
}

// Edits far from the selected pattern, before and after it, in a long library: a tab switch
// compiles from the index of the last refresh, and the next refresh lists the titles where
// the edited rows put them.
TEST_F(MainWindowTest, EditFarFromSelectedPatternKeepsItsStepsAndShiftsTitleIndices)
{
    MainWindow& form = Start();
    QString library = QStringLiteral("; ") + QStringLiteral("long comment ").repeated(40);
    for (int i = 0; i < 200; ++i) {
        library += QStringLiteral("\n*8p%1\n%1\n; end of p%1").arg(i);
    }
    form.patternEditor->SetText(library);
    PickEntry(150);
    const int titleRow = SelectorLines().at(150);
    ASSERT_EQ(form.patternEditor->DisplayRows().at(titleRow), QStringLiteral("*8p150"));
    EXPECT_EQ(Steps(Playback()), std::vector<int>({150}));

    // The rows' titles as the selector must list them after a refresh.
    auto titleRows = [&form] {
        QList<int> rows;
        const QStringList shown = form.patternEditor->DisplayRows();
        for (int i = 0; i < shown.size(); ++i) {
            if (shown[i].startsWith(QLatin1Char('*'))) rows.append(i);
        }
        return rows;
    };
    ClickTab(1);
    QTextCursor cursor(form.patternEditor->document());
    cursor.insertText(QStringLiteral("; a new first line\n"));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n*8late\n99"));
    QTextCursor after = form.patternEditor->document()->find(QStringLiteral("*8p190"));
    after.movePosition(QTextCursor::NextBlock);
    after.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    after.insertText(QStringLiteral("77"));
    ClickTab(0);
    // The title moved one row down, the first title at or after its old row is still its.
    EXPECT_EQ(Steps(Playback()), std::vector<int>({150}));
    EXPECT_EQ(SelectorLines().at(150), titleRow);

    OpenSelector();
    form.patternSelector->hidePopup();
    EXPECT_EQ(form.patternSelector->count(), 201);
    EXPECT_EQ(SelectorLines(), titleRows());
    EXPECT_EQ(SelectorLines().at(150), titleRow + 1);

    // More text in the wrapped comment at the top adds rows before every title.
    ClickTab(1);
    cursor.setPosition(form.patternEditor->document()->findBlockByNumber(1).position() + 3);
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
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();
}

TEST_F(MainWindowTest, TextWithoutTitlesCompilesNothingAndLampsStayDark)
{
    RememberFile(folder_ / "plain.txt", "just words\r\n1B\r\n");
    MainWindow& form = Start();
    EXPECT_EQ(form.patternSelector->count(), 0);
    EXPECT_EQ(form.patternSelector->currentIndex(), -1);
    EXPECT_EQ(form.patternSelector->currentText(), QStringLiteral("ComboBox1"));
    EXPECT_TRUE(Playback().pattern.empty());
    EXPECT_EQ(Playback().lampCount, 2);
    EXPECT_TRUE(reports_.isEmpty());

    form.OnFrameTick();
    const QImage lamp = form.lampView->BackingImage().copy(0, 1, 68, 112);
    EXPECT_EQ(lamp, form.lampPictures->BMP1().Image()) << "the first lamp shows the unlit bulb";
}

// A comment wider than the editor wraps; its continuation row is read as a line of its own.
// The rows follow the editor's width also while the settings tab is hidden, and rows far
// below the visible part count as well.
TEST_F(MainWindowTest, WrappedCommentContinuationThatStartsWithNumberAddsStep)
{
    MainWindow& form = Start();
    QString filler;
    for (int i = 0; i < 200; ++i) {
        filler += QStringLiteral("filler\n");
    }
    QString text;
    for (int width = 1; width < 300; ++width) {
        text = filler + QStringLiteral("*2wrap\n1B\n;") + QString(width, QLatin1Char('c')) +
               QStringLiteral(" 3B");
        form.patternEditor->SetText(text);
        if (form.patternEditor->DisplayRows().size() == 204) {
            break;
        }
    }
    ASSERT_EQ(form.patternEditor->DisplayRows().size(), 204);
    EXPECT_EQ(form.patternEditor->DisplayRows().constLast(), QStringLiteral("3B"));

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
    MainWindow& form = Start();
    ClickTab(1);
    form.patternEditor->SetText(QStringLiteral("short\n") + QString(400, QChar(u'あ')) +
                                QStringLiteral("\n") + QStringLiteral("word ").repeated(60));
    QApplication::processEvents();
    int shown = 0;
    for (QTextBlock block = form.patternEditor->document()->begin(); block.isValid();
         block = block.next()) {
        form.patternEditor->document()->documentLayout()->blockBoundingRect(block);
        shown += block.layout()->lineCount();
    }
    EXPECT_GT(shown, 3);
    EXPECT_EQ(form.patternEditor->DisplayRows().size(), shown);
}

TEST_F(MainWindowTest, DisplayRowsLeaveOutOnlyAnEmptyLastRow)
{
    MainWindow& form = Start();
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
        form.patternEditor->SetText(c.text);
        EXPECT_EQ(form.patternEditor->DisplayRows(), c.rows);
        EXPECT_EQ(form.patternEditor->Text(), c.text);
    }
}

TEST_F(MainWindowTest, LineBreaksTypedOrPastedAreRealLineBreaks)
{
    MainWindow& form = Start();
    ClickTab(1);
    form.patternEditor->SetText(QString());
    form.patternEditor->setFocus();
    QTest::keyClicks(form.patternEditor, QStringLiteral("1B"));
    QTest::keyClick(form.patternEditor, Qt::Key_Return, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("2B") + QChar(QChar::LineSeparator) +
                                          QStringLiteral("3B"));
    form.patternEditor->paste();
    EXPECT_EQ(form.patternEditor->Text(), QStringLiteral("1B\n2B\n3B"));
    EXPECT_EQ(form.patternEditor->document()->blockCount(), 3);
}

TEST_F(MainWindowTest, BadFirstTitleIsReportedAtStartAndOnEachTabSwitchUntilMended)
{
    RememberFile(folder_ / "bad.txt",
                 "\r\n*A\x83"
                 "e\x83X\x83g\r\n1B\r\n");  // *Aテスト
    MainWindow& form = Start();
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].startsWith(QStringLiteral("2 行目のタイトルに回路数がありません")))
        << reports_[0].toStdString();
    EXPECT_TRUE(reports_[0].contains(QStringLiteral("「*Aテスト」"))) << reports_[0].toStdString();
    EXPECT_EQ(form.tabs->currentWidget(), form.displayPage);
    EXPECT_TRUE(Playback().pattern.empty());
    EXPECT_EQ(Playback().lampCount, 2);

    ClickTab(1);
    EXPECT_EQ(reports_.size(), 2);
    ClickTab(0);
    EXPECT_EQ(reports_.size(), 3);

    ClickTab(1);
    form.patternEditor->SetText(QStringLiteral("\n*3テスト\n1B"));
    ClickTab(0);
    EXPECT_EQ(reports_.size(), 4) << "the switch to the settings tab still reported";
    EXPECT_EQ(Playback().lampCount, 3);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1}));
}

// After a failed compile the lamp row goes on with the pattern that compiled last; the
// exports take that one, named without its circuit digit, and say so.
TEST_F(MainWindowTest, ExportAndChartAfterAFailedCompileTakeThePlayingPattern)
{
    MainWindow& form = Start();
    const StepBytes standard = Playback().pattern;
    form.patternEditor->SetText(MainWindow::DefaultPatternText() + QStringLiteral("\n*X bad\n1B"));
    PickEntry(4);
    ASSERT_EQ(reports_.size(), 1);
    ASSERT_EQ(form.patternSelector->currentText(), QStringLiteral("X bad"));

    const PlayingPattern playing = form.PlayingNow();
    EXPECT_EQ(playing.title, QStringLiteral("ミヅレカ標準"));
    EXPECT_EQ(playing.pattern, standard);
    EXPECT_EQ(playing.lampCount, 4);

    answers_.push_back(std::nullopt);
    SaveAnimation(&form, playing);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].fileName, QStringLiteral("ミヅレカ標準.gif"));
    EXPECT_TRUE(requests_[0].note.contains(QStringLiteral("再生中のパターン「ミヅレカ標準」")))
        << requests_[0].note.toStdString();

    ShowTimingChart(&form, playing);
    auto* chart = form.findChild<ChartWindow*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->windowTitle().contains(QStringLiteral("「ミヅレカ標準」")))
        << chart->windowTitle().toStdString();
    const ChartLayout layout = LayoutChart(standard.size(), 4);
    EXPECT_EQ(chart->Chart().size(), QSize(layout.width, layout.height));
    chart->close();
    EXPECT_EQ(reports_.size(), 1) << reports_.join('\n').toStdString();
}

// A pattern that never compiled has nothing playing: the export repeats the compile's own
// message, naming the failing line, and never claims the pattern has no steps.
TEST_F(MainWindowTest, ExportBeforeAnyPatternCompiledRepeatsTheCompileError)
{
    RememberFile(folder_ / "loop.txt", "*4 loop\r\nLOOP 123456789H\r\n1B\r\nEND\r\n");
    MainWindow& form = Start();
    ASSERT_EQ(reports_.size(), 1);
    try {
        form.PlayingNow();
        ADD_FAILURE() << "nothing compiled, yet there is a pattern to export";
    } catch (const WrappedRowError& error) {
        EXPECT_EQ(ErrorText(error), reports_[0]);
        EXPECT_TRUE(ErrorText(error).startsWith(QStringLiteral("2 行目の LOOP")))
            << reports_[0].toStdString();
    }
}

TEST_F(MainWindowTest, SavedTextComesBackAfterRestart)
{
    MainWindow& form = Start();
    const QString text = QStringLiteral("*2テスト\n01B\n10B");
    form.patternEditor->SetText(text);
    answers_.push_back(Path("mine"));
    form.OnSaveClicked();

    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].kind, FileDialogRequest::Mode::Save);
    EXPECT_EQ(requests_[0].fileName, QString());
    EXPECT_EQ(NameFiltersFromPairs(requests_[0].filter),
              QStringList({QStringLiteral("パターンファイル (*.txt)"),
                           QStringLiteral("すべてのファイル (*)")}));
    EXPECT_EQ(requests_[0].defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(form.saveDialog.fileName, Path("mine.txt"));
    EXPECT_EQ(ReadBytes(folder_ / "mine.txt"),
              "*2\x83"
              "e\x83X\x83g\r\n01B\r\n10B");
    EXPECT_EQ(ReadSetting("SaveFileName"), folder_ / "mine.txt");
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();

    MainWindow& again = Restart();
    EXPECT_EQ(again.patternEditor->Text(), text);
    EXPECT_EQ(again.saveDialog.fileName, QString()) << "a new run offers no name yet";
    EXPECT_EQ(Playback().lampCount, 2);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1, 2}));

    // Both dialogs open in the remembered file's folder, captioned with their action.
    answers_.push_back(std::nullopt);
    again.OnSaveClicked();
    answers_.push_back(std::nullopt);
    again.OnLoadClicked();
    ASSERT_EQ(requests_.size(), 3u);
    for (const FileDialogRequest& request : {requests_[1], requests_[2]}) {
        EXPECT_EQ(request.folder, QFileInfo(Path("mine.txt")).absolutePath());
        EXPECT_TRUE(request.title.startsWith(QStringLiteral("パターンファイルを")))
            << request.title.toStdString();
    }
}

// A large remembered file goes into the editor piece by piece after the window shows: the
// first pattern plays as soon as it is whole, saving waits for the rest, and a pattern that
// runs past what has come in compiles once the whole text is there.
TEST_F(MainWindowTest, LargeFileLoadsPieceByPieceWhileTheWindowAnswers)
{
    const std::string head = "*3first\r\n001B\r\n010B\r\n*4long\r\n";
    std::string bytes = head;
    const std::string step = "0001B ; one step of a long pattern\r\n";
    while (bytes.size() < 3 * 1024 * 1024) bytes += step;
    RememberFile(folder_ / "large.txt", bytes);
    MainWindow& form = Start();

    ASSERT_TRUE(form.Loading());
    EXPECT_FALSE(form.saveButton->isEnabled());
    EXPECT_TRUE(form.patternEditor->isReadOnly());
    EXPECT_EQ(Playback().lampCount, 3);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1, 2}));

    // The long pattern is picked before it has all come in.
    form.patternSelector->setCurrentIndex(1);
    form.OnPatternPicked();
    EXPECT_EQ(Playback().lampCount, 3) << "nothing compiled from a part of the pattern";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 60000));

    EXPECT_TRUE(form.saveButton->isEnabled());
    EXPECT_FALSE(form.patternEditor->isReadOnly());
    EXPECT_EQ(Playback().lampCount, 4);
    EXPECT_EQ(Playback().pattern.size(), (bytes.size() - head.size()) / step.size());
    EXPECT_EQ(form.patternEditor->Text(),
              QString::fromStdString(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();
}

TEST_F(MainWindowTest, SaveDialogKeepsChosenNameAndLoadStartsFromIt)
{
    MainWindow& form = Start();
    answers_.push_back(Path("first.txt"));
    form.OnSaveClicked();
    WriteBytes(folder_ / "other.txt", "*1a\r1B\n2B\r\n");
    answers_.push_back(Path("other.txt"));
    form.OnLoadClicked();
    answers_.push_back(std::nullopt);
    form.OnSaveClicked();

    ASSERT_EQ(requests_.size(), 3u);
    EXPECT_EQ(requests_[1].kind, FileDialogRequest::Mode::Open);
    EXPECT_EQ(requests_[1].fileName, Path("first.txt"));
    EXPECT_EQ(requests_[1].filter, requests_[0].filter);
    EXPECT_EQ(requests_[2].fileName, Path("first.txt")) << "loading does not change the name";
    EXPECT_EQ(form.patternEditor->Text(), QStringLiteral("*1a\n1B\n2B\n"));
    EXPECT_EQ(Playback().lampCount, 4) << "loading compiles nothing";
}

TEST_F(MainWindowTest, LoadWarnsOnceOfAZeroByteAndKeepsTheWholeText)
{
    MainWindow& form = Start();
    WriteBytes(folder_ / "zero.txt", std::string("*1a\r\n1\r\nx\0y\0\r\n*2b\r\n", 19));
    answers_.push_back(Path("zero.txt"));
    form.OnLoadClicked();
    EXPECT_EQ(form.patternEditor->Text(), QString::fromUtf16(u"*1a\n1\nx\0y\0\n*2b\n", 15));
    ASSERT_EQ(reports_.size(), 1) << reports_.join('\n').toStdString();
    EXPECT_TRUE(reports_[0].contains(QStringLiteral("3 行目"))) << reports_[0].toStdString();
}

TEST_F(MainWindowTest, LoadDoesNotChangeRememberedFile)
{
    MainWindow& form = Start();
    form.patternEditor->SetText(QStringLiteral("*1saved"));
    answers_.push_back(Path("saved.txt"));
    form.OnSaveClicked();
    WriteBytes(folder_ / "loaded.txt", "*1loaded");
    answers_.push_back(Path("loaded.txt"));
    form.OnLoadClicked();
    EXPECT_EQ(form.patternEditor->Text(), QStringLiteral("*1loaded"));

    MainWindow& again = Restart();
    EXPECT_EQ(again.patternEditor->Text(), QStringLiteral("*1saved"));
}

TEST_F(MainWindowTest, CancellingEitherDialogChangesNothing)
{
    MainWindow& form = Start();
    answers_ = {std::nullopt, std::nullopt};
    form.OnSaveClicked();
    form.OnLoadClicked();
    EXPECT_EQ(requests_.size(), 2u);
    EXPECT_EQ(form.patternEditor->Text(), MainWindow::DefaultPatternText());
    EXPECT_EQ(form.saveDialog.fileName, QString());
    EXPECT_EQ(ReadSetting("SaveFileName"), "");
    EXPECT_FALSE(SettingsDirty());
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(MainWindowTest, SavingOverExistingFileReplacesIt)
{
    MainWindow& form = Start();
    WriteBytes(folder_ / "old.txt", "older and longer content\r\n");
    form.patternEditor->SetText(QStringLiteral("*1new"));
    answers_.push_back(Path("old.txt"));
    form.OnSaveClicked();
    EXPECT_EQ(ReadBytes(folder_ / "old.txt"), "*1new");
    EXPECT_TRUE(reports_.isEmpty());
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
             QStringLiteral("」\nファイルまたはフォルダーが見つかりません。"),
         -1},
        {"saving a character the file cannot store", QStringLiteral("*1a\n1B\n2B 😀"), true,
         Path("emoji.txt"), Path("emoji.txt"),
         QStringLiteral("3 行目の文字「😀」（U+1F600）は、\nShift-JIS のファイルに保存できません。\n"
                        "「2B 😀」"),
         2},
        {"saving into a folder that does not exist", QStringLiteral("*1a"), true,
         Path("nowhere/x.txt"), Path("nowhere/x.txt"),
         QStringLiteral("保存できませんでした。\n「") + Path("nowhere/x.txt") +
             QStringLiteral("」\nファイルまたはフォルダーが見つかりません。"),
         -1},
    };
    MainWindow& form = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        form.patternEditor->SetText(c.memoText);
        answers_.push_back(c.answer);
        if (c.saving) {
            form.OnSaveClicked();
        } else {
            form.OnLoadClicked();
        }
        ASSERT_EQ(reports_.size(), 1);
        EXPECT_TRUE(reports_[0].contains(c.reportHas)) << reports_[0].toStdString();
        EXPECT_TRUE(reports_[0].contains(c.reportSays)) << reports_[0].toStdString();
        EXPECT_EQ(form.patternEditor->MarkedLine(), c.markedLine);
        EXPECT_EQ(form.patternEditor->Text(), c.memoText);
        EXPECT_FALSE(FileExists(QFile::encodeName(c.answer).toStdString()));
        EXPECT_EQ(ReadSetting("SaveFileName"), "");
    }
}

TEST_F(MainWindowTest, ErrorReportIsModalBoxWithErrorIconAndTheWindowsCaption)
{
    SetErrorReporter({});
    MainWindow& form = Start();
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
    form.patternEditor->SetText(QStringLiteral("\n*xテスト\n1B"));
    form.patternSelector->setCurrentIndex(0);
    form.OnPatternPicked();
    EXPECT_TRUE(answered);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(title, form.windowTitle());
    EXPECT_TRUE(text.startsWith(QStringLiteral("2 行目のタイトルに回路数がありません")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("「*xテスト」"))) << text.toStdString();
}

TEST_F(MainWindowTest, FrameTimerDrivesTheWindowEvery22Milliseconds)
{
    MainWindow& form = Start();
    FrameTimer module(&form);
    EXPECT_EQ(module.timer->interval(), 22);
    EXPECT_EQ(module.timer->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(module.timer->isActive());
    const std::uint32_t before = Playback().lastStepTick;
    form.speedSlider->setValue(0);  // a step on every tick
    EXPECT_TRUE(QTest::qWaitFor([&] { return Playback().lastStepTick != before; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.lampView->ShownFrames() > 0; }, 2000));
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
int MarkedParagraph(const PatternEditor& editor)
{
    const QList<QTextEdit::ExtraSelection> marks = editor.extraSelections();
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
    MainWindow& form = Start();
    QString text = QStringLiteral("*2good\n1B\n");
    for (int i = 0; i < 200; ++i) text += QStringLiteral("; filler\n");
    text += QStringLiteral("*Xbad\n1B");  // line 203
    form.patternEditor->SetText(text);

    PickEntry(1);
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].startsWith(QStringLiteral("203 行目"))) << reports_[0].toStdString();
    EXPECT_EQ(form.tabs->currentWidget(), form.displayPage) << "the tab stays";
    EXPECT_EQ(MarkedParagraph(*form.patternEditor), 202);
    EXPECT_EQ(form.patternEditor->textCursor().blockNumber(), 202);
    EXPECT_EQ(form.patternEditor->textCursor().positionInBlock(), 0);

    ClickTab(1);
    EXPECT_EQ(reports_.size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return form.patternEditor->viewport()->rect().contains(form.patternEditor->cursorRect());
    })) << "the marked line is in view on the settings tab";

    form.patternEditor->setFocus();
    QTest::keyClick(form.patternEditor, Qt::Key_End);
    EXPECT_EQ(MarkedParagraph(*form.patternEditor), 202) << "moving the cursor keeps the mark";
    QTest::keyClicks(form.patternEditor, QStringLiteral(" "));
    EXPECT_EQ(MarkedParagraph(*form.patternEditor), -1) << "an edit clears the mark";
    EXPECT_EQ(form.patternEditor->MarkedLine(), -1);

    ClickTab(0);  // compiles the bad title again
    EXPECT_EQ(MarkedParagraph(*form.patternEditor), 202);
    PickEntry(0);
    EXPECT_EQ(reports_.size(), 3);
    EXPECT_EQ(MarkedParagraph(*form.patternEditor), -1)
        << "a compile that succeeds clears the mark";
}

// The compiler reads wrapped rows; the message and the mark name the file's line.
TEST_F(MainWindowTest, ErrorOnWrappedContinuationRowNamesTheFileLine)
{
    MainWindow& form = Start();
    // A comment that wraps so that its second row begins with "*": a title to the compiler.
    int titleRow = -1;
    QString comment;
    for (int width = 1; width < 300 && titleRow < 0; ++width) {
        comment = QStringLiteral(";") + QString(width, QLatin1Char('c')) + QStringLiteral(" *Xbad");
        form.patternEditor->SetText(QStringLiteral("*2good\n1B\n") + comment +
                                    QStringLiteral("\n1B"));
        titleRow =
            static_cast<int>(form.patternEditor->DisplayRows().indexOf(QStringLiteral("*Xbad")));
    }
    ASSERT_EQ(titleRow, 3);
    EXPECT_EQ(form.patternEditor->RowPlaceOf(2).paragraph, 2);
    EXPECT_EQ(form.patternEditor->RowPlaceOf(3).paragraph, 2);
    EXPECT_EQ(form.patternEditor->RowPlaceOf(3).segment, 1);
    EXPECT_EQ(form.patternEditor->RowPlaceOf(4).paragraph, 3);
    EXPECT_EQ(form.patternEditor->RowPlaceOf(4).segment, 0);
    EXPECT_EQ(form.patternEditor->RowPlaceOf(5).paragraph, -1);
    EXPECT_EQ(form.patternEditor->RowPlaceOf(-1).paragraph, -1);

    PickEntry(1);
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].startsWith(QStringLiteral("3 行目（折り返し 2 段目）のタイトル")))
        << reports_[0].toStdString();
    EXPECT_EQ(MarkedParagraph(*form.patternEditor), 2);
    EXPECT_EQ(form.patternEditor->extraSelections().size(), 2)
        << "both rows of the line are marked";
    EXPECT_EQ(form.patternEditor->textCursor().blockNumber(), 2);
    EXPECT_EQ(form.patternEditor->textCursor().positionInBlock(), comment.indexOf(QLatin1Char('*')))
        << "the cursor starts the failing row";
}

TEST_F(MainWindowTest, RowPlaceLeavesOutTheEmptyRowAfterAFinalLineBreak)
{
    MainWindow& form = Start();
    form.patternEditor->SetText(QStringLiteral("a\n\nb\n"));
    EXPECT_EQ(form.patternEditor->RowPlaceOf(1).paragraph, 1);
    EXPECT_EQ(form.patternEditor->RowPlaceOf(2).paragraph, 2);
    EXPECT_EQ(form.patternEditor->RowPlaceOf(3).paragraph, -1);
}

// The entries of the check window under each pattern: (row, kind, message) in list order.
struct CheckEntry {
    int row;
    QString kind;
    QString message;
    bool hasFix;
};

std::vector<CheckEntry> CheckEntries(const CheckWindow& window)
{
    std::vector<CheckEntry> entries;
    for (int i = 0; i < window.entryList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pattern = window.entryList->topLevelItem(i);
        for (int j = 0; j < pattern->childCount(); ++j) {
            const QTreeWidgetItem* e = pattern->child(j);
            entries.push_back({e->data(0, CheckWindow::kRowRole).toInt(), e->text(1), e->text(2),
                               e->data(0, CheckWindow::kFixRole).isValid()});
        }
    }
    return entries;
}

QTreeWidgetItem* EntryOnRow(const CheckWindow& window, int row)
{
    for (int i = 0; i < window.entryList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pattern = window.entryList->topLevelItem(i);
        for (int j = 0; j < pattern->childCount(); ++j) {
            if (pattern->child(j)->data(0, CheckWindow::kRowRole).toInt() == row) {
                return pattern->child(j);
            }
        }
    }
    return nullptr;
}

TEST_F(MainWindowTest, F7ChecksEveryPatternAndAnEntryTakesTheEditorToItsLine)
{
    MainWindow& form = Start();
    form.patternEditor->SetText(QStringLiteral("*4a\n1B\n  *3b\n*2c\n１１B\nFFH\n*Xd\n1B"));
    ClickTab(0);
    reports_.clear();
    QTest::keyClick(&form, Qt::Key_F7);
    ASSERT_NE(form.checkWindow, nullptr);
    const CheckWindow& check = *form.checkWindow;
    EXPECT_TRUE(check.isVisible());
    EXPECT_FALSE(check.isModal());
    EXPECT_EQ(check.windowTitle(), QStringLiteral("チェック"));
    EXPECT_EQ(check.entryList->topLevelItemCount(), 3) << "one heading per pattern";

    const std::vector<CheckEntry> entries = CheckEntries(check);
    std::vector<std::pair<int, QString>> rows;
    for (const CheckEntry& e : entries) rows.emplace_back(e.row, e.kind);
    const std::vector<std::pair<int, QString>> expected = {{2, QStringLiteral("警告")},
                                                           {3, QStringLiteral("警告")},
                                                           {4, QStringLiteral("警告")},
                                                           {5, QStringLiteral("警告")},
                                                           {6, QStringLiteral("エラー")}};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(entries[0].message.contains(QStringLiteral("1 行目のパターンはここで終わり")))
        << entries[0].message.toStdString();
    EXPECT_TRUE(entries[4].message.startsWith(QStringLiteral("7 行目")))
        << entries[4].message.toStdString();
    EXPECT_TRUE(check.summaryLabel->text().contains(QStringLiteral("警告が 4 件")))
        << check.summaryLabel->text().toStdString();
    EXPECT_TRUE(reports_.isEmpty()) << "the error is listed, not reported";

    // Enter on an entry: the settings tab comes to the front with the cursor on its line.
    check.entryList->setCurrentItem(EntryOnRow(check, 5));
    QTest::keyClick(check.entryList, Qt::Key_Return);
    EXPECT_EQ(form.tabs->currentWidget(), form.editorPage);
    EXPECT_EQ(form.patternEditor->textCursor().blockNumber(), 5);
    EXPECT_EQ(form.patternEditor->textCursor().positionInBlock(), 0);
    EXPECT_TRUE(check.isVisible()) << "the window stays open";
}

TEST_F(MainWindowTest, CheckWindowFixIsOneUndoableEditAndTheListFollowsTheText)
{
    MainWindow& form = Start();
    form.patternEditor->SetText(QStringLiteral("*4a\n  １１B ;c\nFFH\n"));
    form.OnCheckRequested();
    CheckWindow& check = *form.checkWindow;
    ASSERT_EQ(CheckEntries(check).size(), 3U) << "two lines read as nothing, no steps";
    EXPECT_FALSE(check.fixButton->isEnabled()) << "nothing selected";
    check.entryList->setCurrentItem(EntryOnRow(check, 1));
    ASSERT_TRUE(check.fixButton->isEnabled());
    QTest::mouseClick(check.fixButton, Qt::LeftButton);
    EXPECT_EQ(form.patternEditor->Text(), QStringLiteral("*4a\n  11B ;c\nFFH\n"));
    const std::vector<CheckEntry> after = CheckEntries(check);
    ASSERT_EQ(after.size(), 1U) << "the fixed line's warning is gone, and it is a step";
    EXPECT_EQ(after[0].row, 2);
    EXPECT_TRUE(after[0].hasFix);

    form.patternEditor->undo();
    EXPECT_EQ(form.patternEditor->Text(), QStringLiteral("*4a\n  １１B ;c\nFFH\n"))
        << "one undo takes the whole fix back";
    EXPECT_TRUE(QTest::qWaitFor([&] { return CheckEntries(check).size() == 3; }))
        << "the list follows the text";
    EXPECT_EQ(form.tabs->currentWidget(), form.editorPage);
}

TEST_F(MainWindowTest, EditorContextMenuOpensTheCheckWindow)
{
    MainWindow& form = Start();
    ClickTab(1);
    bool offered = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("チェック…")) {
                offered = true;
                EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F7));
                menu->close();
                action->trigger();
                return;
            }
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                            form.patternEditor->viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(form.patternEditor->viewport(), &event);
    EXPECT_TRUE(offered);
    ASSERT_NE(form.checkWindow, nullptr);
    EXPECT_TRUE(form.checkWindow->isVisible());
    EXPECT_EQ(CheckEntries(*form.checkWindow).size(), 1U) << "the default text's flash warning";
}

}  // namespace
}  // namespace blinkcheck
