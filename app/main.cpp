#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "ExitHooks.h"
#include "FrameTimer.h"
#include "MainWindow.h"
#include "PaintArea.h"
#include "SettingsStore.h"
#include "TestHooks.h"

int main(int argc, char* argv[])
{
    qCDebug(blinkcheck::lcFrames) << "program started";
    blinkcheck::SaveSettingsAtExit();
    int result = 0;
    {
        QApplication app(argc, argv);
        qCDebug(blinkcheck::lcFrames) << "application ready";
        QApplication::setApplicationName(QStringLiteral("blinkcheck"));
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.blinkcheck"));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/blinkcheck.png")));
        // The whole interface is Japanese, so Qt's own dialogs are too, whatever the locale.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        QTranslator qtTranslator;
        if (qtTranslator.load(QStringLiteral("qtbase_ja"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QApplication::installTranslator(&qtTranslator);
        }
        blinkcheck::CloseWindowsOnSignals();

        // The window first, so the timer's first tick finds it and the playback state ready.
        auto form = std::make_unique<blinkcheck::MainWindow>();
        auto frameTimer = std::make_unique<blinkcheck::FrameTimer>(form.get());
        form->show();
        blinkcheck::RunTestHooks(*form);
        result = QApplication::exec();

        // Newest first: the timer stops before the window goes.
        frameTimer.reset();
        form.reset();
    }
    blinkcheck::FinalizeMainWindow();
    blinkcheck::FinalizeSettings();
    return result;
}
