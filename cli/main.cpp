#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "Cli.h"
#include "SafeFile.h"

namespace {

// Async-signal-safe: a save in progress leaves no temporary file behind.
extern "C" void EndOnSignal(int signal)
{
    blinkcheck::RemoveTemporaryFiles();
    ::_exit(128 + signal);
}

// SIGXFSZ too: a file size limit (ulimit -f) ends the program in the middle of a write.
// A signal ignored from the start (nohup, a limit meant to give EFBIG) stays ignored.
void EndCleanlyOnSignals()
{
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    sigfillset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    EndCleanlyOnSignals();
    return blinkcheck::RunCli(argc, argv, stdin, stdout, stderr);
}
