#include "ExitHooks.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "SettingsStore.h"

namespace blinkcheck {

namespace {

constexpr int kExitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler's only way into the event loop: one byte per signal, the signal's number.
int signalPipe[2] = {-1, -1};

// Which of kExitSignals got our handler; set before any handler is installed.
bool installed[std::size(kExitSignals)] = {};

// 128 + the signal's number once one asked the program to end; 0 before.
int requestedStatus = 0;

void FinalizeSettingsAtExit()
{
    FinalizeSettings();
}

void RestoreDefaultActions()
{
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    // one ignored from the start (nohup) stays ignored through the shutdown
    for (std::size_t i = 0; i < std::size(kExitSignals); ++i) {
        if (installed[i]) sigaction(kExitSignals[i], &defaultAction, nullptr);
    }
}

// Async-signal-safe: passes the signal on and lets a second one end the program at once.
extern "C" void OnExitSignal(int signal)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    (void)!::write(signalPipe[1], &byte, 1);
    RestoreDefaultActions();
    errno = savedErrno;
}

}  // namespace

void SaveSettingsAtExit()
{
    std::atexit(FinalizeSettingsAtExit);
}

void CloseWindowsOnSignals()
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("termination signals will end the program without saving settings: %s",
                 std::strerror(errno));
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        unsigned char signal = 0;
        if (::read(signalPipe[0], &signal, 1) != 1) {
            return;
        }
        notifier->setEnabled(false);
        requestedStatus = 128 + signal;
        // Modal dialogs close first, so their handlers return; then the main window.
        QApplication::closeAllWindows();
        QCoreApplication::exit(requestedStatus);
    });

    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kExitSignals); ++i) {
        // A signal ignored from the start stays ignored (nohup, a background job).
        struct sigaction old {};
        if (sigaction(kExitSignals[i], nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
            continue;
        }
        installed[i] = true;
        if (sigaction(kExitSignals[i], &action, nullptr) != 0) installed[i] = false;
    }
}

int ExitRequested()
{
    return requestedStatus;
}

}  // namespace blinkcheck
