#include "MainWindow.h"

#include <QAction>
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "AnimationRenderer.h"
#include "CheckWindow.h"
#include "DefaultPattern.h"
#include "ErrorReport.h"
#include "ExportDialogs.h"
#include "LampTick.h"
#include "PaintArea.h"
#include "PatternCompiler.h"
#include "PatternEditor.h"
#include "PatternFile.h"
#include "PatternSelector.h"
#include "PictureBlender.h"
#include "SettingsStore.h"
#include "ShiftJis.h"
#include "TextLoader.h"
#include "TickCount.h"
#include "WindowMessages.h"

namespace blinkcheck {

namespace {

const char* const kSaveFileNameKey = "SaveFileName";
QString PatternFilter()
{
    return Words(ja::PatternFilesLabel()) + QStringLiteral("|*.txt|") + Words(ja::AllFilesLabel()) +
           QStringLiteral("|*");
}

// Bytes that live as long as the program, seen as a QByteArray without a copy.
QByteArray StaticBytes(std::string_view bytes)
{
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Where the editor sits at design size: it keeps its distance to all four page edges.
constexpr QRect kEditorDesignRect{15, 2, 289, 194};
constexpr int kSpeedSliderHeight = 40;

// The window's fonts by the names the layout gives them, drawn with the IPA fonts.
const QString kWindowFontName = QStringLiteral("ＭＳ Ｐゴシック");
const QString kEditorFontName = QStringLiteral("ＭＳ ゴシック");

void UseJapaneseFonts()
{
    QFont::insertSubstitution(kWindowFontName, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(kEditorFontName, QStringLiteral("IPAGothic"));
}

QFont LayoutFont(const QString& family, QFont::StyleHint hint)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(12);
    return font;
}

// Runs a handler's body; an error that leaves it goes to the error report.
template <typename Body>
void Guarded(QWidget* parent, Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        ReportError(parent, error);
    } catch (...) {
        ReportError(parent, Words(ja::UnexpectedErrorMessage()));
    }
}

// A tab page whose natural size is the design size, so the window opens at it.
class TabPage : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return MainWindow::kDesignPageSize; }
};

QSlider* MakeSlider(QWidget* parent, const char* name, int max, int position, int pageStep,
                    const QString& hint)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, max);
    bar->setValue(position);
    bar->setSingleStep(10);
    bar->setPageStep(pageStep);
    bar->setTickInterval(10);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setToolTip(hint);
    return bar;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& placement)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(placement);
    return button;
}

std::string FileNameBytes(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

// Thrown when a compile reads past the rows loaded so far: the pattern may go on.
struct TextStillLoading {};

// The editor's rows while a text is still coming in: one row more than there is, which
// throws TextStillLoading when the compiler reads it.
class LoadedRows : public LineSource {
public:
    explicit LoadedRows(PatternEditor& editor) : rows_(editor) {}
    int Count() const override { return rows_.Count() + 1; }
    std::string Line(int index) const override
    {
        if (index == rows_.Count()) throw TextStillLoading();
        return rows_.Line(index);
    }

private:
    EditorRows rows_;
};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    qCDebug(lcFrames) << "creating the window";
    UseJapaneseFonts();
    BuildWidgets();
    SetUpStart();
    qCDebug(lcFrames) << "window created";
}

MainWindow::~MainWindow() = default;

QString MainWindow::DefaultPatternText()
{
    return QString::fromStdU16String(std::u16string(blinkcheck::DefaultPatternText()));
}

