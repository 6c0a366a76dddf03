#pragma once
// The file dialogs of the pattern file commands, behind a seam that tests answer in place
// of a user, so no modal dialog blocks them.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ExportLook.h"

class QWidget;

namespace blinkcheck {

// What a file dialog is asked for.
struct FileDialogRequest {
    enum class Mode { Save, Open };
    Mode kind = Mode::Open;
    QString fileName;            // the name the dialog starts with (may hold a folder); "" for none
    QString filter;              // "description|pattern|description|pattern..." pairs
    QString defaultExt;          // suffix without the dot for a name typed without one; "" for none
    QString title;               // the dialog's caption: the action, in Japanese
    QString folder;              // where it opens when FileName names no folder; "" the last used
    QString note;                // a line above the file list saying what is saved; "" none
    ExportLook* look = nullptr;  // its background and whole lamps, offered and set; null none
};

// Shows a dialog for `request` and returns the chosen name, or nullopt when cancelled.
using FileDialogRunner =
    std::function<std::optional<QString>(QWidget* parent, const FileDialogRequest& request)>;

// Replaces the dialogs (tests); an empty function restores the real ones. Returns the
// previous runner.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);

// Runs the current dialog for `request`, in request.Folder or else the folder last used;
// a chosen name's folder becomes the folder last used.
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request);

// The folder the next dialog without a folder of its own opens in: the folder of `file`
// (the file saved or loaded last, or the remembered one). "" forgets it.
void RememberFolderOf(const QString& file);

// Qt name filters for "description|pattern" pairs: "*.txt|*.txt" gives the single entry
// "*.txt"; a description that differs from its patterns gives "description (patterns)".
QStringList NameFiltersFromPairs(const QString& filter);

// `name` with "." + `defaultExt` appended when its file name has no suffix; unchanged when
// it has one or `defaultExt` is empty.
QString WithDefaultExt(const QString& name, const QString& defaultExt);

// The save dialog of the window: it keeps the chosen name between uses.
class SaveDialog {
public:
    QString fileName;
    QString filter;
    QString defaultExt;
    QString title;

    // Asks for a name starting at FileName. On confirmation stores the name (with
    // DefaultExt added where it has no suffix) in FileName and returns true; false when
    // cancelled, FileName unchanged.
    bool Execute(QWidget* parent);
};

// An open dialog, made fresh for each load.
class OpenDialog {
public:
    QString fileName;
    QString filter;
    QString title;

    // Asks for a file starting at FileName; a typed name need not exist. On confirmation
    // stores it in FileName and returns true; false when cancelled.
    bool Execute(QWidget* parent);
};

}  // namespace blinkcheck
