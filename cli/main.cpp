#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "Cli.h"
#include "SafeFile.h"

namespace {

// Async-signal-safe: a save in progress leaves no temporary file behind.
extern "C" void EndOnSignal(int Signal)
{
    blinkcheck::RemoveTemporaryFiles();
    ::_exit(128 + Signal);
}

// SIGXFSZ too: a file size limit (ulimit -f) ends the program in the middle of a write.
// A signal ignored from the start (nohup, a limit meant to give EFBIG) stays ignored.
void EndCleanlyOnSignals()
{
    struct sigaction Action {};
    Action.sa_handler = EndOnSignal;
    sigfillset(&Action.sa_mask);
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP, SIGXFSZ}) {
        struct sigaction Old {};
        if (sigaction(Signal, nullptr, &Old) == 0 && Old.sa_handler == SIG_IGN) continue;
        sigaction(Signal, &Action, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    EndCleanlyOnSignals();
    return blinkcheck::RunCli(argc, argv, stdin, stdout, stderr);
}
