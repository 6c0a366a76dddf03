/*
 * Queues one scripted save at start-up: the environment is checked first, and a zero timer later
 * runs the save handler with the file dialog's answer swapped in.
 */
#include "TestHooks.h"

#include <QString>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "FileDialogs.h"
#include "MainWindow.h"

namespace blinkcheck {

void RunTestHooks(MainWindow& window)
{
    const char* test = std::getenv("BLINKCHECK_TEST");
    const char* saveTo = std::getenv("BLINKCHECK_TEST_SAVE");
    if (test == nullptr || std::strcmp(test, "1") != 0 || saveTo == nullptr || *saveTo == '\0') {
        return;
    }
    const QString name = QString::fromLocal8Bit(saveTo);
    // The name is captured by value because the timer fires after this function has returned.
    QTimer::singleShot(0, &window, [&window, name] {
        const FileDialogRunner previous = SetFileDialogRunner(
            [name](QWidget*, const FileDialogRequest&) -> std::optional<QString> { return name; });
        window.OnSaveClicked();
        SetFileDialogRunner(previous);
    });
}

}  // namespace blinkcheck
