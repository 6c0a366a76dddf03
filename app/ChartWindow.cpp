/*
 * Shows a pattern's timing chart and, once EditIn has run, lets it be edited as a grid. The
 * editor's text is the one source: a command button or a grid click goes through EditWith, which
 * builds a StepMap from the current rows, and then Apply, which writes the edit into the editor.
 * Refresh reads the text back into the grid, input_ and image_, and it follows typing too. Save
 * exports from input_, not from the picture on screen. Without EditIn, editor_ and grid_ stay null
 * and the editing methods return early.
 */
#include "ChartWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

#include "Compaction.h"
#include "ErrorReport.h"
#include "ExportDialogs.h"
#include "FileDialogs.h"
#include "PatternEditor.h"
#include "ShiftJis.h"
#include "StepGrid.h"
#include "StepMap.h"
#include "WindowMessages.h"

namespace blinkcheck {

ChartWindow::ChartWindow(QWidget* parent, const QString& title, const StepBytes& pattern,
                         int lampCount)
    : QDialog(parent)
{
    // The chart is made before any child widget, so a pattern that cannot be drawn throws out of
    // the constructor with no window built.
    input_ = ja::ChartInputOf(title.toStdString(), pattern, lampCount);
    image_ = ChartImage(input_);

    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(Words(ja::TimingChartTitle(input_.title)));
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(image_));
    auto* scroll = new QScrollArea;
    scroll->setWidget(picture);
    scroll->setBackgroundRole(QPalette::Base);
    picture_ = scroll;

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(Words(ja::CloseButton()), QDialogButtonBox::RejectRole);
    // An ActionRole button triggers neither accepted nor rejected of the box, so its own clicked
    // signal is connected; the close button's RejectRole arrives as rejected.
    QPushButton* save = buttons->addButton(Words(ja::SaveButton()), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("SaveButton"));
    connect(save, &QPushButton::clicked, this, &ChartWindow::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // Leaves room for margins and buttons but caps the window: an image of 600 x 300 opens at 640
    // x 380, one of 1200 x 900 at 1000 x 700.
    resize(std::min(image_.width() + 40, 1000), std::min(image_.height() + 80, 700));
}

void ChartWindow::EditIn(PatternEditor* editor, int titleRow, std::function<void()> edited)
{
    editor_ = editor;
    titleRow_ = titleRow;
    edited_ = std::move(edited);
    grid_ = new StepGrid;
    auto* tools = new QHBoxLayout;
    const std::pair<std::string, std::function<TextEdit(const StepMap&)>> commands[] = {
        {ja::MirrorCommand(), [](const StepMap& map) { return MirrorCircuits(map); }},
        {ja::RotateCommand(), [](const StepMap& map) { return RotateCircuits(map, 1); }},
        {ja::InvertCommand(), [](const StepMap& map) { return InvertCircuits(map); }},
        {ja::ReverseCommand(), [](const StepMap& map) { return ReverseTime(map); }},
        {ja::CompactCommand(), [](const StepMap& map) { return CompactPattern(map).edit; }},
    };
    for (const auto& [words, make] : commands) {
        auto* button = new QPushButton(Words(words));
        // Each button keeps its own copy of the function, since the commands array ends with this
        // call.
        connect(button, &QPushButton::clicked, this, [this, make = make] { EditWith(make); });
        tools->addWidget(button);
    }
    tools->addStretch();
    auto* hint = new QLabel(Words(ja::GridHint()));
    hint->setWordWrap(true);
    // The constructor installed a QVBoxLayout, which this cast relies on. The three inserts push
    // the hidden picture and the button row below the grid.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertLayout(0, tools);
    layout->insertWidget(1, hint);
    layout->insertWidget(2, grid_, 1);
    // The label keeps the pixmap made in the constructor while Refresh renews only image_, so the
    // picture would fall behind the edits.
    picture_->hide();
    connect(grid_, &StepGrid::CellToggled, this,
            [this](std::int64_t step, int circuit, bool once, bool stroke) {
                // The inner lambda may hold references because EditWith calls it before returning.
                // A stroke is passed on as joinPrevious, so its edit joins the undo step before
                // it.
                EditWith(
                    [&](const StepMap& map) {
                        return once ? ToggleCircuitOnce(map, step, circuit)
                                    : ToggleCircuit(map, step, circuit);
                    },
                    stroke);
            });
    connect(editor, &QPlainTextEdit::textChanged, this, &ChartWindow::Refresh);
    Refresh();
    grid_->setFocus();
}

void ChartWindow::EditWith(const std::function<TextEdit(const StepMap&)>& make, bool joinPrevious)
{
    try {
        if (editor_ == nullptr) return;
        // The map is built anew for each edit, so the positions in the edit belong to the text as
        // it reads now.
        const EditorRows rows(*editor_);
        const std::optional<StepMap> map = StepMap::Build(rows, titleRow_);
        if (!map) return;
        Apply(make(*map), joinPrevious);
    } catch (const std::exception& e) {
        ReportError(this, e);
    }
}

void ChartWindow::Apply(const TextEdit& edit, bool joinPrevious)
{
    // An empty edit adds no undo step and does not run edited_.
    if (editor_ == nullptr || edit.Empty()) return;
    // The editor's own characters, those CP932 lacks included, stay where the edit keeps them.
    editor_->ApplyChanges(
        EditorChanges(edit, [this](int row) { return editor_->RowText(row).toStdU16String(); }),
        joinPrevious);
    Refresh();
    if (edited_) edited_();
}

void ChartWindow::Refresh()
{
    if (grid_ == nullptr || editor_ == nullptr) return;
    StepBytes steps;
    std::vector<int> lines;
    int circuits = 0;
    try {
        const EditorRows rows(*editor_);
        const std::optional<StepMap> map = StepMap::Build(rows, titleRow_);
        // A pattern past what a chart shows is not expanded at every keystroke.
        if (map && map->StepCount() <= static_cast<std::int64_t>(kChartMaxSteps)) {
            steps = map->Steps();
            circuits = map->Circuits();
            lines.reserve(steps.size());
            // Runs parallel to steps: lines[s] is the line that step s comes from.
            for (std::int64_t s = 0; s < map->StepCount(); ++s) lines.push_back(map->LineOfStep(s));
            input_.pattern = steps;
            input_.info = ja::ChartCounts(map->LampCount(), steps.size());
            image_ = ChartImage(input_);
        }
    } catch (const std::exception&) {
        // A pattern with an error, or too long for a chart: the grid shows what it can.
    }
    // With no map, or one past the limit, steps is still empty: the grid is cleared and disabled
    // instead of keeping cells the text no longer has.
    grid_->setEnabled(!steps.empty());
    grid_->SetSteps(steps, circuits, std::move(lines));
}

void ChartWindow::Save()
{
    try {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Mode::Save;
        request.fileName =
            ProposedFileName(QString::fromStdString(input_.title), QStringLiteral("svg"));
        request.filter = Words(ja::SvgLabel()) + QStringLiteral("|*.svg|") + Words(ja::PngLabel()) +
                         QStringLiteral("|*.png");
        request.defaultExt = QStringLiteral("svg");
        request.title = Words(ja::SaveChartTitle());
        const std::optional<QString> chosen = RunFileDialog(this, request);
        if (!chosen) {
            return;
        }
        std::string fileName = QFile::encodeName(*chosen).toStdString();
        std::optional<ChartFormat> format = ChartFormatOf(fileName);
        // A name that tells no format is saved as SVG: "lamp" becomes "lamp.svg".
        if (!format) {
            fileName += ".svg";
            format = ChartFormat::Svg;
        }
        ExportChart(fileName, *format, input_);
    } catch (const std::exception& e) {
        ReportError(this, e);
    }
}

}  // namespace blinkcheck