void MainWindow::BuildWidgets()
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(Words(ja::WindowCaption()));
    setFont(LayoutFont(kWindowFontName, QFont::SansSerif));
    setBackgroundRole(QPalette::Window);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);

    CreateDisplayPage();
    CreateEditorPage();

    // A large file's progress, in the free corner of the tab bar.
    loadProgress = new QProgressBar(this);
    loadProgress->setObjectName(QStringLiteral("loadProgress"));
    loadProgress->setFormat(QStringLiteral("読み込み中 %p%"));
    loadProgress->setAccessibleName(QStringLiteral("読み込みの進み具合"));
    loadProgress->setFixedWidth(160);
    loadProgress->hide();
    tabs->setCornerWidget(loadProgress, Qt::TopRightCorner);
    loader_ = new TextLoader(*patternEditor, this);
    connect(loader_, &TextLoader::LoadingChanged, this, [this](bool loading) {
        Guarded(this, [this, loading] { OnLoadingChanged(loading); });
    });
    connect(loader_, &TextLoader::PieceLoaded, this,
            [this] { loadProgress->setValue(loader_->Percent()); });

    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        if (!pageChangeFromCode_) {
            OnTabChanged();
        }
    });

    // F7 checks every pattern, from either tab and from the check window itself.
    auto* check = new QAction(this);
    check->setShortcut(QKeySequence(Qt::Key_F7));
    check->setShortcutContext(Qt::WindowShortcut);
    addAction(check);
    connect(check, &QAction::triggered, this, &MainWindow::OnCheckRequested);
    connect(patternEditor, &PatternEditor::CheckRequested, this, &MainWindow::OnCheckRequested);

    resize(sizeHint());
    move(45, 159);
    AnchorControls();
}

void MainWindow::CreateDisplayPage()
{
    displayPage = new TabPage;
    displayPage->setObjectName(QStringLiteral("displayPage"));
    displayPage->setAutoFillBackground(true);
    displayPage->resize(kDesignPageSize);
    tabs->addTab(displayPage, QStringLiteral("Disp"));

    speedSlider = MakeSlider(displayPage, "speedSlider", kSpeedMax, kSpeedDefault, 20,
                             Words(ja::SpeedLabel()));

    // Created before the controls that overlap its lower strip, so they stay on top.
    lampView = new PaintArea(displayPage);
    lampView->setObjectName(QStringLiteral("lampView"));
    lampView->UseBackingImage();
    lampView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lampView, &QWidget::customContextMenuRequested, this, &MainWindow::OnLampRowMenu);

    lampPictures = new PictureBlender(displayPage);
    lampPictures->setObjectName(QStringLiteral("lampPictures"));
    lampPictures->setGeometry(12, 48, 68, 112);
    LoadLampPictures();
    lampPictures->setVisible(false);
    connect(lampPictures, &PictureBlender::PicturesUpdated, this, [this] {
        lampRow_.SetPictures(lampPictures->Unlit().Pixels(), lampPictures->Lit().Pixels());
    });
    lampRow_.SetPictures(lampPictures->Unlit().Pixels(), lampPictures->Lit().Pixels());

    patternSelector = new PatternSelector(displayPage);
    patternSelector->setObjectName(QStringLiteral("patternSelector"));
    patternSelector->setGeometry(3, 166, 155, 20);
    patternSelector->setMaxVisibleItems(8);
    patternSelector->setEditText(QStringLiteral("ComboBox1"));
    patternSelector->onOpening = [this] { OnSelectorOpening(); };
    connect(patternSelector, &QComboBox::activated, this, &MainWindow::OnPatternPicked);

    afterglowLabel = new QLabel(Words(ja::AfterglowLabel()), displayPage);
    afterglowLabel->setObjectName(QStringLiteral("afterglowLabel"));
    afterglowLabel->setGeometry(182, 166, 60, 12);

    afterglowSlider = MakeSlider(displayPage, "afterglowSlider", kAfterglowMax, kAfterglowDefault,
                                 2, Words(ja::AfterglowTip()));
    afterglowSlider->setGeometry(249, 164, 150, 23);

    QWidget::setTabOrder(speedSlider, patternSelector);
    QWidget::setTabOrder(patternSelector, afterglowSlider);
    displayPage->installEventFilter(this);
}

