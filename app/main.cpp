#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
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
        // Qt's file dialog dates its files in the system locale's format, read from the
        // environment as the application starts: Japanese dates, then the C library's own
        // locale back as the user set it.
        const bool hadTimeLocale = qEnvironmentVariableIsSet("LC_TIME");
        const QByteArray timeLocale = qgetenv("LC_TIME");
        qputenv("LC_TIME", "ja_JP.UTF-8");
        QApplication app(argc, argv);
        if (hadTimeLocale) {
            qputenv("LC_TIME", timeLocale);
        } else {
            qunsetenv("LC_TIME");
        }
        std::setlocale(LC_ALL, "");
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

        // The window first, so the timer's first tick finds it and its playback state ready.
        auto window = std::make_unique<blinkcheck::MainWindow>();
        auto frameTimer = std::make_unique<blinkcheck::FrameTimer>(window.get());
        window->show();
        blinkcheck::RunTestHooks(*window);
        result = blinkcheck::ExitRequested();
        if (result == 0) {
            result = QApplication::exec();
        }

        // Newest first: the timer stops before the window goes.
        frameTimer.reset();
        window.reset();
    }
    blinkcheck::FinalizeSettings();
    return result;
}
