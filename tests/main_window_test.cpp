/*
 * Drives the lamp pattern program's main window with mouse and key events and direct handler
 * calls, then checks the editor text, the selector's entries, the compiled steps and the reported
 * errors. The fixture puts a queue in place of the file dialogs and a list in place of the error
 * box, so a test queues its answers before a command and reads the requests and reports after it.
 * Settings live in a temporary folder that outlasts a restart, which lets a test see what one run
 * leaves to the next. Settings and remembered files have to be written before Start, and the
 * helpers that touch the window need Start to have run.
 */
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

// Copies the compiled steps into ints so that they compare with a plain list of numbers. A step
// written 10B comes out as 2 and one written 100B as 4.
std::vector<int> Steps(const PlaybackState& s)
{
    return {s.pattern.begin(), s.pattern.end()};
}

// Drops the alpha byte, so an opaque blue pixel 0xFF0000FF compares equal to the literal 0x0000FF.
// The expected colour must be masked in the same way.
QRgb PixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

// A window started as the program starts it, with the settings in a private folder, the
// file dialogs answered from a queue and the error reports collected.
class MainWindowTest : public ::testing::Test {
protected:
    // All three replacements are made before a window exists, because starting one already reads
    // the settings and may report an error about the remembered file.
    void SetUp() override
    {
        UseSettingsFile(folder_ / "blinkcheck.sys");
        // The reporter and the dialog runner capture the fixture itself, so TearDown has to take
        // them out before the fixture is destroyed.
        SetErrorReporter([this](QWidget*, const QString& text) { reports_.append(text); });
        SetFileDialogRunner([this](QWidget*, const FileDialogRequest& request) {
            // The request is kept even if the dialog is then cancelled, so requests_ counts the
            // dialogs asked for, not the files chosen.
            requests_.push_back(request);
            // Starts without a value, which means cancelled. A dialog that no test expected
            // therefore reads as a cancel instead of waiting for a user.
            std::optional<QString> answer;
            if (!answers_.empty()) {
                // The answer is copied out before pop_front destroys the queued one.
                answer = answers_.front();
                answers_.pop_front();
            }
            return answer;
        });
    }

    void TearDown() override
    {
        // The window goes first, while the replaced reporter and dialog runner are still
        // installed, so nothing it does on closing can open a real box.
        Quit();
        // An empty function brings the built-in message box back; the test of the modal box relies
        // on the same call.
        SetErrorReporter({});
        SetFileDialogRunner({});
        // Comes after Quit, whose FinalizeSettings still belongs to the private settings file.
        ResetSettings();
    }

    // Creates and shows the window and waits until its first show has started the display.
    MainWindow& Start()
    {
        // The new window is built before the assignment would delete an old one. Restart calls
        // Quit first so that two windows never overlap.
        window_ = std::make_unique<MainWindow>();
        window_->show();
        // Runs the event loop for up to five seconds, since the first show finishes its work
        // there. It is an EXPECT because ASSERT needs a function that returns void, and this one
        // returns the window.
        EXPECT_TRUE(QTest::qWaitFor([this] { return window_->FirstShowDone(); }, 5000));
        return *window_;
    }

    // Ends the run as the program does: the window goes, then the units finish.
    void Quit()
    {
        // Resetting an empty pointer does nothing, so TearDown can call this after a test that
        // never started a window.
        window_.reset();
        FinalizeSettings();
    }

    // Starts a second run on the same folder and settings. References to the former window are
    // dead afterwards, while reports_ and requests_ go on counting across both runs.
    MainWindow& Restart()
    {
        Quit();
        return Start();
    }

    // Leaves the settings as if an earlier run had saved this file. Call it before Start, since
    // the window looks for the remembered file as it starts.
    void RememberFile(const std::string& path, std::string_view bytes)
    {
        WriteBytes(path, bytes);
        // The key is the one a successful save writes, as the restart tests show.
        WriteSetting("SaveFileName", path);
    }

    // Gives the path as a QString, the type of the dialog answers. The file itself need not exist.
    QString Path(const char* name) const { return QString::fromStdString(folder_ / name); }

    // The playback state of the window started last.
    const PlaybackState& Playback() const { return window_->Playback(); }

    // The tab bar is a child widget that QTabWidget owns. Clicks and arrow keys must be sent to it
    // and not to the tab widget to count as the user's.
    QTabBar* TabBar() const { return window_->tabs->findChild<QTabBar*>(); }

    // The user brings tab `index` to the front with a click on it.
    void ClickTab(int index)
    {
        // A click on the middle of the tab takes the user's route, which compiles the selected
        // entry again. SetActivePage changes the page without that compile.
        QTest::mouseClick(TabBar(), Qt::LeftButton, {}, TabBar()->tabRect(index).center());
    }

    // The user opens the selector's list from the keyboard.
    void OpenSelector()
    {
        // Alt+Down is the key with which Qt's combo boxes open their list. Opening it makes the
        // window read the titles afresh from the editor and leaves no entry selected.
        QTest::keyClick(window_->patternSelector, Qt::Key_Down, Qt::AltModifier);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return window_->patternSelector->view()->isVisible(); }));
    }

    // The user opens the selector and picks entry `index` with the keyboard.
    void PickEntry(int index)
    {
        // Opening refreshes the list first, so the index counts the titles of the text as it is
        // now, starting at 0.
        OpenSelector();
        QAbstractItemView* list = window_->patternSelector->view();
        // This only highlights the row in the list. The Return key below is what makes it the
        // user's pick, closes the list and compiles the entry.
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
    }

    // Reads the entries as they were last listed. It does not refresh them, so a test can see the
    // old list after an edit.
    QStringList SelectorTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window_->patternSelector->count(); ++i) {
            texts.append(window_->patternSelector->itemText(i));
        }
        return texts;
    }

    // Each entry carries the row of its title, counted from 0 over the editor's displayed rows.
    // With wrapped text that number is larger than the line number in the file.
    QList<int> SelectorLines() const
    {
        QList<int> lines;
        for (int i = 0; i < window_->patternSelector->count(); ++i) {
            lines.append(window_->patternSelector->itemData(i).toInt());
        }
        return lines;
    }

    // Declared before the window, so it is destroyed after it and the files outlive whatever still
    // uses them.
    TempFolder folder_;
    // One message for each error reported, in order. Tests that loop over cases clear it at the
    // start of a pass so that a count of 1 means this case.
    QStringList reports_;
    // Answers for the coming dialogs, the next one in front. A queued nullopt stands for the user
    // pressing cancel.
    std::deque<std::optional<QString>> answers_;
    // What the window asked of each dialog, cancelled ones included, with the oldest first.
    std::vector<FileDialogRequest> requests_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, FirstStartShowsDefaultTextAndPlaysFirstPattern)
{
    MainWindow& window = Start();

    EXPECT_EQ(window.patternEditor->Text(), MainWindow::DefaultPatternText());
    // Comparing the text with DefaultPatternText() alone would miss a change to that function, so
    // the displayed rows are also checked against a list kept with the test data.
    const EditorRows rows(*window.patternEditor);
    // Equal counts are required before the loop, which indexes the expected list by row. They also
    // show that no default line wraps.
    ASSERT_EQ(rows.Count(), static_cast<int>(testdata::kDefaultTextLines.size()));
    for (int i = 0; i < rows.Count(); ++i) {
        EXPECT_EQ(rows.Line(i), testdata::kDefaultTextLines[static_cast<std::size_t>(i)])
            << "row " << i;
    }

    EXPECT_EQ(window.tabs->currentWidget(), window.displayPage);
    EXPECT_EQ(SelectorTexts(),
              QStringList({QStringLiteral("4ミヅレカ標準"), QStringLiteral("4-２灯２滅"),
                           QStringLiteral("6-4灯2滅"), QStringLiteral("2ミヅレカ標準２回路")}));
    // Rows count from 0, so the first title stands on the second row of the default text.
    EXPECT_EQ(SelectorLines(), QList<int>({1, 17, 31, 47}));
    EXPECT_EQ(window.patternSelector->currentIndex(), 0);
    EXPECT_EQ(window.patternSelector->currentText(), QStringLiteral("4ミヅレカ標準"));

    EXPECT_EQ(Playback().lampCount, 4);
    // An ASSERT, because front() on an empty pattern below would be undefined.
    ASSERT_EQ(Playback().pattern.size(), 34u);
    // The first step is written 1110B in the default text, and 8 + 4 + 2 gives 14.
    EXPECT_EQ(Steps(Playback()).front(), 14);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();
}