void MainWindow::CreateEditorPage()
{
    editorPage = new TabPage;
    editorPage->setObjectName(QStringLiteral("editorPage"));
    editorPage->setAutoFillBackground(true);
    editorPage->resize(kDesignPageSize);
    tabs->addTab(editorPage, Words(ja::SettingsTab()));

    patternEditor = new PatternEditor(editorPage);
    patternEditor->setObjectName(QStringLiteral("patternEditor"));
    patternEditor->setFont(LayoutFont(kEditorFontName, QFont::TypeWriter));
    patternEditor->SetText(DefaultPatternText());

    editorPagePainter = new PaintArea(editorPage);
    editorPagePainter->setObjectName(QStringLiteral("editorPagePainter"));
    editorPagePainter->setGeometry(432, 9, 105, 105);
    editorPagePainter->onPaint = [this] {
        // Switching tabs or showing a report inside a paint event is unsafe, so the hook
        // runs as soon as the paint is over.
        if (!firstShowDone_ && !firstShowQueued_) {
            firstShowQueued_ = true;
            QMetaObject::invokeMethod(this, &MainWindow::OnEditorPageFirstPaint,
                                      Qt::QueuedConnection);
        }
    };

    saveButton = MakeButton(editorPage, "saveButton", Words(ja::SaveCommand()), {729, 8, 75, 25});
    loadButton = MakeButton(editorPage, "loadButton", Words(ja::LoadCommand()), {730, 49, 75, 25});
    connect(saveButton, &QPushButton::clicked, this, &MainWindow::OnSaveClicked);
    connect(loadButton, &QPushButton::clicked, this, &MainWindow::OnLoadClicked);

    saveDialog.filter = PatternFilter();
    saveDialog.defaultExt = QStringLiteral("txt");
    saveDialog.title = Words(ja::SavePatternTitle());

    QWidget::setTabOrder(patternEditor, saveButton);
    QWidget::setTabOrder(saveButton, loadButton);
    editorPage->installEventFilter(this);
}

void MainWindow::OnCheckRequested()
{
    Guarded(this, [this] {
        if (checkWindow == nullptr) {
            checkWindow = new CheckWindow(
                *patternEditor, [this] { return speedSlider->value(); },
                [this] { return afterglowSlider->value(); }, this);
            connect(checkWindow, &CheckWindow::RowChosen, this, &MainWindow::OnCheckEntryChosen);
        }
        checkWindow->Refresh();
        checkWindow->show();
        checkWindow->raise();
        checkWindow->activateWindow();
    });
}

void MainWindow::OnCheckEntryChosen(int row)
{
    Guarded(this, [this, row] {
        // A switch as the user makes it: the settings tab's compile runs as on a click.
        if (tabs->currentWidget() != editorPage) tabs->setCurrentWidget(editorPage);
        patternEditor->GoToRow(row);
    });
}

void MainWindow::LoadLampPictures()
{
    // Set in this order: blend ratio, unlit and lit pictures, key colour, transparency, auto-size
    // (each step reacts to the ones before).
    lampPictures->SetBlendRatio(0);
    // The same files the exporter reads, built into the core.
    const LampPictureFiles files = BuiltInLampPictureFiles();
    lampPictures->Unlit().LoadFromBytes(StaticBytes(files.unlit), QStringLiteral("lamp_off.bmp"));
    lampPictures->Lit().LoadFromBytes(StaticBytes(files.lit), QStringLiteral("lamp_on.bmp"));
    lampPictures->SetTransparentColor(0x00FF0000);  // pure blue, 0x00BBGGRR
    lampPictures->SetTransparent(false);
    lampPictures->SetAutoSize(true);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == displayPage || watched == editorPage)) {
        AnchorControls();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tab frame's size is known only once laid out: open with pages at design size.
    if (!sizedToDesign_) {
        sizedToDesign_ = true;
        const QSize page = tabs->currentWidget()->size();
        if (page != kDesignPageSize) {
            resize(size() + (kDesignPageSize - page));
        }
    }
}

void MainWindow::AnchorControls()
{
    // Both pages share one geometry, but only the page in front is kept at the current size.
    const QSize page = tabs->currentWidget()->size();
    speedSlider->setGeometry(0, 0, page.width(), kSpeedSliderHeight);
    lampView->setGeometry(0, kSpeedSliderHeight, page.width(),
                          qMax(0, page.height() - kSpeedSliderHeight));
    const int editorRight = kDesignPageSize.width() - kEditorDesignRect.right() - 1;
    const int editorBottom = kDesignPageSize.height() - kEditorDesignRect.bottom() - 1;
    patternEditor->setGeometry(kEditorDesignRect.left(), kEditorDesignRect.top(),
                               qMax(0, page.width() - kEditorDesignRect.left() - editorRight),
                               qMax(0, page.height() - kEditorDesignRect.top() - editorBottom));
}

void MainWindow::SetActivePage(QWidget* page)
{
    pageChangeFromCode_ = true;
    tabs->setCurrentWidget(page);
    pageChangeFromCode_ = false;
}

