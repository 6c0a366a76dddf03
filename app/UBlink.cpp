/*
 * Builds a window with two tabs, one showing the lamps and one holding the pattern text, and
 * connects them to a playback state shared by the whole process. Titles found in the text fill the
 * combo box; picking one, or switching tabs by hand, compiles from its row into that state, which
 * the timer handler passes to LampTick and draws. The first paint of the settings page queues the
 * switch to the lamp page and the first compile. A record of the last successful compile is kept
 * beside the playback state and answers the lamp row's menu.
 */
#include "UBlink.h"

#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <string>
#include <utility>

#include "DropDownComboBox.h"
#include "ErrorReport.h"
#include "ExportDialogs.h"
#include "LampTick.h"
#include "Memo.h"
#include "Messages.h"
#include "PaintBox.h"
#include "PatternCompiler.h"
#include "PatternFile.h"
#include "PictureTray.h"
#include "ShiftJis.h"
#include "TickCount.h"
#include "uSetting.h"

namespace blinkcheck {

namespace {

PlaybackState PlaybackOfRun;
// While this is false, a paint of PaintBox2 queues the first compile. FinalizeBlink sets it back
// to false.
bool FirstShowDoneFlag = false;

const char* const kSaveFileNameKey = "SaveFileName";
// Labels and masks alternate, separated by bars: pattern files with *.txt first, then all files
// with *.
QString PatternFilter()
{
    return Words(ja::PatternFilesLabel()) + QStringLiteral("|*.txt|") + Words(ja::AllFilesLabel()) +
           QStringLiteral("|*");
}

// Where the editor sits at design size: it keeps its distance to all four page edges.
constexpr QRect kMemoDesignRect{15, 2, 289, 194};
constexpr int kTrackBar1Height = 40;

// The window's fonts by the names the layout gives them, drawn with the IPA fonts.
const QString kWindowFontName = QStringLiteral("ＭＳ Ｐゴシック");
const QString kMemoFontName = QStringLiteral("ＭＳ ゴシック");

// Qt turns to these substitutes when the named families are not installed.
void UseJapaneseFonts()
{
    QFont::insertSubstitution(kWindowFontName, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(kMemoFontName, QStringLiteral("IPAGothic"));
}

// The size is in pixels, not points, so the text keeps its proportion to the layout's pixel
// geometry whatever the screen's DPI.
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
    // Qt does not support exceptions passing through its event dispatch, so both catch clauses end
    // the error here.
    try {
        body();
    } catch (const std::exception& error) {
        ReportError(parent, error);
    } catch (...) {
        ReportError(parent, Words(ja::UnexpectedErrorMessage()));
    }
}

// A tab page whose natural size is the design size, so the window opens at it.
class TTabSheet : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return TForm1::kDesignPageSize; }
};

QSlider* MakeTrackBar(QWidget* parent, const char* name, int max, int position, int pageStep,
                      const QString& hint)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    // The range comes before the value: a new slider spans 0..99 and would clamp a higher
    // position.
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

// The bytes are in the encoding Qt uses for file names. FormCreate turns the remembered setting
// back with decodeName, so the two must stay a pair.
std::string FileNameBytes(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

}  // namespace

PlaybackState& Playback()
{
    return PlaybackOfRun;
}

bool FirstShowDone()
{
    return FirstShowDoneFlag;
}

// Empties the shared pattern and lets the first-show hook run again.
void FinalizeBlink()
{
    ClearPattern(PlaybackOfRun.Pattern);
    FirstShowDoneFlag = false;
}

// The order matters: the font substitutes are registered before the controls ask for those fonts,
// and FormCreate uses the memo and the tabs that CreateComponents makes.
TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    qCDebug(lcFrames) << "creating the window";
    UseJapaneseFonts();
    CreateComponents();
    FormCreate();
    qCDebug(lcFrames) << "window created";
}

TForm1::~TForm1() = default;