TEST_F(MainWindowTest, TickDrawsLampRowOverWindowColour)
{
    MainWindow& window = Start();
    // Draws one frame directly, so the pixels can be read without a running timer.
    window.OnFrameTick();

    const QImage& row = window.lampView->BackingImage();
    const QRgb windowColour = window.palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    const QImage unlit = window.lampPictures->Unlit().Image();
    ASSERT_EQ(unlit.size(), QSize(68, 112));
    ASSERT_EQ(row.width(), 809);
    // The lamps start one pixel down and are 112 high, so they cover y 1 to 112. Row 0 lies above
    // them and row 1 + 112 = 113 is the first one below.
    const int lampTop = 1;
    struct Case {
        const char* name;
        // The row is 809 wide and a lamp 68. Eleven lamps fill 748 pixels, so the row does not end
        // with a whole lamp, and x 808 tests its very last column.
        int x;
        int y;
        QRgb expected;
    };
    const Case cases[] = {
        {"top row above the lamps keeps the window colour", 5, 0, windowColour},
        {"strip below the lamps keeps the window colour", 5, lampTop + 112, windowColour},
        {"picture background of the first lamp", 0, lampTop, 0x0000FFu},
        {"picture background of the last, cut-off lamp", 808, lampTop, 0x0000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PixelAt(row, c.x, c.y), c.expected);
    }
    // Drawing into the backing image and showing it are separate steps. The shown frames are
    // counted once the event loop has run, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.lampView->ShownFrames() > 0; }, 2000));
}

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThem)
{
    MainWindow& window = Start();
    // The placements in the table hold at this page size, so it is checked before them.
    EXPECT_EQ(window.displayPage->size(), MainWindow::kDesignPageSize);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ミヅレカ　点滅器パターン確認"));
    EXPECT_EQ(window.tabs->tabText(0), QStringLiteral("Disp"));
    EXPECT_EQ(window.tabs->tabText(1), QStringLiteral("設定"));

    struct Case {
        const char* name;
        // Relative to the control's parent, so the controls of both pages count from their own
        // page's corner.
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
        // Looks the control up by object name, so a renamed control fails at the ASSERT and not on
        // a null pointer.
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.placement);
        // isVisibleTo asks whether the control would show if its parent did. Plain isVisible would
        // be false for everything on the settings page, which is behind the other one here.
        EXPECT_EQ(control->isVisibleTo(control->parentWidget()), c.visible);
    }

    // patternEditor and the lamp row follow the window; the controls at fixed places stay.
    window.resize(window.size() + QSize(100, 50));
    // A page's size is certain only once it is in front, so each tab is brought forward before its
    // geometry is read.
    ClickTab(1);
    // The editor takes up the whole growth of the window: 289 + 100 = 389 wide and 194 + 50 = 244
    // high.
    EXPECT_EQ(window.patternEditor->geometry(), QRect(15, 2, 389, 244));
    ClickTab(0);
    EXPECT_EQ(window.lampView->geometry(), QRect(0, 40, 909, 204));
    EXPECT_EQ(window.patternSelector->geometry(), QRect(3, 166, 155, 20));
}

