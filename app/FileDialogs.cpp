#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace blinkcheck {

namespace {

FileDialogRunner& Runner()
{
    static FileDialogRunner runner;
    return runner;
}

std::optional<QString> ShowQtDialog(QWidget* parent, const FileDialogRequest& request)
{
    const bool saving = request.Kind == FileDialogRequest::Mode::Save;
    QFileDialog dialog(parent);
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
    if (!request.FileName.isEmpty()) {
        dialog.selectFile(request.FileName);
    }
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
    if (Runner()) {
        return Runner()(parent, request);
    }
    return ShowQtDialog(parent, request);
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
    const auto chosen =
        RunFileDialog(parent, {FileDialogRequest::Mode::Save, FileName, Filter, DefaultExt});
    if (!chosen) {
        return false;
    }
    FileName = WithDefaultExt(*chosen, DefaultExt);
    return true;
}

bool OpenDialog::Execute(QWidget* parent)
{
    const auto chosen =
        RunFileDialog(parent, {FileDialogRequest::Mode::Open, FileName, Filter, QString()});
    if (!chosen) {
        return false;
    }
    FileName = *chosen;
    return true;
}

}  // namespace blinkcheck