// The memo holds this text until FormCreate loads a remembered file. It stays when there is no
// such file, and also when loading fails, because SetText runs only after the load has returned.
QString TForm1::DefaultPatternText()
{
    return QStringLiteral(
        "\n"
        "*4ミヅレカ標準\n"
        "LOOP 4\n"
        "    1110B\t;\n"
        "    1101B\n"
        "    1011B\n"
        "    0111B\n"
        "END\n"
        "LOOP 3\n"
        "   0000B\t;\n"
        "   0000B\t;\n"
        "   0000B\t;\n"
        "   1111B\t;\n"
        "   1111B\t;\n"
        "   1111B\t;\n"
        "END\n"
        "\n"
        "*4-２灯２滅\n"
        "LOOP 4\n"
        "    0110B\t;\n"
        "    1100B\n"
        "    1001B\n"
        "    0011B\n"
        "END\n"
        "LOOP 3\n"
        "   0000B\t;\n"
        "   0000B\t;\n"
        "   1111B\t;\n"
        "   1111B\t;\n"
        "END\n"
        "\n"
        "*6-4灯2滅\n"
        "LOOP 4\n"
        "    011110B\t;\n"
        "    111100B\n"
        "    111001B\n"
        "    110011B\n"
        "    100111B\n"
        "    001111B\n"
        "END\n"
        "LOOP 3\n"
        "   000000B\t;\n"
        "   000000B\t;\n"
        "   111111B\t;\n"
        "   111111B\t;\n"
        "END\n"
        "\n"
        "*2ミヅレカ標準２回路\n"
        "  01B\t;1\n"
        "  10B\n"
        "  01B\t;2\n"
        "  10B\n"
        "  01B\t;3\n"
        "  10B\n"
        "  01B\t;4\n"
        "  10B\n"
        "  00B\t;1\n"
        "  11B\n"
        "  00B\t;2\n"
        "  11B\n"
        "  00B\t;3\n"
        "  11B\n"
        "  00B\t;4\n"
        "  00B");
}

void TForm1::CreateComponents()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Words(ja::WindowCaption()));
    setFont(LayoutFont(kWindowFontName, QFont::SansSerif));
    setBackgroundRole(QPalette::Window);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);

    CreateDispPage();
    CreateSettingsPage();

    // Connected after both pages are in: adding the first tab already changes the current page,
    // and a handler running then would find the settings page's controls not yet made.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!pageChangeFromCode_) {
            PageControl1Change();
        }
    });

    resize(sizeHint());
    move(45, 159);
    AnchorControls();
}

void TForm1::CreateDispPage()
{
    Disp = new TTabSheet;
    Disp->setObjectName(QStringLiteral("Disp"));
    Disp->setAutoFillBackground(true);
    Disp->resize(kDesignPageSize);
    PageControl1->addTab(Disp, QStringLiteral("Disp"));

    TrackBar1 =
        MakeTrackBar(Disp, "TrackBar1", kSpeedMax, kSpeedDefault, 20, QStringLiteral("速度"));

    // Created before the controls that overlap its lower strip, so they stay on top.
    PaintBox1 = new TPaintBox(Disp);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->UseBackingImage();
    PaintBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PaintBox1, &QWidget::customContextMenuRequested, this, &TForm1::PaintBox1ContextPopup);

    BlendBMP1 = new TBlendBMP(Disp);
    BlendBMP1->setObjectName(QStringLiteral("BlendBMP1"));
    BlendBMP1->setGeometry(12, 48, 68, 112);
    LoadLampPictures();
    // Stays hidden because it only holds the two pictures; the lamps themselves are drawn into
    // PaintBox1's backing image by lampRow_.
    BlendBMP1->setVisible(false);
    connect(BlendBMP1, &TBlendBMP::picturesChanged, this, [this] {
        lampRow_.SetPictures(BlendBMP1->BMP1().Pixels(), BlendBMP1->BMP2().Pixels());
    });
    // LoadLampPictures ran before the connection above was made, so the first pictures are handed
    // over directly.
    lampRow_.SetPictures(BlendBMP1->BMP1().Pixels(), BlendBMP1->BMP2().Pixels());

    ComboBox2 = new TDropDownComboBox(Disp);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(3, 166, 155, 20);
    ComboBox2->setMaxVisibleItems(8);
    ComboBox2->setEditText(QStringLiteral("ComboBox1"));
    // The titles are listed again when the list is opened, not at every edit of the memo.
    ComboBox2->OnDropDown = [this] { ComboBox1DropDown(); };
    // The activated signal comes only from a choice by the user. Setting the index from code, as
    // PaintBox2Paint does, compiles nothing by itself.
    connect(ComboBox2, &QComboBox::activated, this, &TForm1::ComboBox2Click);

    Label1 = new QLabel(QStringLiteral("消灯時残光"), Disp);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(182, 166, 60, 12);

    TrackBar2 = MakeTrackBar(Disp, "TrackBar2", kAfterglowMax, kAfterglowDefault, 2,
                             QStringLiteral("電球の残光具合の程度"));
    TrackBar2->setGeometry(249, 164, 150, 23);

    QWidget::setTabOrder(TrackBar1, ComboBox2);
    QWidget::setTabOrder(ComboBox2, TrackBar2);
    Disp->installEventFilter(this);
}