TEST_F(MainWindowTest, ControlSettings)
{
    MainWindow& window = Start();
    // The two sliders differ only in these values. Minimum, single step and tick marks are the
    // same for both and are checked in the loop.
    struct Bar {
        const char* name;
        QSlider* bar;
        int max;
        int position;
        int pageStep;
        QString hint;
    };
    const Bar bars[] = {
        {"speed", window.speedSlider, 1000, 300, 20, QStringLiteral("速度")},
        {"afterglow", window.afterglowSlider, 90, 50, 2, QStringLiteral("電球の残光具合の程度")},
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
    EXPECT_EQ(window.afterglowLabel->text(), QStringLiteral("消灯時残光"));
    EXPECT_EQ(window.saveButton->text(), QStringLiteral("保存"));
    EXPECT_EQ(window.loadButton->text(), QStringLiteral("読込"));
    EXPECT_TRUE(window.patternSelector->isEditable());
    EXPECT_EQ(window.patternSelector->maxVisibleItems(), 8);
    // With a ratio of 0 and no transparency, the picture control starts without any blending set,
    // although it is able to blend.
    EXPECT_EQ(window.lampPictures->BlendRatio(), 0);
    EXPECT_EQ(window.lampPictures->TransparentColor(), 0x00FF0000u);
    EXPECT_FALSE(window.lampPictures->Transparent());
    EXPECT_TRUE(window.lampPictures->CanBlend());
    EXPECT_EQ(window.patternEditor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window.patternEditor->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // The Windows font names are drawn with the installed IPA fonts, 12 pixels high.
    EXPECT_EQ(QFontInfo(window.font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(QFontInfo(window.patternEditor->font()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(QFontInfo(window.patternEditor->font()).pixelSize(), 12);
}

TEST_F(MainWindowTest, TabKeyWalksEachPageInLayoutOrder)
{
    MainWindow& window = Start();
    window.activateWindow();
    // Keyboard focus exists only in an active window. Without this wait focusWidget() could be
    // null and the key presses would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Focuses the first control and then presses TAB once for each expected one. Every press goes
    // to the widget that has the focus, so one wrong stop also shows in the steps after it.
    const auto walk = [](QWidget* first, std::vector<QWidget*> expected) {
        first->setFocus();
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // A compound control such as the editable selector may hand the focus to a child, so a
            // focused child of the expected widget counts too.
            EXPECT_TRUE(focus == next || (focus != nullptr && focus->parentWidget() == next))
                << "expected " << next->objectName().toStdString() << ", got "
                << (focus ? focus->objectName().toStdString() : "nothing");
        }
    };
    walk(window.speedSlider, {window.patternSelector, window.afterglowSlider});

    ClickTab(1);
    // A text editor by default takes TAB as a character, so the text is kept to show that the walk
    // left it alone.
    const QString text = window.patternEditor->Text();
    walk(window.patternEditor, {window.saveButton, window.loadButton});
    EXPECT_EQ(window.patternEditor->Text(), text) << "TAB must not go into the text";
}

TEST_F(MainWindowTest, RememberedFileThatNoLongerExistsLeavesDefaultText)
{
    // The settings name a file that was never created. Start passes over it without a report,
    // unlike a file that is there but too large.
    WriteSetting("SaveFileName", folder_ / "gone.txt");
    MainWindow& window = Start();
    EXPECT_EQ(window.patternEditor->Text(), MainWindow::DefaultPatternText());
    EXPECT_EQ(Playback().lampCount, 4);
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(MainWindowTest, RememberedFileTooLargeIsReportedAndDefaultTextStays)
{
    const std::string big = folder_ / "big.txt";
    // Begins with a valid title, so if the file were loaded after all, the lamp count would become
    // 1 instead of 4.
    WriteBytes(big, "*1big\r\n");
    // Stretches the file to one byte over the limit without writing that much; the added part
    // reads as zero bytes.
    std::filesystem::resize_file(big, kMaxPatternFileSize + 1);
    WriteSetting("SaveFileName", big);
    MainWindow& window = Start();
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].contains(QString::fromStdString(big))) << reports_[0].toStdString();
    EXPECT_EQ(window.patternEditor->Text(), MainWindow::DefaultPatternText());
    EXPECT_EQ(Playback().lampCount, 4) << "the display starts all the same";
}

TEST_F(MainWindowTest, EditingThenOpeningSelectorListsNewTitlesAndPickPlaysAtOnce)
{
    MainWindow& window = Start();
    // The titles stand on rows 0 and 3, because the empty row between the patterns counts as well.
    window.patternEditor->SetText(QStringLiteral("*3alpha\n1B\n\n*5ベータ\n10B\n100B\n"));

    OpenSelector();
    EXPECT_EQ(SelectorTexts(), QStringList({QStringLiteral("3alpha"), QStringLiteral("5ベータ")}));
    EXPECT_EQ(SelectorLines(), QList<int>({0, 3}));
    // After the refresh no entry is selected, yet the edit field still shows the title picked
    // before, even though the new text no longer has it.
    EXPECT_EQ(window.patternSelector->currentIndex(), -1);
    EXPECT_EQ(window.patternSelector->currentText(), QStringLiteral("4ミヅレカ標準"));
    EXPECT_EQ(Playback().lampCount, 4) << "opening the list compiles nothing";
    window.patternSelector->hidePopup();

    PickEntry(1);
    // The digit after the star sets the number of lamps, so *5 gives 5. The rows 10B and 100B
    // become steps 2 and 4.
    EXPECT_EQ(Playback().lampCount, 5);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({2, 4}));
    EXPECT_EQ(window.patternSelector->currentText(), QStringLiteral("5ベータ"));
}

TEST_F(MainWindowTest, ListClosedWithoutPickLeavesNothingSelectedForTabSwitches)
{
    MainWindow& window = Start();
    OpenSelector();
    // Closing with Escape does not restore the selection that opening the list removed, so later
    // tab switches have nothing to compile.
    QTest::keyClick(window.patternSelector->view(), Qt::Key_Escape);
    // The new title stands on row 1, where the default text's first title was. If that entry were
    // still selected, the switches would compile this pattern and the lamp count would be 1.
    window.patternEditor->SetText(QStringLiteral("\n*1other\n1B"));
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
        // What the user does after the list has closed. Each case is a way for the focus to stay
        // or move on.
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
        // Every case gets a new window, so no selection is left over from the one before. On the
        // first pass there is no window yet and Quit has none to close.
        MainWindow& window = Restart();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The selector's text names the first title of the new text.
        window.patternEditor->SetText(QStringLiteral("*4ミヅレカ標準\n3"));
        window.patternSelector->setFocus();
        OpenSelector();
        EXPECT_EQ(window.patternSelector->currentIndex(), -1) << "opening the list";
        QTest::keyClick(window.patternSelector->view(), Qt::Key_Escape);
        c.afterClose(window);
        EXPECT_EQ(window.patternSelector->currentIndex(), -1);
        // The edited pattern has a single step, so 34 steps prove that the default pattern is
        // still the one playing.
        EXPECT_EQ(Playback().pattern.size(), 34u) << "nothing compiled";
    }
}

TEST_F(MainWindowTest, TypingInSelectorDropsItsSelection)
{
    MainWindow& window = Start();
    // Selecting the whole text first makes the typed letter replace the title instead of being
    // added to it.
    window.patternSelector->lineEdit()->selectAll();
    QTest::keyClicks(window.patternSelector->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(window.patternSelector->currentIndex(), -1);
    EXPECT_EQ(window.patternSelector->currentText(), QStringLiteral("x"));
}

// Each way the user brings the other tab to the front compiles the selected entry again;
// the text is changed before each switch so that every compile shows.
TEST_F(MainWindowTest, EveryUserTabSwitchCompilesSelectedEntry)
{
    MainWindow& window = Start();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        const char* name;
        std::function<void()> action;
        // The page that must be in front after the action.
        QWidget* front;
    };
    // The cases run in one window and depend on their order: each switch starts from the page the
    // previous one left in front, alternating between settings and display.
    const std::vector<Case> cases = {
        {"click on the settings tab", [this] { ClickTab(1); }, window.editorPage},
        {"click on the display tab", [this] { ClickTab(0); }, window.displayPage},
        {"arrow key on the focused tab row",
         [this] {
             // The arrow key changes tabs only while the tab bar itself has the focus.
             TabBar()->setFocus();
             QTest::keyClick(TabBar(), Qt::Key_Right);
         },
         window.editorPage},
        {"Ctrl+Tab from the editor",
         [&window] { QTest::keyClick(window.patternEditor, Qt::Key_Tab, Qt::ControlModifier); },
         window.displayPage},
        {"Ctrl+Shift+Tab from a slider",
         [&window] {
             // Qt delivers Shift+TAB as the Backtab key, so the event is built from that key with
             // both modifiers.
             QTest::keyClick(window.speedSlider, Qt::Key_Backtab,
                             Qt::ControlModifier | Qt::ShiftModifier);
         },
         window.editorPage},
    };
    // Written into the pattern as its one step and read back after the switch. The numbers 1 to 5
    // differ for each case, so a missed compile shows the step of the case before.
    int step = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selected entry remembers the title on row 1.
        window.patternEditor->SetText(QStringLiteral("\n*4ミヅレカ標準\n%1").arg(step));
        c.action();
        EXPECT_EQ(window.tabs->currentWidget(), c.front);
        EXPECT_EQ(Steps(Playback()), std::vector<int>({step}));
        ++step;
    }
}

TEST_F(MainWindowTest, TabSwitchFromCodeCompilesNothing)
{
    MainWindow& window = Start();
    // The title is on row 1, where the selected entry expects one. A compile would therefore
    // succeed and leave one step in place of the 34.
    window.patternEditor->SetText(QStringLiteral("\n*2x\n3"));
    // Both directions are tried, since a user's switch compiles on leaving as well as on returning
    // to the display page.
    window.SetActivePage(window.editorPage);
    window.SetActivePage(window.displayPage);
    EXPECT_EQ(Playback().pattern.size(), 34u);
}

TEST_F(MainWindowTest, EditedStepsOfSelectedPatternPlayAfterTabSwitch)
{
    MainWindow& window = Start();
    ClickTab(1);
    // find returns a cursor with the match selected, so the insertText below replaces it. The
    // first 1110B is the first step of the selected pattern, which changes from 14 to 1.
    QTextCursor cursor = window.patternEditor->document()->find(QStringLiteral("1110B"));
    ASSERT_FALSE(cursor.isNull());
    cursor.insertText(QStringLiteral("0001B"));
    ClickTab(0);
    EXPECT_EQ(Steps(Playback()).front(), 1);
    // One row was replaced by one row, so the number of steps stays the same.
    EXPECT_EQ(Playback().pattern.size(), 34u);
}

// Edits far from the selected pattern, before and after it, in a long library: a tab switch
// compiles from the index of the last refresh, and the next refresh lists the titles where
// the edited rows put them.
TEST_F(MainWindowTest, EditFarFromSelectedPatternKeepsItsStepsAndShiftsTitleIndices)
{
    MainWindow& window = Start();
    // About 520 characters of comment wrap over several rows, so from the start the title rows are
    // not equal to the line numbers.
    QString library = QStringLiteral("; ") + QStringLiteral("long comment ").repeated(40);
    for (int i = 0; i < 200; ++i) {
        // Each pattern has a title, one step and a comment. arg fills in all the %1 markers at
        // once, so the step equals the pattern's own number and tells which pattern was compiled.
        library += QStringLiteral("\n*8p%1\n%1\n; end of p%1").arg(i);
    }
    window.patternEditor->SetText(library);
    PickEntry(150);
    // Kept to measure by how many rows the title moves in the edits that follow.
    const int titleRow = SelectorLines().at(150);
    ASSERT_EQ(window.patternEditor->DisplayRows().at(titleRow), QStringLiteral("*8p150"));
    EXPECT_EQ(Steps(Playback()), std::vector<int>({150}));

    // The rows' titles as the selector must list them after a refresh.
    auto titleRows = [&window] {
        QList<int> rows;
        const QStringList shown = window.patternEditor->DisplayRows();
        for (int i = 0; i < shown.size(); ++i) {
            if (shown[i].startsWith(QLatin1Char('*'))) rows.append(i);
        }
        return rows;
    };
    ClickTab(1);
    // A new cursor stands at the start of the document, so the line inserted next moves every
    // title down by one row.
    QTextCursor cursor(window.patternEditor->document());
    cursor.insertText(QStringLiteral("; a new first line\n"));
    cursor.movePosition(QTextCursor::End);
    // Adds pattern 201 at the very end, which becomes entry 200 of the list.
    cursor.insertText(QStringLiteral("\n*8late\n99"));
    // The cursor goes from the title p190 to the line below and selects it whole, so the insert
    // replaces step 190 by 77. The entry proves later that edits after the selected pattern are
    // also seen.
    QTextCursor after = window.patternEditor->document()->find(QStringLiteral("*8p190"));
    after.movePosition(QTextCursor::NextBlock);
    after.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    after.insertText(QStringLiteral("77"));
    ClickTab(0);
    // The title moved one row down, the first title at or after its old row is still its.
    EXPECT_EQ(Steps(Playback()), std::vector<int>({150}));
    // A tab switch does not list the titles anew, so the entry still holds the row from before the
    // edit.
    EXPECT_EQ(SelectorLines().at(150), titleRow);

    // Opening and closing the list without a pick is enough to refresh the rows, and leaves no
    // entry selected.
    OpenSelector();
    window.patternSelector->hidePopup();
    EXPECT_EQ(window.patternSelector->count(), 201);
    EXPECT_EQ(SelectorLines(), titleRows());
    // Exactly one row was inserted before the title.
    EXPECT_EQ(SelectorLines().at(150), titleRow + 1);

    // More text in the wrapped comment at the top adds rows before every title.
    ClickTab(1);
    // Block 0 is now the added first line, so block 1 is the long comment. Three characters in is
    // past its semicolon, so the new words remain part of the comment.
    cursor.setPosition(window.patternEditor->document()->findBlockByNumber(1).position() + 3);
    cursor.insertText(QStringLiteral("wider ").repeated(60));
    ClickTab(0);
    PickEntry(150);
    EXPECT_EQ(SelectorLines(), titleRows());
    // How many rows the extra words take depends on the font and width, so the test only asks for
    // more than before and leaves the exact rows to titleRows.
    EXPECT_GT(SelectorLines().at(150), titleRow + 1);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({150}));
    // The steps 77 and 99 come from the edits near and at the end of the text, far below the
    // selected pattern.
    PickEntry(190);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({77}));
    PickEntry(200);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({99}));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();
}

