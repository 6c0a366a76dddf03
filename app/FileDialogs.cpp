#include "FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <utility>

#include "Messages.h"

namespace blinkcheck {

namespace {

FileDialogRunner& Runner()
{
    static FileDialogRunner runner;
    return runner;
}

QString& LastFolder()
{
    static QString folder;
    return folder;
}

// The export choices under the file list of Qt's own dialog, which lays itself out in a grid.
void AddLookChoices(QFileDialog& dialog, const FileDialogRequest& request)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) {
        return;
    }
    const int row = grid->rowCount();
    if (!request.Note.isEmpty()) {
        grid->addWidget(new QLabel(request.Note, &dialog), row, 0, 1, grid->columnCount());
    }
    if (request.Look == nullptr) {
        return;
    }
    ExportLook* look = request.Look;
    auto* choices = new QWidget(&dialog);
    auto* line = new QHBoxLayout(choices);
    line->setContentsMargins(0, 0, 0, 0);
    auto* fill = new QComboBox(choices);
    fill->setObjectName(QStringLiteral("BackgroundChoice"));
    fill->addItem(Words(ja::BackgroundWindowBlue()),
                  static_cast<int>(ExportBackground::WindowBlue));
    fill->addItem(Words(ja::BackgroundBlack()), static_cast<int>(ExportBackground::Black));
    fill->addItem(Words(ja::BackgroundWhite()), static_cast<int>(ExportBackground::White));
    fill->setCurrentIndex(fill->findData(static_cast<int>(look->Fill)));
    auto* label = new QLabel(Words(ja::BackgroundLabel()), choices);
    label->setBuddy(fill);
    auto* whole = new QCheckBox(Words(ja::WholeLampsOption()), choices);
    whole->setObjectName(QStringLiteral("WholeLampsChoice"));
    whole->setChecked(look->WholeLamps);
    line->addWidget(label);
    line->addWidget(fill);
    line->addSpacing(16);
    line->addWidget(whole);
    line->addStretch();
    grid->addWidget(choices, row + 1, 0, 1, grid->columnCount());
    QObject::connect(&dialog, &QDialog::accepted, &dialog, [look, fill, whole] {
        look->Fill = static_cast<ExportBackground>(fill->currentData().toInt());
        look->WholeLamps = whole->isChecked();
    });
}

std::optional<QString> ShowQtDialog(QWidget* parent, const FileDialogRequest& request)
{
    const bool saving = request.Kind == FileDialogRequest::Mode::Save;
    QFileDialog dialog(parent,
                       request.Title.isEmpty() ? Words(ja::WindowCaption()) : request.Title);
    // Qt's own dialog, which speaks the program's language; a desktop's native one may not.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Neither dialog insists on an existing file, and saving replaces one without asking.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = NameFiltersFromPairs(request.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (!request.DefaultExt.isEmpty()) {
        dialog.setDefaultSuffix(request.DefaultExt);
    }
    if (!request.Folder.isEmpty()) {
        dialog.setDirectory(request.Folder);
    }
    if (!request.FileName.isEmpty()) {
        dialog.selectFile(request.FileName);
    }
    AddLookChoices(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

FileDialogRunner SetFileDialogRunner(FileDialogRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    FileDialogRequest asked = request;
    if (asked.Folder.isEmpty()) {
        asked.Folder = LastFolder();
    }
    std::optional<QString> chosen =
        Runner() ? Runner()(parent, asked) : ShowQtDialog(parent, asked);
    if (chosen && !chosen->isEmpty()) {
        RememberFolderOf(*chosen);
    }
    return chosen;
}

void RememberFolderOf(const QString& file)
{
    LastFolder() = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

QStringList NameFiltersFromPairs(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result.append(description == patterns || description.isEmpty()
                          ? patterns
                          : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

QString WithDefaultExt(const QString& name, const QString& defaultExt)
{
    if (defaultExt.isEmpty() || name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) {
        return name;
    }
    return name + QLatin1Char('.') + defaultExt;
}

bool SaveDialog::Execute(QWidget* parent)
{
    FileDialogRequest request;
    request.Kind = FileDialogRequest::Mode::Save;
    request.FileName = FileName;
    request.Filter = Filter;
    request.DefaultExt = DefaultExt;
    request.Title = Title;
    const auto chosen = RunFileDialog(parent, request);
    if (!chosen) {
        return false;
    }
    FileName = WithDefaultExt(*chosen, DefaultExt);
    return true;
}

bool OpenDialog::Execute(QWidget* parent)
{
    FileDialogRequest request;
    request.Kind = FileDialogRequest::Mode::Open;
    request.FileName = FileName;
    request.Filter = Filter;
    request.Title = Title;
    const auto chosen = RunFileDialog(parent, request);
    if (!chosen) {
        return false;
    }
    FileName = *chosen;
    return true;
}

}  // namespace blinkcheck
