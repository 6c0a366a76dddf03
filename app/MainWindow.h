#pragma once
// MainWindow: the flasher pattern checker's window. The display tab plays the selected pattern
// on a row of bulbs; the settings tab holds the pattern text and the file commands. The
// handlers tie the editor, the selector and the tabs to the pattern compiler; the frame
// timer drives the animation through OnFrameTick.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "ErrorReport.h"
#include "ExportDialogs.h"
#include "FileDialogs.h"
#include "LampRow.h"
#include "Playback.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabWidget;

namespace blinkcheck {

class CheckWindow;
class PictureBlender;
class PatternSelector;
class PatternEditor;
class PaintArea;
class TextLoader;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Size of a tab page at the window's design size.
    static constexpr QSize kDesignPageSize{809, 194};

    // Builds the controls and sets up the start: playback start values, the settings tab
    // in front, and the pattern file saved last loaded into the editor.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The editor's text at creation: four sample patterns, 64 lines.
    static QString DefaultPatternText();

    // One frame: takes the next step when the step period has passed and, while the display
    // tab is showing, draws the lamp row. Never throws.
    void OnFrameTick();

    // Event handlers. Each shows an error that reaches it in the error report and returns.
    void OnEditorPageFirstPaint();
    void OnTabChanged();
    void OnSelectorOpening();
    void OnPatternPicked();
    void OnSaveClicked();
    void OnLoadClicked();
    // The lamp row's context menu (save the animation, timing chart) at `pos` in lampView.
    void OnLampRowMenu(const QPoint& pos);
    // F7 or the editor's context menu: opens the check window (made on first use) with
    // every pattern checked afresh.
    void OnCheckRequested();
    // An entry of the check window: the settings tab in front, the cursor on display row
    // `row`.
    void OnCheckEntryChosen(int row);

    // What the lamp row's exports work on: the pattern that compiled last, which is the one
    // playing. Throws the failed compile's error when none has compiled since the start.
    PlayingPattern PlayingNow() const;

    // Puts `text` in the editor. A large text goes in a piece at a time while the event loop
    // runs (Loading() meanwhile): the editor is read-only, saving and loading wait, and a
    // compile of a pattern that may go on past what has come in waits for the rest.
    void LoadText(QString text);
    bool Loading() const;

    // Makes `page` the active tab, as code does: OnTabChanged does not run.
    void SetActivePage(QWidget* page);

    // The playback state: what the compiler wrote last and where the tick stands in it.
    const PlaybackState& Playback() const { return playback_; }
    // Whether the first paint of the settings tab has started the display.
    bool FirstShowDone() const { return firstShowDone_; }

    QTabWidget* tabs = nullptr;
    QWidget* displayPage = nullptr;
    QSlider* speedSlider = nullptr;
    PaintArea* lampView = nullptr;
    PictureBlender* lampPictures = nullptr;
    PatternSelector* patternSelector = nullptr;
    QLabel* afterglowLabel = nullptr;
    QSlider* afterglowSlider = nullptr;
    QWidget* editorPage = nullptr;
    PatternEditor* patternEditor = nullptr;
    PaintArea* editorPagePainter = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* loadButton = nullptr;
    SaveDialog saveDialog;
    QProgressBar* loadProgress = nullptr;
    CheckWindow* checkWindow = nullptr;  // made on first use

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A large text started coming in (true) or is in whole (false): the controls that would
    // change or save it wait, and a compile that waited for the rest runs.
    void OnLoadingChanged(bool loading);
    // The start of the run, after the controls exist; errors go to the error report.
    void SetUpStart();
    void BuildWidgets();
    void CreateDisplayPage();
    void CreateEditorPage();
    void LoadLampPictures();
    // Places the controls docked or anchored to the pages at the pages' current size.
    void AnchorControls();
    // The selector's entries afresh from the editor's rows.
    void ListPatternsIntoSelector();
    // Compiles the first pattern whose title is at or after row `startIndex`.
    void CompileFrom(int startIndex);
    // Compiles from the selected entry's title row; nothing while no entry is selected.
    void CompileSelectedEntry();

    // The pattern that compiled last, kept when a later compile fails.
    struct CompiledPattern {
        QString name;  // the title without "*" and the circuit digit
        StepBytes pattern;
        int lampCount = 0;
        bool compiled = false;
        int titleRow = -1;  // the display row of its title
    };
    CompiledPattern playing_;
    std::unique_ptr<WrappedRowError> failedCompile_;  // the last compile's error; null none

    PlaybackState playback_;  // the compiler writes it, the frame tick plays it
    bool firstShowDone_ = false;
    LampRow lampRow_;
    TextLoader* loader_ = nullptr;
    int deferredCompile_ = -1;  // start row of a compile waiting for the rest of the text
    bool pageChangeFromCode_ = false;
    bool firstShowQueued_ = false;
    bool reportingTickError_ = false;
    bool sizedToDesign_ = false;
    std::uint64_t listedRevision_ = 0;  // the editor's rows the selector was listed from
};

}  // namespace blinkcheck