TEST_F(MainWindowTest, TextWithoutTitlesCompilesNothingAndLampsStayDark)
{
    // There is no line with a star, so the 1B belongs to no pattern and is not played.
    RememberFile(folder_ / "plain.txt", "just words\r\n1B\r\n");
    MainWindow& window = Start();
    EXPECT_EQ(window.patternSelector->count(), 0);
    EXPECT_EQ(window.patternSelector->currentIndex(), -1);
    // With nothing to list, the edit field keeps the text it had before any title was put into it.
    EXPECT_EQ(window.patternSelector->currentText(), QStringLiteral("ComboBox1"));
    EXPECT_TRUE(Playback().pattern.empty());
    EXPECT_EQ(Playback().lampCount, 2);
    EXPECT_TRUE(reports_.isEmpty());

    window.OnFrameTick();
    // Cuts the first lamp out of the row: it starts at x 0, one pixel down, and has the picture's
    // size of 68 by 112.
    const QImage lamp = window.lampView->BackingImage().copy(0, 1, 68, 112);
    EXPECT_EQ(lamp, window.lampPictures->Unlit().Image()) << "the first lamp shows the unlit bulb";
}

// A comment wider than the editor wraps; its continuation row is read as a line of its own.
// The rows follow the editor's width also while the settings tab is hidden, and rows far
// below the visible part count as well.
TEST_F(MainWindowTest, WrappedCommentContinuationThatStartsWithNumberAddsStep)
{
    MainWindow& window = Start();
    // Two hundred lines in front put the pattern far below the visible part and its title on row
    // 200.
    QString filler;
    for (int i = 0; i < 200; ++i) {
        filler += QStringLiteral("filler\n");
    }
    QString text;
    // Where a line wraps depends on the font, so the comment grows by one letter until it does. At
    // that width only the last word, 3B, moves to a row of its own.
    for (int width = 1; width < 300; ++width) {
        text = filler + QStringLiteral("*2wrap\n1B\n;") + QString(width, QLatin1Char('c')) +
               QStringLiteral(" 3B");
        window.patternEditor->SetText(text);
        // Unwrapped there are 203 rows: 200 of filler, the title, the step and the comment. A
        // count of 204 means the comment has just wrapped.
        if (window.patternEditor->DisplayRows().size() == 204) {
            break;
        }
    }
    ASSERT_EQ(window.patternEditor->DisplayRows().size(), 204);
    EXPECT_EQ(window.patternEditor->DisplayRows().constLast(), QStringLiteral("3B"));

    PickEntry(0);
    EXPECT_EQ(SelectorLines(), QList<int>({200}));
    // The continuation row 3B no longer begins with the semicolon, so it counts as a second step.
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1, 3}));

    // The wider editor has room for the comment on one row. The next pick reads the rows again and
    // the extra step is gone.
    window.resize(window.width() + 300, window.height());
    PickEntry(0);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1}));
}

// The rows the compiler reads are the rows the editor lays out on screen.
TEST_F(MainWindowTest, DisplayRowsMatchWhatTheEditorShows)
{
    MainWindow& window = Start();
    ClickTab(1);
    window.patternEditor->SetText(QStringLiteral("short\n") + QString(400, QChar(u'あ')) +
                                  QStringLiteral("\n") + QStringLiteral("word ").repeated(60));
    // Lets pending resize and layout events finish, so that both counts are made at the same
    // width.
    QApplication::processEvents();
    int shown = 0;
    for (QTextBlock block = window.patternEditor->document()->begin(); block.isValid();
         block = block.next()) {
        // Called for its effect and not its result: the plain text layout works out a block's rows
        // when asked for its rectangle, and lineCount can be 0 before that.
        window.patternEditor->document()->documentLayout()->blockBoundingRect(block);
        shown += block.layout()->lineCount();
    }
    // The text has three lines, so more than three rows proves that something wrapped. Without
    // this the comparison below could pass on unwrapped text.
    EXPECT_GT(shown, 3);
    EXPECT_EQ(window.patternEditor->DisplayRows().size(), shown);
}

TEST_F(MainWindowTest, DisplayRowsLeaveOutOnlyAnEmptyLastRow)
{
    MainWindow& window = Start();
    struct Case {
        const char* name;
        QString text;
        QStringList rows;
    };
    // The text "a\n\n" shows the rule: it splits into a, empty and empty, and only the last one is
    // left out, which gives two rows.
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
        window.patternEditor->SetText(c.text);
        EXPECT_EQ(window.patternEditor->DisplayRows(), c.rows);
        // Leaving out the last row affects the rows only; the text keeps its final line break.
        EXPECT_EQ(window.patternEditor->Text(), c.text);
    }
}

TEST_F(MainWindowTest, LineBreaksTypedOrPastedAreRealLineBreaks)
{
    MainWindow& window = Start();
    ClickTab(1);
    window.patternEditor->SetText(QString());
    window.patternEditor->setFocus();
    QTest::keyClicks(window.patternEditor, QStringLiteral("1B"));
    // In Qt's editors Shift+Return normally inserts a line separator within the same paragraph.
    // The compiler and the file need a true line break here.
    QTest::keyClick(window.patternEditor, Qt::Key_Return, Qt::ShiftModifier);
    // The same separator arrives by pasting, which takes a different route into the editor from
    // typing.
    QGuiApplication::clipboard()->setText(QStringLiteral("2B") + QChar(QChar::LineSeparator) +
                                          QStringLiteral("3B"));
    window.patternEditor->paste();
    EXPECT_EQ(window.patternEditor->Text(), QStringLiteral("1B\n2B\n3B"));
    // The text alone could hide a separator turned into a line break on reading. Three blocks show
    // that the document itself has three lines.
    EXPECT_EQ(window.patternEditor->document()->blockCount(), 3);
}