void TForm1::CreateSettingsPage()
{
    TabSheet1 = new TTabSheet;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet1->setAutoFillBackground(true);
    TabSheet1->resize(kDesignPageSize);
    PageControl1->addTab(TabSheet1, QStringLiteral("設定"));

    Memo1 = new TMemo(TabSheet1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(LayoutFont(kMemoFontName, QFont::TypeWriter));
    Memo1->SetText(DefaultPatternText());

    PaintBox2 = new TPaintBox(TabSheet1);
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    PaintBox2->setGeometry(432, 9, 105, 105);
    PaintBox2->OnPaint = [this] {
        // Switching tabs or showing a report inside a paint event is unsafe, so the hook
        // runs as soon as the paint is over.
        if (!FirstShowDoneFlag && !firstShowQueued_) {
            // Further paints can arrive before the queued call has run; this keeps them from
            // queuing it again.
            firstShowQueued_ = true;
            QMetaObject::invokeMethod(this, &TForm1::PaintBox2Paint, Qt::QueuedConnection);
        }
    };

    Button1 = MakeButton(TabSheet1, "Button1", QStringLiteral("保存"), {729, 8, 75, 25});
    Button2 = MakeButton(TabSheet1, "Button2", QStringLiteral("読込"), {730, 49, 75, 25});
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    SaveDialog1.Filter = PatternFilter();
    SaveDialog1.DefaultExt = QStringLiteral("txt");
    SaveDialog1.Title = Words(ja::SavePatternTitle());

    QWidget::setTabOrder(Memo1, Button1);
    QWidget::setTabOrder(Button1, Button2);
    TabSheet1->installEventFilter(this);
}

void TForm1::LoadLampPictures()
{
    // The stored layout order: BlendRatio, BMP1, BMP2, TransparentColor, Transparent, AutoSize.
    BlendBMP1->SetBlendRatio(0);
    BlendBMP1->BMP1().LoadFromFile(QStringLiteral(":/lamps/lamp_off.bmp"));
    BlendBMP1->BMP2().LoadFromFile(QStringLiteral(":/lamps/lamp_on.bmp"));
    BlendBMP1->SetTransparentColor(0x00FF0000);  // pure blue, 0x00BBGGRR
    BlendBMP1->SetTransparent(false);
    BlendBMP1->SetAutoSize(true);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == Disp || watched == TabSheet1)) {
        AnchorControls();
    }
    // The resize is only observed: the base class's answer lets the page handle the event as
    // usual.
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The tab frame's size is known only once laid out: open with pages at design size.
    if (!sizedToDesign_) {
        sizedToDesign_ = true;
        const QSize page = PageControl1->currentWidget()->size();
        if (page != kDesignPageSize) {
            // The frame around the page keeps its size, so adding the page's shortfall to the
            // window brings the page to the design size. A page that is too large gives a negative
            // difference and shrinks the window.
            resize(size() + (kDesignPageSize - page));
        }
    }
}

void TForm1::AnchorControls()
{
    // Both pages share one geometry, but only the page in front is kept at the current size.
    const QSize page = PageControl1->currentWidget()->size();
    TrackBar1->setGeometry(0, 0, page.width(), kTrackBar1Height);
    PaintBox1->setGeometry(0, kTrackBar1Height, page.width(),
                           qMax(0, page.height() - kTrackBar1Height));
    // QRect::right() is left + width - 1, hence the extra 1. The memo's right edge is 15 + 289 - 1
    // = 303, so the margin is the design width less 304. A page at design width gives the memo 289
    // pixels again, and one 100 pixels wider gives it 389. The bottom margin works the same way,
    // as the design height less 196. The qMax calls below stop at zero when the page is smaller
    // than the margins.
    const int memoRight = kDesignPageSize.width() - kMemoDesignRect.right() - 1;
    const int memoBottom = kDesignPageSize.height() - kMemoDesignRect.bottom() - 1;
    Memo1->setGeometry(kMemoDesignRect.left(), kMemoDesignRect.top(),
                       qMax(0, page.width() - kMemoDesignRect.left() - memoRight),
                       qMax(0, page.height() - kMemoDesignRect.top() - memoBottom));
}

void TForm1::SetActivePage(QWidget* page)
{
    // setCurrentWidget emits currentChanged before it returns, so the flag covers exactly that
    // signal and the tab handler skips its compile. Callers of this method compile for themselves
    // where they need it.
    pageChangeFromCode_ = true;
    PageControl1->setCurrentWidget(page);
    pageChangeFromCode_ = false;
}

