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
int SignalPipe[2] = {-1, -1};

// Which of kExitSignals got our handler; set before any handler is installed.
bool Installed[std::size(kExitSignals)] = {};

// 128 + the signal's number once one asked the program to end; 0 before.
int RequestedStatus = 0;

void FinalizeSettingsAtExit()
{
    FinalizeSettings();
}

void RestoreDefaultActions()
{
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    sigemptyset(&Default.sa_mask);
    // one ignored from the start (nohup) stays ignored through the shutdown
    for (std::size_t I = 0; I < std::size(kExitSignals); ++I) {
        if (Installed[I]) sigaction(kExitSignals[I], &Default, nullptr);
    }
}

// Async-signal-safe: passes the signal on and lets a second one end the program at once.
extern "C" void OnExitSignal(int Signal)
{
    const int SavedErrno = errno;
    const auto Byte = static_cast<unsigned char>(Signal);
    (void)!::write(SignalPipe[1], &Byte, 1);
    RestoreDefaultActions();
    errno = SavedErrno;
}

}  // namespace

void SaveSettingsAtExit()
{
    std::atexit(FinalizeSettingsAtExit);
}

void CloseWindowsOnSignals()
{
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("termination signals will end the program without saving settings: %s",
                 std::strerror(errno));
        return;
    }
    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        unsigned char signal = 0;
        if (::read(SignalPipe[0], &signal, 1) != 1) {
            return;
        }
        notifier->setEnabled(false);
        RequestedStatus = 128 + signal;
        // Modal dialogs close first, so their handlers return; then the main window.
        QApplication::closeAllWindows();
        QCoreApplication::exit(RequestedStatus);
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
        Installed[i] = true;
        if (sigaction(kExitSignals[i], &action, nullptr) != 0) Installed[i] = false;
    }
}

int ExitRequested()
{
    return RequestedStatus;
}

}  // namespace blinkcheck