TEST_F(MainWindowTest, BadFirstTitleIsReportedAtStartAndOnEachTabSwitchUntilMended)
{
    // The title is stored as Shift-JIS bytes. The literal is split after \x83 because the letter e
    // is a hex digit and would otherwise become part of the escape.
    RememberFile(folder_ / "bad.txt",
                 "\r\n*A\x83"
                 "e\x83X\x83g\r\n1B\r\n");  // *Aテスト
    MainWindow& window = Start();
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].startsWith(QStringLiteral("2 行目のタイトルに回路数がありません")))
        << reports_[0].toStdString();
    EXPECT_TRUE(reports_[0].contains(QStringLiteral("「*Aテスト」"))) << reports_[0].toStdString();
    EXPECT_EQ(window.tabs->currentWidget(), window.displayPage);
    EXPECT_TRUE(Playback().pattern.empty());
    // With nothing compiled yet, the lamp count is the 2 that also shows for a text without
    // titles.
    EXPECT_EQ(Playback().lampCount, 2);

    // The entry with the bad title stays selected, so the switch compiles it and reports again:
    // one report at start, then one for each switch.
    ClickTab(1);
    EXPECT_EQ(reports_.size(), 2);
    ClickTab(0);
    EXPECT_EQ(reports_.size(), 3);

    // This switch still sees the old text and makes the fourth report. The edit comes after it, so
    // the switch back is the first to compile the mended title.
    ClickTab(1);
    window.patternEditor->SetText(QStringLiteral("\n*3テスト\n1B"));
    ClickTab(0);
    EXPECT_EQ(reports_.size(), 4) << "the switch to the settings tab still reported";
    EXPECT_EQ(Playback().lampCount, 3);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1}));
}

// After a failed compile the lamp row goes on with the pattern that compiled last; the
// exports take that one, named without its circuit digit, and say so.
TEST_F(MainWindowTest, ExportAndChartAfterAFailedCompileTakeThePlayingPattern)
{
    MainWindow& window = Start();
    // A copy, so that it still holds the default pattern's steps whatever happens to the playback
    // state afterwards.
    const StepBytes standard = Playback().pattern;
    window.patternEditor->SetText(MainWindow::DefaultPatternText() +
                                  QStringLiteral("\n*X bad\n1B"));
    // The default text has four titles, so the appended one is entry 4.
    PickEntry(4);
    ASSERT_EQ(reports_.size(), 1);
    // The selector now shows the title that failed. The exports therefore cannot take the name
    // from there.
    ASSERT_EQ(window.patternSelector->currentText(), QStringLiteral("X bad"));

    const PlayingPattern playing = window.PlayingNow();
    EXPECT_EQ(playing.title, QStringLiteral("ミヅレカ標準"));
    EXPECT_EQ(playing.pattern, standard);
    EXPECT_EQ(playing.lampCount, 4);

    // The dialog is cancelled, because what matters is the name and the note it was opened with.
    // No file is written.
    answers_.push_back(std::nullopt);
    SaveAnimation(&window, playing);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].fileName, QStringLiteral("ミヅレカ標準.gif"));
    EXPECT_TRUE(requests_[0].note.contains(QStringLiteral("再生中のパターン「ミヅレカ標準」")))
        << requests_[0].note.toStdString();

    ShowTimingChart(&window, playing);
    auto* chart = window.findChild<ChartWindow*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->windowTitle().contains(QStringLiteral("「ミヅレカ標準」")))
        << chart->windowTitle().toStdString();
    // The expected size is worked out from the playing pattern, 34 steps and 4 lamps. A chart of
    // the failed pattern would have another size.
    const ChartLayout layout = LayoutChart(standard.size(), 4);
    EXPECT_EQ(chart->Chart().size(), QSize(layout.width, layout.height));
    chart->close();
    // Still the one report of the failed compile, so neither export added its own.
    EXPECT_EQ(reports_.size(), 1) << reports_.join('\n').toStdString();
}

// A pattern that never compiled has nothing playing: the export repeats the compile's own
// message, naming the failing line, and never claims the pattern has no steps.
TEST_F(MainWindowTest, ExportBeforeAnyPatternCompiledRepeatsTheCompileError)
{
    RememberFile(folder_ / "loop.txt", "*4 loop\r\nLOOP 123456789H\r\n1B\r\nEND\r\n");
    MainWindow& window = Start();
    ASSERT_EQ(reports_.size(), 1);
    // PlayingNow must throw this very type. Another exception would pass the handler and fail the
    // test, and a normal return reaches ADD_FAILURE.
    try {
        window.PlayingNow();
        ADD_FAILURE() << "nothing compiled, yet there is a pattern to export";
    } catch (const WrappedRowError& error) {
        EXPECT_EQ(ErrorText(error), reports_[0]);
        EXPECT_TRUE(ErrorText(error).startsWith(QStringLiteral("2 行目の LOOP")))
            << reports_[0].toStdString();
    }
}