void TForm1::ListPatternsIntoSelector()
{
    AnchorControls();
    // Rows unchanged since the last refresh list the same titles.
    const std::uint64_t revision = Memo1->RowsRevision();
    if (revision == listedRevision_) {
        ComboBox2->SelectNone();
        return;
    }
    const std::vector<PatternTitle> titles = ListPatterns(MemoLines(*Memo1));
    QStringList texts;
    QList<int> lines;
    texts.reserve(static_cast<qsizetype>(titles.size()));
    lines.reserve(static_cast<qsizetype>(titles.size()));
    for (const PatternTitle& title : titles) {
        texts.append(QString::fromStdU16String(DecodeCp932(title.Title)));
        // The title's row travels as item data; CompileSelectedEntry passes it to CompileFrom as
        // the start index.
        lines.append(title.Line);
    }
    ComboBox2->ReplaceItems(texts, lines);
    // Recorded last, so an error while listing leaves the old revision in place and the next
    // opening lists the titles again.
    listedRevision_ = revision;
}

// Compiles from a display row into the shared playback state. On success playing_ and the window's
// mark are brought up to date; on a PatternError the failure is kept for PlayingNow and thrown on
// to the caller's Guarded. playing_ is not touched by a failure, so it still describes the last
// pattern that compiled.
void TForm1::CompileFrom(int startIndex)
{
    AnchorControls();
    const MemoLines lines(*Memo1);
    int titleLine = -1;
    try {
        titleLine = blinkcheck::CompilePattern(lines, startIndex, Playback());
    } catch (const PatternError& error) {
        // The compiler counts display rows; the user counts the file's lines.
        const TMemo::RowPlace place = Memo1->RowPlaceOf(error.Info().Line);
        // Kept first with the compiler's own row number, so a failure is on record even if the row
        // belongs to no paragraph and the plain error is thrown on below.
        failedCompile_ = std::make_unique<WrappedRowError>(error.Info(), 0);
        if (place.Paragraph < 0) throw;
        Memo1->MarkLine(place.Paragraph, place.Segment);
        ErrorInfo info = error.Info();
        // From here the error counts paragraphs, with the wrapped segment carried beside it, so
        // the message and the mark point to the same place.
        info.Line = place.Paragraph;
        failedCompile_ = std::make_unique<WrappedRowError>(info, place.Segment);
        throw WrappedRowError(std::move(info), place.Segment);
    }
    // Reached only when no error was thrown, so a mark left by an earlier failure goes away.
    Memo1->ClearMark();
    // A negative result means no title row was returned: the record of what plays and any earlier
    // failure then stay as they are.
    if (titleLine >= 0) {
        failedCompile_.reset();
        // The name is taken from the row the compiler returned, which need not be startIndex.
        playing_.Name = QString::fromStdU16String(DecodeCp932(PatternName(lines.Line(titleLine))));
        playing_.Pattern = Playback().Pattern;
        playing_.LampCount = Playback().LampCount;
        playing_.Compiled = true;
    }
}

void TForm1::CompileSelectedEntry()
{
    const int entry = ComboBox2->ItemIndex();
    // With nothing selected the index is negative and playback goes on unchanged.
    if (entry >= 0) {
        CompileFrom(ComboBox2->itemData(entry).toInt());
    }
}

void TForm1::FormCreate()
{
    Guarded(this, [this] {
        ResetPlayback(Playback(), GetTickCount());
        // Disp was added first and so is in front. The settings page has to be shown instead,
        // because painting its PaintBox2 is what leads to the first compile.
        SetActivePage(TabSheet1);
        const std::string remembered = ReadSetting(kSaveFileNameKey);
        const QString name = QFile::decodeName(QByteArray::fromStdString(remembered));
        // A name that is empty, or whose file is gone or is a folder, is passed over without a
        // report.
        if (!name.isEmpty() && QFileInfo(name).isFile()) {
            RememberFolderOf(name);
            Memo1->SetText(QString::fromStdU16String(LoadPatternFile(FileNameBytes(name))));
        }
    });
}

void TForm1::PaintBox2Paint()
{
    if (FirstShowDoneFlag) {
        return;
    }
    Guarded(this, [this] {
        // Set also when the compile fails, before its report shows: the hook runs once.
        struct MarkDone {
            ~MarkDone() { FirstShowDoneFlag = true; }
        } markDone;
        SetActivePage(Disp);
        ListPatternsIntoSelector();
        if (ComboBox2->count() > 0) {
            // Only shows the first title as selected; the compile is the explicit call below,
            // which starts at row 0 even when no title was found.
            ComboBox2->setCurrentIndex(0);
        }
        CompileFrom(0);
    });
    qCDebug(lcFrames) << "display started";
}

