/*
 * Asks the user for a file name, with Qt's own dialog or with a runner installed in its place.
 * Callers describe what they want in a request; RunFileDialog fills in the folder used last when
 * the request names none, and remembers the folder of the file chosen. The runner and that folder
 * are shared by the whole process and have no lock, so these functions belong on the GUI thread.
 */
#include "FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <utility>

#include "WindowMessages.h"

namespace blinkcheck {

namespace {

// Built at the first call, so a runner can be set at any time, even during static initialisation.
// An empty function means Qt's dialog.
FileDialogRunner& Runner()
{
    static FileDialogRunner runner;
    return runner;
}

// Empty until a file has been chosen, which leaves the starting folder to Qt.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

// The export choices under the file list of Qt's own dialog, which lays itself out in a grid.
void AddLookChoices(QFileDialog& dialog, const FileDialogRequest& request)
{
    // The choices are an extra: if the dialog is not laid out in a grid, it still works without
    // them.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) {
        return;
    }
    // The first free row, below Qt's own widgets. The note goes here and the choices one row
    // lower; without a note this row just stays empty.
    const int row = grid->rowCount();
    if (!request.note.isEmpty()) {
        grid->addWidget(new QLabel(request.note, &dialog), row, 0, 1, grid->columnCount());
    }
    if (request.look == nullptr) {
        return;
    }
    ExportLook* look = request.look;
    auto* choices = new QWidget(&dialog);
    auto* line = new QHBoxLayout(choices);
    line->setContentsMargins(0, 0, 0, 0);
    auto* backgroundChoice = new QComboBox(choices);
    backgroundChoice->setObjectName(QStringLiteral("BackgroundChoice"));
    backgroundChoice->addItem(Words(ja::BackgroundWindowBlue()),
                              static_cast<int>(ExportBackground::WindowBlue));
    backgroundChoice->addItem(Words(ja::BackgroundBlack()),
                              static_cast<int>(ExportBackground::Black));
    backgroundChoice->addItem(Words(ja::BackgroundWhite()),
                              static_cast<int>(ExportBackground::White));
    backgroundChoice->addItem(Words(ja::BackgroundTransparent()),
                              static_cast<int>(ExportBackground::Transparent));
    // The item is found by its stored enum value, not by its position, so the items can be
    // reordered freely.
    backgroundChoice->setCurrentIndex(
        backgroundChoice->findData(static_cast<int>(look->background)));
    auto* label = new QLabel(Words(ja::BackgroundLabel()), choices);
    label->setBuddy(backgroundChoice);
    auto* whole = new QCheckBox(Words(ja::WholeLampsOption()), choices);
    whole->setObjectName(QStringLiteral("WholeLampsChoice"));
    whole->setChecked(look->wholeLamps);
    line->addWidget(label);
    line->addWidget(backgroundChoice);
    line->addSpacing(16);
    line->addWidget(whole);
    line->addStretch();
    grid->addWidget(choices, row + 1, 0, 1, grid->columnCount());
    // The look is written only on acceptance, so cancelling leaves it unchanged. The lambda holds
    // the bare pointer, so the look must live until the dialog has closed.
    QObject::connect(&dialog, &QDialog::accepted, &dialog, [look, backgroundChoice, whole] {
        look->background = static_cast<ExportBackground>(backgroundChoice->currentData().toInt());
        look->wholeLamps = whole->isChecked();
    });
}

std::optional<QString> ShowQtDialog(QWidget* parent, const FileDialogRequest& request)
{
    const bool saving = request.kind == FileDialogRequest::Mode::Save;
    QFileDialog dialog(parent,
                       request.title.isEmpty() ? Words(ja::WindowCaption()) : request.title);
    // Qt's own dialog, which speaks the program's language; a desktop's native one may not.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Neither dialog insists on an existing file, and saving replaces one without asking.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = NameFiltersFromPairs(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    if (!request.defaultExt.isEmpty()) {
        dialog.setDefaultSuffix(request.defaultExt);
    }
    // The folder is set before the file name, because a name without a path is looked up in the
    // dialog's current folder.
    if (!request.folder.isEmpty()) {
        dialog.setDirectory(request.folder);
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    // Needs the non-native option set above, since only Qt's own dialog has a layout to add to,
    // and comes before the resize so that the size hint counts the added rows.
    AddLookChoices(dialog, request);
    // The size, type and date columns show whole, not cut to "...", and the name has the
    // rest.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 480)));
    // Found by the name Qt gives its detail view; if there is none, the columns keep their default
    // widths.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        for (int column = 0; column < header->count(); ++column) {
            header->setSectionResizeMode(
                column, column == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

// Returns the runner replaced, so that the caller can put it back later.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    FileDialogRequest asked = request;
    if (asked.folder.isEmpty()) {
        asked.folder = LastFolder();
    }
    std::optional<QString> chosen =
        Runner() ? Runner()(parent, asked) : ShowQtDialog(parent, asked);
    // A cancelled dialog or an empty name keeps the folder remembered before; passing the empty
    // name on would clear it.
    if (chosen && !chosen->isEmpty()) {
        RememberFolderOf(*chosen);
    }
    return chosen;
}

// For "/data/a.txt" this keeps "/data"; a relative name is resolved against the process's current
// directory.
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

// Only a name without a suffix is extended: with "txt", "notes" becomes "notes.txt", while
// "notes.old" stays as it is.
QString WithDefaultExt(const QString& name, const QString& defaultExt)
{
    if (defaultExt.isEmpty() || name.isEmpty() || !QFileInfo(name).suffix().isEmpty()) {
        return name;
    }
    return name + QLatin1Char('.') + defaultExt;
}

// fileName is both the name proposed and the result; it keeps its old value when the user cancels.
// The extension is added here as well because a runner may return a name without one.
bool SaveDialog::Execute(QWidget* parent)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Mode::Save;
    request.fileName = fileName;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.title = title;
    const auto chosen = RunFileDialog(parent, request);
    if (!chosen) {
        return false;
    }
    fileName = WithDefaultExt(*chosen, defaultExt);
    return true;
}

// The name comes back just as chosen, with no extension added, and the file need not exist, so the
// caller has to handle a failed open.
bool OpenDialog::Execute(QWidget* parent)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Mode::Open;
    request.fileName = fileName;
    request.filter = filter;
    request.title = title;
    const auto chosen = RunFileDialog(parent, request);
    if (!chosen) {
        return false;
    }
    fileName = *chosen;
    return true;
}

}  // namespace blinkcheck