TEST_F(MainWindowTest, SavedTextComesBackAfterRestart)
{
    MainWindow& window = Start();
    const QString text = QStringLiteral("*2テスト\n01B\n10B");
    window.patternEditor->SetText(text);
    // Given without a suffix, so the saved name also shows that the default one, txt, is added.
    answers_.push_back(Path("mine"));
    window.OnSaveClicked();

    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].kind, FileDialogRequest::Mode::Save);
    EXPECT_EQ(requests_[0].fileName, QString());
    EXPECT_EQ(NameFiltersFromPairs(requests_[0].filter),
              QStringList({QStringLiteral("パターンファイル (*.txt)"),
                           QStringLiteral("すべてのファイル (*)")}));
    EXPECT_EQ(requests_[0].defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(window.saveDialog.fileName, Path("mine.txt"));
    // On disk the text is Shift-JIS with CR LF between lines, and no line break is added after the
    // last line. The literal is split so that e is not read as part of the escape.
    EXPECT_EQ(ReadBytes(folder_ / "mine.txt"),
              "*2\x83"
              "e\x83X\x83g\r\n01B\r\n10B");
    EXPECT_EQ(ReadSetting("SaveFileName"), folder_ / "mine.txt");
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();

    // From here on the first window is gone; its reference must not be used again.
    MainWindow& again = Restart();
    EXPECT_EQ(again.patternEditor->Text(), text);
    EXPECT_EQ(again.saveDialog.fileName, QString()) << "a new run offers no name yet";
    EXPECT_EQ(Playback().lampCount, 2);
    // The remembered file was loaded and its first pattern compiled without any action: 01B is 1
    // and 10B is 2.
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1, 2}));

    // Both dialogs open in the remembered file's folder, captioned with their action.
    answers_.push_back(std::nullopt);
    again.OnSaveClicked();
    answers_.push_back(std::nullopt);
    again.OnLoadClicked();
    // The list survives the restart, so the save of the first run is request 0 and the two
    // cancelled dialogs are 1 and 2.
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
    // The first pattern is complete as soon as the second title has come in. The second one runs
    // to the end of the file and so stays incomplete until the load is over.
    const std::string head = "*3first\r\n001B\r\n010B\r\n*4long\r\n";
    std::string bytes = head;
    // All step lines have the same length, which lets the test work out their number by division.
    const std::string step = "0001B ; one step of a long pattern\r\n";
    while (bytes.size() < 3 * 1024 * 1024) bytes += step;
    RememberFile(folder_ / "large.txt", bytes);
    MainWindow& window = Start();

    // If the load were already over here, the checks below would say nothing about a partial text,
    // so the test stops.
    ASSERT_TRUE(window.Loading());
    // A save at this moment would write only the part that has come in, and typing would mix with
    // the text still being added.
    EXPECT_FALSE(window.saveButton->isEnabled());
    EXPECT_TRUE(window.patternEditor->isReadOnly());
    EXPECT_EQ(Playback().lampCount, 3);
    EXPECT_EQ(Steps(Playback()), std::vector<int>({1, 2}));

    // The long pattern is picked before it has all come in.
    window.patternSelector->setCurrentIndex(1);
    window.OnPatternPicked();
    EXPECT_EQ(Playback().lampCount, 3) << "nothing compiled from a part of the pattern";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Loading(); }, 60000));

    EXPECT_TRUE(window.saveButton->isEnabled());
    EXPECT_FALSE(window.patternEditor->isReadOnly());
    // Nobody picked again: the window remembered the choice and compiled it when the text was
    // whole.
    EXPECT_EQ(Playback().lampCount, 4);
    EXPECT_EQ(Playback().pattern.size(), (bytes.size() - head.size()) / step.size());
    // The editor holds a single LF for each CR LF of the file.
    EXPECT_EQ(window.patternEditor->Text(),
              QString::fromStdString(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('\n').toStdString();
}

TEST_F(MainWindowTest, SaveDialogKeepsChosenNameAndLoadStartsFromIt)
{
    MainWindow& window = Start();
    answers_.push_back(Path("first.txt"));
    window.OnSaveClicked();
    // Each line ends differently, with CR, LF and CR LF. All three must arrive in the editor as
    // one line break.
    WriteBytes(folder_ / "other.txt", "*1a\r1B\n2B\r\n");
    answers_.push_back(Path("other.txt"));
    window.OnLoadClicked();
    // The third dialog is cancelled, since only the name it proposes is of interest.
    answers_.push_back(std::nullopt);
    window.OnSaveClicked();

    ASSERT_EQ(requests_.size(), 3u);
    EXPECT_EQ(requests_[1].kind, FileDialogRequest::Mode::Open);
    EXPECT_EQ(requests_[1].fileName, Path("first.txt"));
    EXPECT_EQ(requests_[1].filter, requests_[0].filter);
    EXPECT_EQ(requests_[2].fileName, Path("first.txt")) << "loading does not change the name";
    EXPECT_EQ(window.patternEditor->Text(), QStringLiteral("*1a\n1B\n2B\n"));
    // The loaded title asks for 1 lamp, so a count of 4 means the default pattern is still
    // playing.
    EXPECT_EQ(Playback().lampCount, 4) << "loading compiles nothing";
}

TEST_F(MainWindowTest, LoadWarnsOnceOfAZeroByteAndKeepsTheWholeText)
{
    MainWindow& window = Start();
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // With CR LF the bytes add up to 5 + 3 + 6 + 5 = 19.
    WriteBytes(folder_ / "zero.txt", std::string("*1a\r\n1\r\nx\0y\0\r\n*2b\r\n", 19));
    answers_.push_back(Path("zero.txt"));
    window.OnLoadClicked();
    // Each of the four CR LF pairs becomes one character, so 19 bytes give 15 characters, both
    // zeros included.
    EXPECT_EQ(window.patternEditor->Text(), QString::fromUtf16(u"*1a\n1\nx\0y\0\n*2b\n", 15));
    // Two zero bytes lead to one warning, which names the line of the first.
    ASSERT_EQ(reports_.size(), 1) << reports_.join('\n').toStdString();
    EXPECT_TRUE(reports_[0].contains(QStringLiteral("3 行目"))) << reports_[0].toStdString();
}

TEST_F(MainWindowTest, LoadDoesNotChangeRememberedFile)
{
    MainWindow& window = Start();
    window.patternEditor->SetText(QStringLiteral("*1saved"));
    answers_.push_back(Path("saved.txt"));
    // Saving is what makes a file the remembered one. The load below changes the editor but not
    // the setting, and the restart shows which of the two counts.
    window.OnSaveClicked();
    WriteBytes(folder_ / "loaded.txt", "*1loaded");
    answers_.push_back(Path("loaded.txt"));
    window.OnLoadClicked();
    EXPECT_EQ(window.patternEditor->Text(), QStringLiteral("*1loaded"));

    MainWindow& again = Restart();
    EXPECT_EQ(again.patternEditor->Text(), QStringLiteral("*1saved"));
}

TEST_F(MainWindowTest, CancellingEitherDialogChangesNothing)
{
    MainWindow& window = Start();
    answers_ = {std::nullopt, std::nullopt};
    window.OnSaveClicked();
    window.OnLoadClicked();
    EXPECT_EQ(requests_.size(), 2u);
    EXPECT_EQ(window.patternEditor->Text(), MainWindow::DefaultPatternText());
    EXPECT_EQ(window.saveDialog.fileName, QString());
    EXPECT_EQ(ReadSetting("SaveFileName"), "");
    // Looks beyond the stored value: there is not even a change waiting to be written.
    EXPECT_FALSE(SettingsDirty());
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(MainWindowTest, SavingOverExistingFileReplacesIt)
{
    MainWindow& window = Start();
    // The old content is longer than the new, so a file that was overwritten but not cut short
    // would keep a tail and fail the comparison.
    WriteBytes(folder_ / "old.txt", "older and longer content\r\n");
    window.patternEditor->SetText(QStringLiteral("*1new"));
    answers_.push_back(Path("old.txt"));
    window.OnSaveClicked();
    EXPECT_EQ(ReadBytes(folder_ / "old.txt"), "*1new");
    EXPECT_TRUE(reports_.isEmpty());
}

// A failed file command is reported, names where it failed, and changes nothing else.
TEST_F(MainWindowTest, FailedFileCommandsAreReportedAndChangeNothing)
{
    struct Case {
        const char* name;
        QString memoText;
        // Chooses the command: true saves the text, false loads the answered file.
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
    // One window serves all the cases, so the last one also shows that the mark of the case before
    // it does not stay.
    MainWindow& window = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        window.patternEditor->SetText(c.memoText);
        answers_.push_back(c.answer);
        if (c.saving) {
            window.OnSaveClicked();
        } else {
            window.OnLoadClicked();
        }
        ASSERT_EQ(reports_.size(), 1);
        EXPECT_TRUE(reports_[0].contains(c.reportHas)) << reports_[0].toStdString();
        EXPECT_TRUE(reports_[0].contains(c.reportSays)) << reports_[0].toStdString();
        EXPECT_EQ(window.patternEditor->MarkedLine(), c.markedLine);
        EXPECT_EQ(window.patternEditor->Text(), c.memoText);
        // A failed save must not leave a new or partial file behind. encodeName turns the path
        // into the bytes the file system uses.
        EXPECT_FALSE(FileExists(QFile::encodeName(c.answer).toStdString()));
        EXPECT_EQ(ReadSetting("SaveFileName"), "");
    }
}

TEST_F(MainWindowTest, ErrorReportIsModalBoxWithErrorIconAndTheWindowsCaption)
{
    // Takes out the collecting reporter of the fixture, so that the real message box opens.
    SetErrorReporter({});
    MainWindow& window = Start();
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool answered = false;
    // The box blocks inside OnPatternPicked, so the check is queued beforehand and runs in the
    // box's own event loop.
    QTimer::singleShot(0, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Leaves only the lambda if no box is open; answered then stays false and the test fails
        // further down.
        ASSERT_NE(box, nullptr);
        answered = true;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        // Closes the box. Without it OnPatternPicked would never return.
        box->accept();
    });
    // The bad title is on row 1, the row that entry 0 remembers from the default text, so the list
    // need not be refreshed.
    window.patternEditor->SetText(QStringLiteral("\n*xテスト\n1B"));
    window.patternSelector->setCurrentIndex(0);
    window.OnPatternPicked();
    EXPECT_TRUE(answered);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(title, window.windowTitle());
    EXPECT_TRUE(text.startsWith(QStringLiteral("2 行目のタイトルに回路数がありません")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("「*xテスト」"))) << text.toStdString();
}

TEST_F(MainWindowTest, FrameTimerDrivesTheWindowEvery22Milliseconds)
{
    MainWindow& window = Start();
    // A local object, so the timer is destroyed before TearDown deletes the window it drives.
    FrameTimer module(&window);
    EXPECT_EQ(module.timer->interval(), 22);
    EXPECT_EQ(module.timer->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(module.timer->isActive());
    // The value is copied before the speed changes, since playback goes on updating it.
    const std::uint32_t before = Playback().lastStepTick;
    window.speedSlider->setValue(0);  // a step on every tick
    EXPECT_TRUE(QTest::qWaitFor([&] { return Playback().lastStepTick != before; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.lampView->ShownFrames() > 0; }, 2000));
}

// Needs no fixture, because these functions work on strings and touch neither a window nor the
// settings.
TEST(FileDialogsTest, FilterPairsAndDefaultSuffix)
{
    // A description equal to its pattern is not repeated, so the result is the bare pattern and
    // not "*.txt (*.txt)".
    EXPECT_EQ(NameFiltersFromPairs(QStringLiteral("*.txt|*.txt")),
              QStringList({QStringLiteral("*.txt")}));
    // The pairs are split at the bars, and the semicolons between patterns become the spaces that
    // Qt's name filters expect.
    EXPECT_EQ(NameFiltersFromPairs(QStringLiteral("Text|*.txt;*.pat|All|*")),
              QStringList({QStringLiteral("Text (*.txt *.pat)"), QStringLiteral("All (*)")}));

    struct Case {
        const char* name;
        QString typed;
        QString saved;
    };
    // The suffix is looked for in the file name only: /d.x/a has a dot in its folder and still
    // gets .txt.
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
    // The editor shows its mark through extra selections, so it is read from there and not from
    // the editor's own MarkedLine.
    const QList<QTextEdit::ExtraSelection> marks = editor.extraSelections();
    if (marks.isEmpty()) return -1;
    // One mark per row of the line, each as wide as the editor.
    const int paragraph = marks[0].cursor.block().blockNumber();
    for (const QTextEdit::ExtraSelection& mark : marks) {
        EXPECT_TRUE(mark.format.property(QTextFormat::FullWidthSelection).toBool());
        // All the marks must lie in one paragraph; otherwise the number returned for the first
        // would hide a stray one.
        EXPECT_EQ(mark.cursor.block().blockNumber(), paragraph);
    }
    return paragraph;
}

TEST_F(MainWindowTest, FailingCompileMarksItsLineUntilEditedAndBringsItIntoView)
{
    MainWindow& window = Start();
    QString text = QStringLiteral("*2good\n1B\n");
    for (int i = 0; i < 200; ++i) text += QStringLiteral("; filler\n");
    text += QStringLiteral("*Xbad\n1B");  // line 203
    window.patternEditor->SetText(text);

    PickEntry(1);
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].startsWith(QStringLiteral("203 行目"))) << reports_[0].toStdString();
    EXPECT_EQ(window.tabs->currentWidget(), window.displayPage) << "the tab stays";
    EXPECT_EQ(MarkedParagraph(*window.patternEditor), 202);
    // Besides the mark, the cursor is placed at the start of the failing line, which is how the
    // editor comes to scroll there.
    EXPECT_EQ(window.patternEditor->textCursor().blockNumber(), 202);
    EXPECT_EQ(window.patternEditor->textCursor().positionInBlock(), 0);

    ClickTab(1);
    EXPECT_EQ(reports_.size(), 2);
    // Scrolling into view may finish only after the page has been laid out in front, so the test
    // waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return window.patternEditor->viewport()->rect().contains(
            window.patternEditor->cursorRect());
    })) << "the marked line is in view on the settings tab";

    window.patternEditor->setFocus();
    // Moves the cursor without changing the text, to tell a mere move from the edit that follows.
    QTest::keyClick(window.patternEditor, Qt::Key_End);
    EXPECT_EQ(MarkedParagraph(*window.patternEditor), 202) << "moving the cursor keeps the mark";
    QTest::keyClicks(window.patternEditor, QStringLiteral(" "));
    EXPECT_EQ(MarkedParagraph(*window.patternEditor), -1) << "an edit clears the mark";
    EXPECT_EQ(window.patternEditor->MarkedLine(), -1);

    ClickTab(0);  // compiles the bad title again
    EXPECT_EQ(MarkedParagraph(*window.patternEditor), 202);
    PickEntry(0);
    // The count was 2 before the switch back, which failed once more. The good pattern's pick adds
    // nothing.
    EXPECT_EQ(reports_.size(), 3);
    EXPECT_EQ(MarkedParagraph(*window.patternEditor), -1)
        << "a compile that succeeds clears the mark";
}