// Runs only for tab changes by the user, in either direction, so edits made on the settings page
// take effect on returning to the lamps.
void TForm1::PageControl1Change()
{
    Guarded(this, [this] { CompileSelectedEntry(); });
}

void TForm1::ComboBox1DropDown()
{
    Guarded(this, [this] { ListPatternsIntoSelector(); });
}

void TForm1::ComboBox2Click()
{
    Guarded(this, [this] { CompileSelectedEntry(); });
}

// Cancelling the dialog changes nothing. The name is stored as a setting only after the file has
// been written, so a failed save leaves the remembered file as it was.
void TForm1::Button1Click()
{
    Guarded(this, [this] {
        if (!SaveDialog1.Execute(this)) {
            return;
        }
        const std::string name = FileNameBytes(SaveDialog1.FileName);
        try {
            SavePatternFile(name, Memo1->Text().toStdU16String());
        } catch (const PatternFileError& error) {
            // Marks the offending line, then throws on so that Guarded still shows the report.
            Memo1->MarkLine(error.Info().Line);
            throw;
        }
        WriteSetting(kSaveFileNameKey, name);
    });
}

// The dialog opens with the save dialog's file name, but the file chosen here is not written back
// to it or to the setting. The file is loaded before the memo is touched, so a failed load keeps
// the present text.
void TForm1::Button2Click()
{
    Guarded(this, [this] {
        TOpenDialog dialog;
        dialog.FileName = SaveDialog1.FileName;
        dialog.Filter = PatternFilter();
        dialog.Title = Words(ja::LoadPatternTitle());
        if (dialog.Execute(this)) {
            const std::u16string text = LoadPatternFile(FileNameBytes(dialog.FileName));
            Memo1->SetText(QString::fromStdU16String(text));
        }
    });
}

void TForm1::Timer1Timer(QObject* /*Sender*/)
{
    try {
        const bool showing = Disp->isVisible();
        // Called even while the lamp page is hidden, with showing telling it so; only the drawing
        // below is left out.
        LampTick(Playback(), TrackBar1->value(), TrackBar2->value(), GetTickCount(), showing);
        if (showing) {
            // Draw returns the rectangle it changed, and only that part of the paint box is
            // reported for repainting.
            const PixelRect changed =
                lampRow_.Draw(PixelsOf(PaintBox1->BackingImage()), Playback());
            PaintBox1->BackingImageChanged(
                QRect(changed.X, changed.Y, changed.Width, changed.Height));
        }
    } catch (const std::exception& error) {
        // Ticks go on while a report is open; one report at a time is enough.
        if (!reportingTickError_) {
            reportingTickError_ = true;
            // The tick handler can be entered again while this call has not returned, which is why
            // the flag is set before it and cleared after.
            ReportError(this, error);
            reportingTickError_ = false;
        }
    }
}

// Describes what is playing for the lamp row's menu. After a successful compile it answers from
// playing_, even if a later compile failed. The kept error is thrown only when no compile has ever
// succeeded. With neither a success nor a failure, the title and pattern are still those playing_
// started with.
PlayingPattern TForm1::PlayingNow() const
{
    // Nothing has played yet because the compile failed: its message, not a wrong reason.
    if (!playing_.Compiled && failedCompile_ != nullptr) {
        throw WrappedRowError(*failedCompile_);
    }
    PlayingPattern playing;
    playing.Title = playing_.Name;
    playing.Pattern = playing_.Pattern;
    playing.LampCount = playing_.Compiled ? playing_.LampCount : Playback().LampCount;
    // Speed, afterglow and row width are read from the controls now, not from the time of the
    // compile.
    playing.Speed = TrackBar1->value();
    playing.Afterglow = TrackBar2->value();
    playing.RowWidth = PaintBox1->width();
    playing.Pictures = {CopyImage(BlendBMP1->BMP1().Pixels()),
                        CopyImage(BlendBMP1->BMP2().Pixels())};
    return playing;
}

void TForm1::PaintBox1ContextPopup(const QPoint& pos)
{
    // The position arrives in the paint box's coordinates and the menu needs screen coordinates.
    // PlayingNow goes along as a callback, so its state is read, and its error thrown, when the
    // menu calls it.
    ShowLampRowMenu(this, PaintBox1->mapToGlobal(pos), [this] { return PlayingNow(); });
}

}  // namespace blinkcheck