void MainWindow::ListPatternsIntoSelector()
{
    AnchorControls();
    // Rows unchanged since the last refresh list the same titles.
    const std::uint64_t revision = patternEditor->RowsRevision();
    if (revision == listedRevision_) {
        patternSelector->SelectNone();
        return;
    }
    const std::vector<PatternTitle> titles = ListPatterns(EditorRows(*patternEditor));
    QStringList texts;
    QList<int> lines;
    texts.reserve(static_cast<qsizetype>(titles.size()));
    lines.reserve(static_cast<qsizetype>(titles.size()));
    for (const PatternTitle& title : titles) {
        texts.append(QString::fromStdU16String(DecodeCp932(title.title)));
        lines.append(title.line);
    }
    patternSelector->ReplaceItems(texts, lines);
    listedRevision_ = revision;
}

void MainWindow::CompileFrom(int startIndex)
{
    AnchorControls();
    int titleLine = -1;
    std::string titleText;  // the compiled pattern's title line
    try {
        if (Loading()) {
            // Compiled on what has come in, unless the pattern may go on past it.
            try {
                PlaybackState compiled = playback_;
                const LoadedRows loaded(*patternEditor);
                titleLine = blinkcheck::CompilePattern(loaded, startIndex, compiled);
                if (titleLine >= 0) titleText = loaded.Line(titleLine);
                playback_ = std::move(compiled);
            } catch (const TextStillLoading&) {
                deferredCompile_ = startIndex;
                return;
            }
        } else {
            const EditorRows rows(*patternEditor);
            titleLine = blinkcheck::CompilePattern(rows, startIndex, playback_);
            if (titleLine >= 0) titleText = rows.Line(titleLine);
        }
    } catch (const PatternError& error) {
        // The compiler counts display rows; the user counts the file's lines.
        const RowPlace place = patternEditor->RowPlaceOf(error.Info().line);
        failedCompile_ = std::make_unique<WrappedRowError>(error.Info(), 0);
        if (place.paragraph < 0) throw;
        patternEditor->MarkLine(place.paragraph, place.segment);
        ErrorInfo info = error.Info();
        info.line = place.paragraph;
        failedCompile_ = std::make_unique<WrappedRowError>(info, place.segment);
        throw WrappedRowError(std::move(info), place.segment);
    }
    patternEditor->ClearMark();
    if (titleLine >= 0) {
        failedCompile_.reset();
        playing_.name = QString::fromStdU16String(DecodeCp932(PatternName(titleText)));
        playing_.pattern = playback_.pattern;
        playing_.lampCount = playback_.lampCount;
        playing_.compiled = true;
        playing_.titleRow = titleLine;
    }
}

void MainWindow::CompileSelectedEntry()
{
    const int entry = patternSelector->ItemIndex();
    if (entry >= 0) {
        CompileFrom(patternSelector->itemData(entry).toInt());
    }
}

void MainWindow::SetUpStart()
{
    Guarded(this, [this] {
        ResetPlayback(playback_, GetTickCount());
        SetActivePage(editorPage);
        const std::string remembered = ReadSetting(kSaveFileNameKey);
        const QString name = QFile::decodeName(QByteArray::fromStdString(remembered));
        if (!name.isEmpty() && QFileInfo(name).isFile()) {
            RememberFolderOf(name);
            LoadText(QString::fromStdU16String(LoadPatternFile(FileNameBytes(name))));
        }
    });
}

void MainWindow::LoadText(QString text)
{
    deferredCompile_ = -1;
    loader_->Load(std::move(text));
}

bool MainWindow::Loading() const
{
    return loader_->Loading();
}

void MainWindow::OnLoadingChanged(bool loading)
{
    // Nothing may change or save a text that is only partly in the editor.
    patternEditor->setReadOnly(loading);
    saveButton->setEnabled(!loading);
    loadButton->setEnabled(!loading);
    loadProgress->setVisible(loading);
    if (loading) {
        loadProgress->setValue(loader_->Percent());
    } else if (deferredCompile_ >= 0) {
        CompileFrom(std::exchange(deferredCompile_, -1));
    }
}