// The compiler reads wrapped rows; the message and the mark name the file's line.
TEST_F(MainWindowTest, ErrorOnWrappedContinuationRowNamesTheFileLine)
{
    MainWindow& window = Start();
    // A comment that wraps so that its second row begins with "*": a title to the compiler.
    int titleRow = -1;
    QString comment;
    // Widens the comment until its last word starts a row of its own. The loop also ends at width
    // 299, and the ASSERT below then fails.
    for (int width = 1; width < 300 && titleRow < 0; ++width) {
        comment = QStringLiteral(";") + QString(width, QLatin1Char('c')) + QStringLiteral(" *Xbad");
        window.patternEditor->SetText(QStringLiteral("*2good\n1B\n") + comment +
                                      QStringLiteral("\n1B"));
        // indexOf gives -1 while the word still shares a row with the comment, which keeps the
        // loop going.
        titleRow =
            static_cast<int>(window.patternEditor->DisplayRows().indexOf(QStringLiteral("*Xbad")));
    }
    // The title, the step and the comment's first row take rows 0 to 2, so the continuation is row
    // 3.
    ASSERT_EQ(titleRow, 3);
    // Rows 2 and 3 are the same paragraph and differ by segment. The count of segments begins
    // again at 0 in the next paragraph, and a row outside the text gives paragraph -1.
    EXPECT_EQ(window.patternEditor->RowPlaceOf(2).paragraph, 2);
    EXPECT_EQ(window.patternEditor->RowPlaceOf(3).paragraph, 2);
    EXPECT_EQ(window.patternEditor->RowPlaceOf(3).segment, 1);
    EXPECT_EQ(window.patternEditor->RowPlaceOf(4).paragraph, 3);
    EXPECT_EQ(window.patternEditor->RowPlaceOf(4).segment, 0);
    EXPECT_EQ(window.patternEditor->RowPlaceOf(5).paragraph, -1);
    EXPECT_EQ(window.patternEditor->RowPlaceOf(-1).paragraph, -1);

    PickEntry(1);
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_TRUE(reports_[0].startsWith(QStringLiteral("3 行目（折り返し 2 段目）のタイトル")))
        << reports_[0].toStdString();
    EXPECT_EQ(MarkedParagraph(*window.patternEditor), 2);
    EXPECT_EQ(window.patternEditor->extraSelections().size(), 2)
        << "both rows of the line are marked";
    EXPECT_EQ(window.patternEditor->textCursor().blockNumber(), 2);
    // The cursor goes to the start of the failing row, in the middle of the paragraph, and not to
    // the paragraph's beginning.
    EXPECT_EQ(window.patternEditor->textCursor().positionInBlock(),
              comment.indexOf(QLatin1Char('*')))
        << "the cursor starts the failing row";
}

TEST_F(MainWindowTest, RowPlaceLeavesOutTheEmptyRowAfterAFinalLineBreak)
{
    MainWindow& window = Start();
    window.patternEditor->SetText(QStringLiteral("a\n\nb\n"));
    EXPECT_EQ(window.patternEditor->RowPlaceOf(1).paragraph, 1);
    EXPECT_EQ(window.patternEditor->RowPlaceOf(2).paragraph, 2);
    // The final line break leaves an empty fourth row, which DisplayRows does not list either. The
    // empty row 1 inside the text does count.
    EXPECT_EQ(window.patternEditor->RowPlaceOf(3).paragraph, -1);
}

// The entries of the check window under each pattern: (row, kind, message) in list order.
struct CheckEntry {
    // The displayed row counted from 0, one less than the line number in the message when nothing
    // wraps.
    int row;
    QString kind;
    QString message;
    // True if the entry carries a proposed correction, which is what the fix button works with.
    bool hasFix;
};

// The tree has two levels, pattern headings and the entries beneath them. Only the entries are
// returned, so an empty heading adds nothing.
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