void MainWindow::OnEditorPageFirstPaint()
{
    if (firstShowDone_) {
        return;
    }
    Guarded(this, [this] {
        // Set also when the compile fails, before its report shows: the hook runs once.
        struct MarkDone {
            bool& done;
            ~MarkDone() { done = true; }
        } markDone{firstShowDone_};
        SetActivePage(displayPage);
        ListPatternsIntoSelector();
        if (patternSelector->count() > 0) {
            patternSelector->setCurrentIndex(0);
        }
        CompileFrom(0);
    });
    qCDebug(lcFrames) << "display started";
}

void MainWindow::OnTabChanged()
{
    Guarded(this, [this] { CompileSelectedEntry(); });
}

void MainWindow::OnSelectorOpening()
{
    Guarded(this, [this] { ListPatternsIntoSelector(); });
}

void MainWindow::OnPatternPicked()
{
    Guarded(this, [this] { CompileSelectedEntry(); });
}

void MainWindow::OnSaveClicked()
{
    Guarded(this, [this] {
        if (!saveDialog.Execute(this)) {
            return;
        }
        const std::string name = FileNameBytes(saveDialog.fileName);
        try {
            SavePatternFile(name, patternEditor->Text().toStdU16String());
        } catch (const PatternFileError& error) {
            patternEditor->MarkLine(error.Info().line);
            throw;
        }
        WriteSetting(kSaveFileNameKey, name);
    });
}

void MainWindow::OnLoadClicked()
{
    Guarded(this, [this] {
        OpenDialog dialog;
        dialog.fileName = saveDialog.fileName;
        dialog.filter = PatternFilter();
        dialog.title = Words(ja::LoadPatternTitle());
        if (dialog.Execute(this)) {
            std::u16string text = LoadPatternFile(FileNameBytes(dialog.fileName));
            const int zeroLine = ZeroCharacterLine(text);
            LoadText(QString::fromStdU16String(text));
            if (zeroLine >= 0) {
                // Kept and saved back as it is, but no text: say where it is, once.
                ReportError(this, Words(ja::JapaneseErrorMessage(ZeroByteInfo(zeroLine))));
            }
        }
    });
}

void MainWindow::OnFrameTick()
{
    try {
        const bool showing = displayPage->isVisible();
        LampTick(playback_, speedSlider->value(), afterglowSlider->value(), GetTickCount(),
                 showing);
        if (showing) {
            const PixelRect changed = lampRow_.Draw(PixelsOf(lampView->BackingImage()), playback_);
            lampView->BackingImageChanged(
                QRect(changed.x, changed.y, changed.width, changed.height));
        }
    } catch (const std::exception& error) {
        // Ticks go on while a report is open; one report at a time is enough.
        if (!reportingTickError_) {
            reportingTickError_ = true;
            ReportError(this, error);
            reportingTickError_ = false;
        }
    }
}

PlayingPattern MainWindow::PlayingNow() const
{
    // Nothing has played yet because the compile failed: its message, not a wrong reason.
    if (!playing_.compiled && failedCompile_ != nullptr) {
        throw WrappedRowError(*failedCompile_);
    }
    PlayingPattern playing;
    playing.title = playing_.name;
    playing.pattern = playing_.pattern;
    playing.lampCount = playing_.compiled ? playing_.lampCount : playback_.lampCount;
    playing.look.speed = speedSlider->value();
    playing.look.afterglow = afterglowSlider->value();
    playing.look.rowWidth = lampView->width();
    playing.pictures = {CopyImage(lampPictures->Unlit().Pixels()),
                        CopyImage(lampPictures->Lit().Pixels())};
    return playing;
}

void MainWindow::OnLampRowMenu(const QPoint& pos)
{
    ShowLampRowMenu(this, lampView->mapToGlobal(pos), [this] {
        PlayingPattern playing = PlayingNow();
        // The chart edits the pattern that plays, and the lamp row plays each edit at once.
        if (playing_.compiled && !Loading()) {
            playing.editor = patternEditor;
            playing.titleRow = playing_.titleRow;
            const int titleRow = playing_.titleRow;
            playing.edited = [this, titleRow] {
                Guarded(this, [this, titleRow] { CompileFrom(titleRow); });
            };
        }
        return playing;
    });
}

}  // namespace blinkcheck