// Returns the first entry for the row, or null if there is none. The tree owns the item, so fetch
// it again after the list has been rebuilt.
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
    MainWindow& window = Start();
    // There are three titles, on rows 0, 3 and 6; the indented *3b on row 2 does not begin a
    // pattern. The full-width digits on row 4 and the FFH on row 5 are not read as steps, so the
    // pattern on row 3 is left without any.
    window.patternEditor->SetText(QStringLiteral("*4a\n1B\n  *3b\n*2c\n１１B\nFFH\n*Xd\n1B"));
    ClickTab(0);
    // Drops whatever was reported so far, so that the list being empty later speaks for the check
    // alone.
    reports_.clear();
    QTest::keyClick(&window, Qt::Key_F7);
    ASSERT_NE(window.checkWindow, nullptr);
    const CheckWindow& check = *window.checkWindow;
    EXPECT_TRUE(check.isVisible());
    EXPECT_FALSE(check.isModal());
    EXPECT_EQ(check.windowTitle(), QStringLiteral("チェック"));
    EXPECT_EQ(check.entryList->topLevelItemCount(), 3) << "one heading per pattern";

    const std::vector<CheckEntry> entries = CheckEntries(check);
    // Only row and kind are compared exactly; the messages are sampled further down.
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
    EXPECT_EQ(window.tabs->currentWidget(), window.editorPage);
    // The entry's row and the paragraph are the same number here because none of these short lines
    // wraps.
    EXPECT_EQ(window.patternEditor->textCursor().blockNumber(), 5);
    EXPECT_EQ(window.patternEditor->textCursor().positionInBlock(), 0);
    EXPECT_TRUE(check.isVisible()) << "the window stays open";
}

TEST_F(MainWindowTest, CheckWindowFixIsOneUndoableEditAndTheListFollowsTheText)
{
    MainWindow& window = Start();
    window.patternEditor->SetText(QStringLiteral("*4a\n  １１B ;c\nFFH\n"));
    window.OnCheckRequested();
    CheckWindow& check = *window.checkWindow;
    // Two entries for the lines on rows 1 and 2 and one for the pattern, which has no steps as
    // long as neither line is read.
    ASSERT_EQ(CheckEntries(check).size(), 3U) << "two lines read as nothing, no steps";
    EXPECT_FALSE(check.fixButton->isEnabled()) << "nothing selected";
    check.entryList->setCurrentItem(EntryOnRow(check, 1));
    ASSERT_TRUE(check.fixButton->isEnabled());
    QTest::mouseClick(check.fixButton, Qt::LeftButton);
    // Only the digits were replaced; the indentation and the comment behind them stay as they
    // were.
    EXPECT_EQ(window.patternEditor->Text(), QStringLiteral("*4a\n  11B ;c\nFFH\n"));
    const std::vector<CheckEntry> after = CheckEntries(check);
    // With row 1 readable the pattern has a step, so two of the three entries disappear and FFH
    // remains.
    ASSERT_EQ(after.size(), 1U) << "the fixed line's warning is gone, and it is a step";
    EXPECT_EQ(after[0].row, 2);
    EXPECT_TRUE(after[0].hasFix);

    window.patternEditor->undo();
    EXPECT_EQ(window.patternEditor->Text(), QStringLiteral("*4a\n  １１B ;c\nFFH\n"))
        << "one undo takes the whole fix back";
    // After the fix the list was current at once, but after an undo it follows in the event loop,
    // so the test waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return CheckEntries(check).size() == 3; }))
        << "the list follows the text";
    EXPECT_EQ(window.tabs->currentWidget(), window.editorPage);
}

TEST_F(MainWindowTest, CheckWindowFixRefusesALineRewrittenSinceTheCheck)
{
    const QString checked = QStringLiteral("*4a\n  １１B ;c\nFFH\n");
    struct Case {
        const char* name;
        // The change made between the check and the press of the fix button.
        std::function<void(PatternEditor&)> edit;
        QString text;
    };
    // In both cases row 1 no longer holds the line that was checked. After the insertion it holds
    // 1B, so a fix that trusted the row number would hit the wrong line.
    const Case cases[] = {
        {"the line rewritten", [](PatternEditor& e) { e.ReplaceRow(1, QStringLiteral("  ２２B")); },
         QStringLiteral("*4a\n  ２２B\nFFH\n")},
        {"a line put above it",
         [](PatternEditor& e) {
             QTextCursor cursor(e.document()->findBlockByNumber(1));
             cursor.insertText(QStringLiteral("1B\n"));
         },
         QStringLiteral("*4a\n1B\n  １１B ;c\nFFH\n")},
    };
    MainWindow& window = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        window.patternEditor->SetText(checked);
        window.OnCheckRequested();
        CheckWindow& check = *window.checkWindow;
        check.entryList->setCurrentItem(EntryOnRow(check, 1));
        ASSERT_TRUE(check.fixButton->isEnabled());
        // Changed before the list follows the text.
        c.edit(*window.patternEditor);
        // No event loop has run since the edit, so the note that the list is out of date must
        // appear at once.
        EXPECT_TRUE(check.summaryLabel->text().contains(QStringLiteral("変更前のテキスト")))
            << "the list says it is out of date: " << check.summaryLabel->text().toStdString();
        QTest::mouseClick(check.fixButton, Qt::LeftButton);
        EXPECT_EQ(window.patternEditor->Text(), c.text) << "no line is mended";
        ASSERT_EQ(reports_.size(), 1);
        EXPECT_TRUE(reports_[0].contains(QStringLiteral("2 行目")) &&
                    reports_[0].contains(QStringLiteral("修正しませんでした")))
            << reports_[0].toStdString();
        // Waits for the new check, which also lets the next case begin from a current list.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !check.summaryLabel->text().contains(QStringLiteral("変更前")); }))
            << "checked again, the list is current";
    }
}

TEST_F(MainWindowTest, CheckWindowDrawsAPageOfAManyWarningsAtATime)
{
    MainWindow& window = Start();
    QString text = QStringLiteral("*4a\n1B\n");
    // More than two pages' worth, so the entry that asks for more has to be used twice.
    const int warned = 2500;
    for (int i = 0; i < warned; ++i) text += QStringLiteral("１B\n");
    window.patternEditor->SetText(text);
    window.OnCheckRequested();
    CheckWindow& check = *window.checkWindow;
    EXPECT_TRUE(check.summaryLabel->text().contains(QStringLiteral("警告が 2500 件")))
        << check.summaryLabel->text().toStdString();
    // Pages until every warning is drawn: each at most kShownAtOnce entries.
    int pages = 1;
    for (;;) {
        // The entry for more is the last one on the top level and is known by its role. Once
        // everything is drawn it is gone and the loop ends. It is looked up again on each pass,
        // since choosing it changes the list.
        const int last = check.entryList->topLevelItemCount() - 1;
        QTreeWidgetItem* more = check.entryList->topLevelItem(last);
        if (!more->data(0, CheckWindow::kMoreRole).isValid()) break;
        ASSERT_LE(check.entryList->topLevelItem(0)->childCount(),
                  static_cast<int>(CheckWindow::kShownAtOnce) * pages);
        check.entryList->setCurrentItem(more);
        QTest::keyClick(check.entryList, Qt::Key_Return);
        ++pages;
        // Stops the loop if choosing the entry never gets to the end.
        ASSERT_LE(pages, 10);
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(check.entryList->topLevelItem(0)->childCount(), warned);
    // Warning n stands on row n + 1, because the title and a good step come first. Row 2001 is
    // thus warning 2000, the first that the third page added.
    EXPECT_EQ(check.entryList->currentItem()->data(0, CheckWindow::kRowRole).toInt(), 2001)
        << "the next page's first entry is chosen";
}

TEST_F(MainWindowTest, EditorContextMenuOpensTheCheckWindow)
{
    MainWindow& window = Start();
    ClickTab(1);
    bool offered = false;
    // The menu blocks inside sendEvent, so the check is queued before it and runs while the menu
    // is open.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("チェック…")) {
                offered = true;
                EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F7));
                // The menu is closed on either path; if it stayed open, sendEvent would not
                // return. Closing it before the trigger leaves the check window to open without a
                // popup in the way.
                menu->close();
                action->trigger();
                return;
            }
        }
        menu->close();
    });
    // The position is given both in the viewport and on the screen, as the event needs the two to
    // agree.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                            window.patternEditor->viewport()->mapToGlobal(QPoint(10, 10)));
    // Sent to the viewport, since that is the widget in a scrolling editor that receives such
    // events.
    QApplication::sendEvent(window.patternEditor->viewport(), &event);
    EXPECT_TRUE(offered);
    ASSERT_NE(window.checkWindow, nullptr);
    EXPECT_TRUE(window.checkWindow->isVisible());
    EXPECT_EQ(CheckEntries(*window.checkWindow).size(), 1U) << "the default text's flash warning";
}

}  // namespace
}  // namespace blinkcheck
